#pragma once

#include <VuroZiv/Sound/Mixer.h>
#include <VuroZiv/Sound/SecondaryBuffer.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace VuroZiv::Sound {

class SecondaryBuffer::Impl : public ReferenceType {
public:
    Impl(Mixer::Impl* mixer, int channels, int rate, int bytes);
    ~Impl() override;

    // Adds this buffer's next `frames` output frames into the accumulator (output rate and channel count).
    // Runs on the mixing thread.
    void mixInto(float* accumulator, int frames, int outputRate, int outputChannels);

    Mixer::Impl* const mMixer; // kept alive by mMixerReference
    Reference<Mixer::Impl> mMixerReference;
    const int mChannels;
    const int mRate;
    const int mBytes;
    const int mFrames;
    std::unique_ptr<std::int16_t[]> mSamples;

    std::atomic<bool> mPlaying{false};
    std::atomic<float> mGain{1.0f};
    std::atomic<int> mVolume{0};
    // The play cursor in frames with 32 fractional bits.
    std::atomic<std::uint64_t> mCursor{0};
    // Bumped by every unlock: the mix pass reads it first, so what a writer published is seen whole.
    std::atomic<std::uint32_t> mPublished{0};
};

} // namespace VuroZiv::Sound
