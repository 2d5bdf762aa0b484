#pragma once
// Measurements a player would hear: loudness, clipping and the click at a loop's joint.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SoundContent {

struct Pcm {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples; // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// Decodes a whole Ogg Vorbis file image with the game's own decoder; an empty Pcm (channels 0) when it is
// not one.
Pcm decodeOgg(const std::vector<char>& bytes);

int peakOf(const Pcm& pcm);
double rmsDbfs(const Pcm& pcm);
// Samples at the rails (|x| >= 32767), the mark of clipping.
size_t clippedSamples(const Pcm& pcm);
// The mean of all samples as a fraction of full scale: a DC offset, which no speaker plays but which steps
// the mixer's sum where the sound starts and stops.
double meanOf(const Pcm& pcm);
// Each channel through a second-order Butterworth high-pass at `hz`: what is left is what a listener hears,
// so levels measured on it are not inflated by an offset or by drift.
Pcm highPassed(const Pcm& pcm, double hz);
// The largest sample of the first and last frame: the step the sound makes out of and back into the silence
// around it, heard as a click when it is large.
int edgeStep(const Pcm& pcm);

// How much the step from the last frame to the first breaks the waveform's course, per channel: the second
// difference across the joint divided by the largest second difference near it (within `window` frames on
// both sides), or by CODEC_JOINT_FLOOR where the waveform is smoother than that. A lossy coder treats the two
// ends of a stream apart, so even a seamless loop comes back with a step at about its noise level (up to 1%
// of full scale at the quality the game's files use); a cut in the wrong place bends far more.
constexpr double CODEC_JOINT_FLOOR = 164; // 0.5% of full scale
double loopJointRatio(const Pcm& pcm, size_t window = 32);

} // namespace SoundContent
