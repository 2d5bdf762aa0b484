#pragma once
// The pitch a listener hears in a spoken line: a frame-by-frame estimate of the fundamental frequency over
// the voiced parts, reduced to its median so that the rises and falls of the intonation do not decide it.

#include "PcmChecks.h"

#include <vector>

namespace SoundContent {

struct PitchRange {
    double lowHz = 70;
    double highHz = 700;
};

// Fundamental frequencies, one per voiced frame (10 ms apart), of the first channel. Frames quieter than a
// tenth of the loudest frame's RMS, and frames with no clear period (noise, unvoiced consonants), give none.
std::vector<double> pitchTrack(const Pcm& pcm, PitchRange range = {});

// The median of pitchTrack(); 0 when no frame is voiced.
double medianPitchHz(const Pcm& pcm, PitchRange range = {});

} // namespace SoundContent
