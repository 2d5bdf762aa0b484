#include <VuroZiv/Sound/Dix/StreamPlayer.h>

#include <VuroZiv/RunFailure.h>

#include <chrono>

namespace Dix {

StreamPlayer::StreamPlayer() {
    reset();
}

StreamPlayer::~StreamPlayer() {
    reset();
}

void StreamPlayer::setDevice(const VuroZiv::Sound::Mixer& device) {
    if (!(device == mDevice)) {
        reset(); // the buffer and a registered poller belong to the old device
    }
    mDevice = device;
}

void StreamPlayer::reset() {
    stopRefill();
    std::lock_guard lock(mFillMutex);
    mChannels = 0;
    mRate = 0;
    mBytesPerSecond = 0;
    if (mBuffer) {
        mBuffer.stop();
    }
    mBuffer = VuroZiv::Sound::SecondaryBuffer();
    mReady.store(false, std::memory_order_release);
    mState.store(STATE_IDLE, std::memory_order_release);
    forgetRefillProgress();
}

bool StreamPlayer::prepare(const sp<PCMDecoder>& decoder) {
    if (!mDevice || !decoder || !decoder->isOpened()) {
        mReady.store(false, std::memory_order_release);
        return false;
    }
    {
        std::lock_guard lock(mFillMutex);
        mState.store(STATE_STOPPED, std::memory_order_release);
        const int channels = decoder->channels();
        const int rate = decoder->sampleRate();
        const int blockAlign = channels * 2;
        mDecoder = decoder->clone();
        if (mBuffer) {
            mBuffer.stop(); // prepared means stopped and waiting at the start
        }
        // A buffer of another format would play the new stream at the wrong speed or channel count.
        if (mBuffer && (mBuffer.channels() != channels || mBuffer.rate() != rate)) {
            mBuffer.stop();
            mBuffer = VuroZiv::Sound::SecondaryBuffer();
        }
        if (!mBuffer) {
            mBuffer = mDevice.createBuffer(channels, rate, blockAlign * rate);
        }
        mChannels = channels;
        mRate = rate;
        mBytesPerSecond = blockAlign * rate;
        if (!mBuffer || !mDecoder || !rewindAndFillLocked()) {
            mReady.store(false, std::memory_order_release);
        } else {
            mReady.store(true, std::memory_order_release);
        }
    }
    if (!isReady()) {
        reset();
        return false;
    }
    startRefill();
    return true;
}

bool StreamPlayer::rewindAndFill() {
    std::lock_guard lock(mFillMutex);
    return rewindAndFillLocked();
}

bool StreamPlayer::rewindAndFillLocked() {
    if (!mBuffer || !mDecoder) {
        return false;
    }
    // The mixer must not read the samples being replaced: a playing buffer pauses (which waits for the mixing
    // pass under way) and resumes from the start.
    const bool playing = mBuffer.isPlaying();
    if (playing) {
        mBuffer.stop();
    }
    mDecoder->rewind();
    mBuffer.setCurrentPosition(0);
    char* bytes = mBuffer.lock(0, mBuffer.bytes());
    if (!bytes) {
        return false;
    }
    std::uint32_t written = 0;
    bool end = false;
    mDecoder->read(bytes, static_cast<std::uint32_t>(mBuffer.bytes()), &written, &end);
    mBuffer.unlock();
    // The buffer is back at its start, and so is the refill.
    forgetRefillProgress();
    if (playing) {
        mBuffer.play();
    }
    return true;
}

void StreamPlayer::forgetRefillProgress() {
    mNextHalf = 0;
    mEndMarker = -1;
    mSavedPosition = 0;
}

void StreamPlayer::play() {
    // Under the fill lock: the refill's end-of-effect stop must come wholly before or after, or the voice
    // would say it plays on a stopped buffer.
    std::lock_guard lock(mFillMutex);
    if (!mBuffer || !isReady()) {
        return;
    }
    mBuffer.play();
    mState.store(STATE_PLAYING, std::memory_order_release);
}

void StreamPlayer::stop() {
    if (!isReady()) {
        return;
    }
    std::lock_guard lock(mFillMutex);
    mBuffer.stop();
    mState.store(STATE_STOPPED, std::memory_order_release);
    rewindAndFillLocked();
}

void StreamPlayer::setVolume(int hundredthsOfDecibel) {
    if (mBuffer) {
        mBuffer.setVolume(hundredthsOfDecibel);
    }
}

void StreamPlayer::poll() {
    std::lock_guard lock(mFillMutex);
    if (!mBuffer || !mDecoder) {
        return;
    }
    const int state = mState.load(std::memory_order_acquire);
    if (state == STATE_STOPPED) {
        forgetRefillProgress();
    } else if (state == STATE_PLAYING) {
        const int position = mBuffer.currentPosition();
        const int half = mBuffer.bytes() / 2;
        int filledAt = -1;
        std::uint32_t written = 0;
        bool end = false;
        if (mNextHalf == 0 && position >= half) {
            filledAt = 0;
            mNextHalf = 1;
        } else if (mNextHalf == 1 && position < half) {
            filledAt = half;
            mNextHalf = 0;
        }
        if (filledAt >= 0) {
            if (char* bytes = mBuffer.lock(filledAt, half)) {
                mDecoder->read(bytes, static_cast<std::uint32_t>(half), &written, &end);
                mBuffer.unlock();
            }
            if (end && mEndMarker < 0) {
                mEndMarker = filledAt + static_cast<int>(written);
                mSavedPosition = position;
            }
        }
    }
    if (mEndMarker >= 0) {
        const int q = mBuffer.currentPosition();
        const int s = mSavedPosition;
        const int marker = mEndMarker;
        const bool passed = s <= q ? (s <= marker && marker <= q) : (marker >= s || marker <= q);
        if (passed && isReady()) {
            // The state, read without the lock, says stopped only once the buffer is.
            mBuffer.stop();
            mState.store(STATE_STOPPED, std::memory_order_release);
            rewindAndFillLocked();
        }
        mSavedPosition = q;
    }
}

void StreamPlayer::startRefill() {
    if (mThread.joinable() || mPolled) {
        return;
    }
    if (mDevice.isManualPolling()) {
        mDevice.addPoller(this);
        mPolled = true;
        return;
    }
    {
        std::lock_guard lock(mStopMutex);
        mStopRequest = false;
    }
    mThread = std::thread(&StreamPlayer::refillLoop, this);
}

void StreamPlayer::beginStop() {
    if (!mThread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mStopMutex);
        mStopRequest = true;
    }
    mStopSignal.notify_all();
}

void StreamPlayer::stopRefill() {
    if (mPolled) {
        mDevice.removePoller(this);
        mPolled = false;
    }
    if (!mThread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mStopMutex);
        mStopRequest = true;
    }
    mStopSignal.notify_all();
    mThread.join();
    std::lock_guard lock(mStopMutex);
    mStopRequest = false;
}

void StreamPlayer::refillLoop() {
    std::unique_lock lock(mStopMutex);
    while (!mStopRequest) {
        // The wait ends early on a stop request, so reset() does not hold the owner for a whole interval.
        if (mStopSignal.wait_for(lock, std::chrono::milliseconds(POLL_MILLISECONDS),
                                 [this] { return mStopRequest; })) {
            break;
        }
        lock.unlock();
        try {
            poll();
        } catch (...) {
            // The main thread ends the run; this voice refills no more.
            VuroZiv::RunFailure::keepFromThread("sound");
            lock.lock();
            break;
        }
        lock.lock();
    }
}

} // namespace Dix
