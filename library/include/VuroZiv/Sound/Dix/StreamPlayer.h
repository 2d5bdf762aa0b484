#pragma once

#include <VuroZiv/Sound/Dix/PCMDecoder.h>
#include <VuroZiv/Sound/Mixer.h>
#include <VuroZiv/Sound/SecondaryBuffer.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Dix {

// One output voice: a one-second looping buffer that a refill thread of its own tops up half by half while
// the voice plays. An effect stops by itself shortly after its last sample and is left refilled from its
// start.
class StreamPlayer : private VuroZiv::Sound::Poller {
public:
    enum State {
        STATE_IDLE = 0,
        STATE_PLAYING = 1,
        STATE_STOPPED = 3,
    };
    static constexpr int POLL_MILLISECONDS = 100;

    StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;
    ~StreamPlayer();

    void setDevice(const VuroZiv::Sound::Mixer& device);
    // Stops the refill thread, releases the buffer; the player is idle.
    void reset();
    // Tells the refill thread to end without waiting for it; reset() (or the destructor) then joins it. Many
    // voices told first end together instead of one after the other.
    void beginStop();
    // Takes a clone of the decoder and fills a buffer of one second from its start; false (nothing plays)
    // when there is no device, the decoder is not opened or the buffer cannot be had.
    bool prepare(const sp<PCMDecoder>& decoder);
    // Rewinds the decoder and fills the whole buffer from the start, cursor at 0.
    bool rewindAndFill();

    // Plays from the current position; a playing voice keeps playing where it is.
    void play();
    // Stops and refills from the start.
    void stop();
    // Hundredths of a decibel, 0 = full volume.
    void setVolume(int hundredthsOfDecibel);

    bool isReady() const { return mReady.load(std::memory_order_acquire); }
    int state() const { return mState.load(std::memory_order_acquire); }
    const sp<PCMDecoder>& decoder() const { return mDecoder; }
    const VuroZiv::Sound::SecondaryBuffer& buffer() const { return mBuffer; }

    // One turn of the refill thread.
    void poll() override;

private:
    void startRefill();
    void stopRefill();
    void refillLoop();
    bool rewindAndFillLocked();
    void forgetRefillProgress();

    sp<PCMDecoder> mDecoder;
    int mChannels = 0;
    int mRate = 0;
    int mBytesPerSecond = 0;
    VuroZiv::Sound::Mixer mDevice;
    VuroZiv::Sound::SecondaryBuffer mBuffer;
    std::atomic<bool> mReady{false};
    std::atomic<int> mState{STATE_IDLE};

    // Decoding and filling happen on the owner's thread (prepare, stop) and on the refill thread: one at a
    // time.
    std::mutex mFillMutex;
    int mNextHalf = 0;   // 0: the first half is the next to fill, 1: the second
    int mEndMarker = -1; // byte offset where the data stopped, -1 while unknown
    int mSavedPosition = 0;

    std::thread mThread;
    bool mPolled = false; // registered with a manually polled mixer instead of running a thread
    std::mutex mStopMutex;
    std::condition_variable mStopSignal;
    bool mStopRequest = false;
};

} // namespace Dix
