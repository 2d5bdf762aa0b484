/*
 * Turns an Ogg Vorbis image held in memory into interleaved 16-bit samples and measures them.
 * decodeOgg fills the Pcm, and the measuring functions only read it. highPassed returns a filtered
 * copy of the same shape, so a level can be taken before and after filtering with the same
 * functions. RMS and mean are scaled to full scale (32768), while peak and edge step stay in
 * sample units.
 */
#include "PcmChecks.h"

#include <VuroZiv/Sound/Dix/OggDecoder.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace SoundContent {
Pcm decodeOgg(const std::vector<char>& bytes) {
    Dix::sp<Dix::OggVorbisResource> resource(
        new Dix::OggVorbisMemory("content.ogg", bytes.data(), bytes.size()));
    Dix::OggDecoder decoder;
    if (!decoder.open(resource))
        return {};
    Pcm pcm;
    pcm.channels = decoder.channels();
    pcm.rate = decoder.sampleRate();
    // The size the game's players refill at a time: half a second.
    std::vector<int16_t> buffer(static_cast<size_t>(pcm.rate / 2 * pcm.channels));
    for (bool end = false; !end;) {
        std::uint32_t written = 0;
        // Sizes here are in bytes: 44100 Hz stereo gives 44100 samples, so 88200 bytes are asked
        // for. A failed read drops everything decoded so far, so a damaged file never passes as a
        // shorter one.
        if (!decoder.read(buffer.data(), static_cast<std::uint32_t>(buffer.size() * 2), &written, &end))
            return {};
        // Appended before the loop tests end, so samples that arrive with the end mark are kept.
        pcm.samples.insert(pcm.samples.end(), buffer.begin(), buffer.begin() + written / 2);
    }
    return pcm;
}

int peakOf(const Pcm& pcm) {
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit in int16_t.
    for (int16_t s : pcm.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

double rmsDbfs(const Pcm& pcm) {
    if (pcm.samples.empty())
        return -INFINITY;
    double sum = 0;
    for (int16_t s : pcm.samples)
        sum += static_cast<double>(s) * s;
    double rms = std::sqrt(sum / static_cast<double>(pcm.samples.size())) / 32768.0;
    // Silence has no logarithm to take. A sine peaking at 16000 gives 0.345 here, about -9.2 dB.
    return rms > 0 ? 20.0 * std::log10(rms) : -INFINITY;
}

size_t clippedSamples(const Pcm& pcm) {
    return static_cast<size_t>(std::count_if(pcm.samples.begin(), pcm.samples.end(),
                                             [](int16_t s) { return s >= 32767 || s <= -32767; }));
}

double meanOf(const Pcm& pcm) {
    if (pcm.samples.empty())
        return 0;
    double sum = 0;
    for (int16_t s : pcm.samples)
        sum += s;
    return sum / static_cast<double>(pcm.samples.size()) / 32768.0;
}

Pcm highPassed(const Pcm& pcm, double hz) {
    // The bilinear-transform biquad with Q = 1/sqrt(2).
    const double w = 2 * std::numbers::pi * hz / pcm.rate;
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double cosw = std::cos(w);
    const double a0 = 1 + alpha;
    // b0 + b1 + b2 is zero, so a constant input settles to zero output.
    const double b0 = (1 + cosw) / 2 / a0, b1 = -(1 + cosw) / a0, b2 = b0;
    const double a1 = -2 * cosw / a0, a2 = (1 - alpha) / a0;
    Pcm out = pcm;
    for (int c = 0; c < pcm.channels; ++c) {
        // Each channel starts from a zero history, so an offset enters as a step and takes time to
        // die away.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = static_cast<size_t>(c); i < pcm.samples.size();
             i += static_cast<size_t>(pcm.channels)) {
            double x = pcm.samples[i];
            double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            // Only the stored sample is rounded and clamped; the feedback keeps the exact y, so
            // rounding errors do not build up.
            out.samples[i] = static_cast<int16_t>(std::clamp(std::lround(y), -32768L, 32767L));
        }
    }
    return out;
}

int edgeStep(const Pcm& pcm) {
    size_t frames = pcm.frames();
    if (frames == 0)
        return 0;
    int step = 0;
    for (int c = 0; c < pcm.channels; ++c) {
        step = std::max({step, std::abs(static_cast<int>(pcm.samples[static_cast<size_t>(c)])),
                         std::abs(static_cast<int>(pcm.samples[(frames - 1) * pcm.channels + c]))});
    }
    return step;
}

double loopJointRatio(const Pcm& pcm, size_t window) {
    size_t frames = pcm.frames();
    // Ensures the windows at the two ends cannot overlap; 68 frames is the least for a window of
    // 32.
    if (frames < 2 * window + 4)
        return INFINITY;
    auto at = [&](long frame, int channel) {
        long n = static_cast<long>(frames);
        // The remainder of -1 is -1 in C++, so n is added to reach the last frame.
        long wrapped = ((frame % n) + n) % n;
        return static_cast<double>(pcm.samples[static_cast<size_t>(wrapped) * pcm.channels + channel]);
    };
    auto secondDifference = [&](long frame, int channel) {
        // Zero on a straight slope, so only a bend counts, not a steep but steady wave.
        return std::abs(at(frame + 1, channel) - 2 * at(frame, channel) + at(frame - 1, channel));
    };
    double worst = 0;
    for (int c = 0; c < pcm.channels; ++c) {
        // Frames -1 and 0 straddle the joint: their second differences span it.
        double joint = std::max(secondDifference(-1, c), secondDifference(0, c));
        double near = CODEC_JOINT_FLOOR;
        // Starts at 2 so the reference stays off the joint: frame 2 reads 1 to 3, its mirror -3
        // reads -4 to -2.
        for (long i = 2; i < static_cast<long>(window); ++i) {
            near = std::max({near, secondDifference(i, c), secondDifference(-1 - i, c)});
        }
        worst = std::max(worst, joint / near);
    }
    return worst;
}

} // namespace SoundContent
