#pragma once

#include <VuroZiv/Sound/Dix/Sp.h>

#include <atomic>
#include <cstdint>

namespace Dix {

// A source of interleaved 16-bit PCM.
class PCMDecoder {
public:
    PCMDecoder() = default;
    PCMDecoder(const PCMDecoder&) = delete;
    PCMDecoder& operator=(const PCMDecoder&) = delete;
    virtual ~PCMDecoder();

    // Fills `length` bytes of buffer, silence after the data when the stream ends; `written` receives the
    // bytes of real data and `isEnd` whether the end of the stream was reached. False when nothing could be
    // read.
    virtual bool read(void* buffer, std::uint32_t length, std::uint32_t* written, bool* isEnd) = 0;
    virtual void rewind() = 0;
    // A decoder of its own over the same source, at the start.
    virtual sp<PCMDecoder> clone() const = 0;
    virtual void reset();

    // The loop flag is set by the owner while the voice's refill thread reads it.
    bool isLoop() const { return mLoop.load(std::memory_order_relaxed); }
    void setLoop(bool loop) { mLoop.store(loop, std::memory_order_relaxed); }
    bool isOpened() const { return mOpened; }
    int channels() const { return mChannels; }
    int sampleRate() const { return mSampleRate; }
    int bitsPerSample() const { return mBitsPerSample; }

protected:
    std::atomic<bool> mLoop{false};
    bool mOpened = false;
    int mChannels = 0;
    int mSampleRate = 0;
    int mBitsPerSample = 0;
};

} // namespace Dix
