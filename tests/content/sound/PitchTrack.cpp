#include "PitchTrack.h"

#include <algorithm>
#include <cmath>

namespace SoundContent {
namespace {

// Voice has little above 5 kHz that helps find the period, so the track runs at half the rate: pairs of
// samples are averaged, which also filters what would fold over.
std::vector<double> halfRateMono(const Pcm& pcm) {
    std::vector<double> out;
    const size_t frames = pcm.frames();
    const size_t step = static_cast<size_t>(pcm.channels);
    out.reserve(frames / 2);
    for (size_t i = 0; i + 1 < frames; i += 2)
        out.push_back((pcm.samples[i * step] + pcm.samples[(i + 1) * step]) / 2.0);
    return out;
}

// A dip of the normalised difference below this marks a period; noise stays near 1.
constexpr double PERIOD_THRESHOLD = 0.15;

} // namespace

std::vector<double> pitchTrack(const Pcm& pcm, PitchRange range) {
    std::vector<double> track;
    if (pcm.channels <= 0 || pcm.rate <= 0)
        return track;
    const std::vector<double> x = halfRateMono(pcm);
    const double rate = pcm.rate / 2.0;
    const size_t window = static_cast<size_t>(rate * 0.025);
    const size_t hop = static_cast<size_t>(rate * 0.010);
    const size_t shortest = static_cast<size_t>(std::floor(rate / range.highHz));
    const size_t longest = static_cast<size_t>(std::ceil(rate / range.lowHz));
    if (shortest < 2 || x.size() < window + longest + 2)
        return track;

    std::vector<size_t> starts;
    std::vector<double> rms;
    for (size_t start = 0; start + window + longest + 1 < x.size(); start += hop) {
        double sum = 0;
        for (size_t j = start; j < start + window; ++j)
            sum += x[j] * x[j];
        starts.push_back(start);
        rms.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    const double loudest = *std::max_element(rms.begin(), rms.end());
    if (loudest <= 0)
        return track;

    // The cumulative-mean-normalised squared difference: d'(lag) = d(lag) * lag / sum of d(1..lag).
    std::vector<double> normalised(longest + 2);
    for (size_t f = 0; f < starts.size(); ++f) {
        if (rms[f] < loudest / 10)
            continue;
        const double* frame = x.data() + starts[f];
        double running = 0;
        normalised[0] = 1;
        for (size_t lag = 1; lag <= longest + 1; ++lag) {
            double d = 0;
            for (size_t j = 0; j < window; ++j) {
                double diff = frame[j] - frame[j + lag];
                d += diff * diff;
            }
            running += d;
            normalised[lag] = running > 0 ? d * static_cast<double>(lag) / running : 1;
        }
        // The first dip below the threshold, followed down to its bottom: the shortest lag that repeats the
        // waveform, so a period twice as long (an octave too low) is never taken instead.
        size_t lag = shortest;
        while (lag <= longest && normalised[lag] >= PERIOD_THRESHOLD)
            ++lag;
        if (lag > longest)
            continue;
        while (lag < longest && normalised[lag + 1] < normalised[lag])
            ++lag;
        double before = normalised[lag - 1], at = normalised[lag], after = normalised[lag + 1];
        double curve = before - 2 * at + after;
        double offset = curve > 0 ? 0.5 * (before - after) / curve : 0;
        track.push_back(rate / (static_cast<double>(lag) + offset));
    }
    return track;
}

double medianPitchHz(const Pcm& pcm, PitchRange range) {
    std::vector<double> track = pitchTrack(pcm, range);
    if (track.empty())
        return 0;
    auto middle = track.begin() + static_cast<long>(track.size() / 2);
    std::nth_element(track.begin(), middle, track.end());
    return *middle;
}

} // namespace SoundContent
