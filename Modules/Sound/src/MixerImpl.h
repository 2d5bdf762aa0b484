#pragma once

#include <VuroZiv/Sound/Mixer.h>
#include <VuroZiv/Sound/SecondaryBuffer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace VuroZiv::Sound {

class Mixer::Impl : public ReferenceType {
public:
    Impl(int rate, int channels, int maxFramesPerRender);
    ~Impl() override;

    void render(std::int16_t* out, int frames);

    // Slot management: attach returns false when every slot is taken. detach waits until no mix pass can
    // still be reading the buffer.
    bool attach(SecondaryBuffer::Impl* buffer);
    void detach(SecondaryBuffer::Impl* buffer);
    // Waits for a mix pass in progress, if any, to end.
    void waitForMixPass() const;

    const int mRate;
    const int mChannels;
    const int mMaxFrames;

    std::atomic<bool> mManualPolling{false};
    std::mutex mPollersMutex;
    std::vector<Poller*> mPollers;

private:
    void renderChunk(std::int16_t* out, int frames);

    std::array<std::atomic<SecondaryBuffer::Impl*>, MAX_BUFFERS> mSlots{};
    std::mutex mSlotsMutex;                   // between creators; the mix pass never takes it
    std::atomic<std::uint64_t> mPassCount{0}; // odd while a mix pass runs
    std::vector<float> mAccumulator;
};

} // namespace VuroZiv::Sound
