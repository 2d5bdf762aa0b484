/*
 * Decodes an Ogg Vorbis file held in memory to 16-bit samples and measures them: peak, loudness,
 * clipping and how smoothly the end runs into the start. libvorbisfile reads the bytes through
 * callbacks that keep their position in a Memory object. A file that cannot be opened and one that
 * breaks off with a decoding error both give an empty Pcm, which has peak 0, loudness minus
 * infinity and no clipped samples.
 */
#include "PcmChecks.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace SoundContent {
namespace {

// Borrows the bytes, which must outlive the decoding. The position never passes their size.
struct Memory {
    const std::vector<char>* bytes;
    size_t position;
};

size_t readMemory(void* destination, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    if (!destination || size == 0)
        return 0;
    // Whole items only: with 10 bytes left and items of 4, a request for 5 copies 2 items, or 8
    // bytes.
    size_t items = std::min(count, (m->bytes->size() - m->position) / size);
    std::memcpy(destination, m->bytes->data() + m->position, items * size);
    m->position += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->position)
                       : whence == SEEK_END ? static_cast<ogg_int64_t>(m->bytes->size())
                                            : -1;
    if (base < 0)
        return -1;
    ogg_int64_t target = base + offset;
    // The end itself is a valid target, as vorbisfile seeks there to learn the length.
    if (target < 0 || target > static_cast<ogg_int64_t>(m->bytes->size()))
        return -1;
    m->position = static_cast<size_t>(target);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->position);
}

} // namespace

Pcm decodeOgg(const std::vector<char>& bytes) {
    Memory memory{&bytes, 0};
    OggVorbis_File file;
    // There is no close callback, because the caller owns the bytes.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        return {};
    Pcm pcm;
    const vorbis_info* info = ov_info(&file, -1);
    pcm.channels = info->channels;
    pcm.rate = static_cast<int>(info->rate);
    char buffer[4096];
    int section = 0;
    for (;;) {
        // Asks for little-endian, signed 16-bit samples, which are then copied as they are into
        // int16_t.
        long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0)
            break;
        if (got < 0) {
            // An error drops what was decoded so far, and the break still leads to ov_clear.
            pcm = {};
            break;
        }
        size_t count = static_cast<size_t>(got) / 2;
        size_t at = pcm.samples.size();
        pcm.samples.resize(at + count);
        std::memcpy(pcm.samples.data() + at, buffer, count * 2);
    }
    ov_clear(&file);
    return pcm;
}

int peakOf(const Pcm& pcm) {
    int peak = 0;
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
    // A constant level of 16384 gives 0.5, about -6 dB. Silence gives 0, whose logarithm is
    // avoided below.
    double rms = std::sqrt(sum / static_cast<double>(pcm.samples.size())) / 32768.0;
    return rms > 0 ? 20.0 * std::log10(rms) : -INFINITY;
}

size_t clippedSamples(const Pcm& pcm) {
    return static_cast<size_t>(std::count_if(pcm.samples.begin(), pcm.samples.end(),
                                             [](int16_t s) { return s >= 32767 || s <= -32767; }));
}

// Compares the bend of the waveform at the joint with the sharpest bend near either end, and
// returns the worst channel's ratio. Around 1 or less, the joint is no rougher than its
// surroundings.
double loopJointRatio(const Pcm& pcm, size_t window) {
    size_t frames = pcm.frames();
    if (frames < 2 * window + 4)
        return INFINITY;
    auto at = [&](long frame, int channel) {
        long n = static_cast<long>(frames);
        // The remainder of a negative number is negative in C++, hence the second step: of 1000
        // frames, frame -1 becomes 999.
        long wrapped = ((frame % n) + n) % n;
        return static_cast<double>(pcm.samples[static_cast<size_t>(wrapped) * pcm.channels + channel]);
    };
    auto secondDifference = [&](long frame, int channel) {
        // Zero on a straight slope such as 100, 110, 120, while 100, 110, 220 gives 100.
        return std::abs(at(frame + 1, channel) - 2 * at(frame, channel) + at(frame - 1, channel));
    };
    double worst = 0;
    for (int c = 0; c < pcm.channels; ++c) {
        // Frames -1 and 0 straddle the joint: their second differences span it.
        double joint = std::max(secondDifference(-1, c), secondDifference(0, c));
        // The floor bounds the divisor from below, so tiny bends around a quiet joint do not
        // inflate the ratio.
        double near = kCodecJointFloor;
        // Frames 2 and -3 look no closer to the joint than frames 1 and -2, so its own jump stays
        // out of the comparison.
        for (long i = 2; i < static_cast<long>(window); ++i) {
            near = std::max({near, secondDifference(i, c), secondDifference(-1 - i, c)});
        }
        worst = std::max(worst, joint / near);
    }
    return worst;
}

} // namespace SoundContent
