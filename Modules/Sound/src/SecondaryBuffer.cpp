/*
 * Plays a ring of 16-bit samples into the mixer's accumulator, resampling by linear interpolation
 * and fitting the channel count. mixInto() runs on the mixing thread, while other threads write
 * samples between lock() and unlock() and steer playback through atomics. lock() does not hold the
 * mixer off, so a writer must keep to a part that is not being played or call stop() first, which
 * waits for the running mix pass.
 */
#include "MixerImpl.h"
#include "SecondaryBufferImpl.h"

#include <algorithm>
#include <cmath>

namespace VuroZiv::Sound {

namespace {

// One whole frame in cursor units.
constexpr std::uint64_t ONE = std::uint64_t{1} << 32;

} // namespace

SecondaryBuffer::Impl::Impl(Mixer::Impl* mixer, int channels, int rate, int bytes)
    : mMixer(mixer), mChannels(channels), mRate(rate), mBytes(bytes), mFrames(bytes / (channels * 2)),
      mSamples(new std::int16_t[static_cast<std::size_t>(bytes) / 2]()) {
    // The buffer keeps its mixer alive, because the destructor still has to detach from it.
    mixer->refer();
    mMixerReference = Reference<Mixer::Impl>(mixer);
}

SecondaryBuffer::Impl::~Impl() {
    // Must come before the samples are freed: it returns only when no mix pass can still be
    // reading them.
    mMixer->detach(this);
}

void SecondaryBuffer::Impl::mixInto(float* sum, int frames, int outputRate, int outputChannels) {
    mPublished.load(std::memory_order_acquire);
    const float gain = mGain.load(std::memory_order_relaxed);
    std::uint64_t cursor = mCursor.load(std::memory_order_acquire);
    const std::uint64_t start = cursor;
    const std::uint64_t ringLength = static_cast<std::uint64_t>(mFrames) * ONE;
    // Input frames per output frame in cursor units: a 22050 Hz buffer on a 44100 Hz output steps
    // by half a frame, 2^31.
    const std::uint64_t step =
        (static_cast<std::uint64_t>(mRate) << 32) / static_cast<std::uint64_t>(outputRate);
    const std::int16_t* pcm = mSamples.get();
    const int inChannels = mChannels;
    // The fraction below is a raw 32-bit count, so its division by 2^32 is folded into the gain
    // here. Halfway between samples 100 and 200 the fraction is 2^31, and at gain 1 the result is
    // 100 + 0.5 * 100 = 150.
    const float scale = gain * (1.0f / ONE);
    for (int f = 0; f < frames; ++f) {
        const std::uint32_t index = static_cast<std::uint32_t>(cursor >> 32);
        // The last frame blends into the first, so the ring loops without a jump in the
        // interpolation.
        const std::uint32_t next = index + 1 == static_cast<std::uint32_t>(mFrames) ? 0 : index + 1;
        const float fraction = static_cast<float>(cursor & 0xFFFFFFFFu);
        const std::int16_t* a = pcm + static_cast<std::size_t>(index) * inChannels;
        const std::int16_t* b = pcm + static_cast<std::size_t>(next) * inChannels;
        float* o = sum + static_cast<std::size_t>(f) * outputChannels;
        if (inChannels == outputChannels) {
            for (int c = 0; c < inChannels; ++c) {
                o[c] += gain * a[c] + scale * fraction * static_cast<float>(b[c] - a[c]);
            }
        } else if (inChannels == 1) {
            // One input channel is worked out once and added to every output channel at full
            // level.
            const float v = gain * a[0] + scale * fraction * static_cast<float>(b[0] - a[0]);
            for (int c = 0; c < outputChannels; ++c) {
                o[c] += v;
            }
        } else if (outputChannels == 1) {
            float v = 0.0f;
            for (int c = 0; c < inChannels; ++c) {
                v += gain * a[c] + scale * fraction * static_cast<float>(b[c] - a[c]);
            }
            // The average, not the sum, so folding channels together does not make the sound
            // louder.
            o[0] += v / static_cast<float>(inChannels);
        } else {
            // Channels the input lacks repeat its last one; channels the output lacks are dropped.
            for (int c = 0; c < outputChannels; ++c) {
                const int i = std::min(c, inChannels - 1);
                o[c] += gain * a[i] + scale * fraction * static_cast<float>(b[i] - a[i]);
            }
        }
        cursor += step;
        // One subtraction brings the cursor back into the ring as long as a step is no longer than
        // the ring.
        if (cursor >= ringLength) {
            cursor -= ringLength;
        }
    }
    // A writer that moved the cursor meanwhile (stop and rewind) wins.
    std::uint64_t expected = start;
    mCursor.compare_exchange_strong(expected, cursor, std::memory_order_acq_rel, std::memory_order_relaxed);
}

SecondaryBuffer::SecondaryBuffer() = default;
SecondaryBuffer::SecondaryBuffer(Impl* impl) : mImpl(impl) {}
SecondaryBuffer::SecondaryBuffer(const SecondaryBuffer&) = default;
SecondaryBuffer& SecondaryBuffer::operator=(const SecondaryBuffer&) = default;
SecondaryBuffer::~SecondaryBuffer() = default;

int SecondaryBuffer::channels() const {
    return mImpl->mChannels;
}
int SecondaryBuffer::rate() const {
    return mImpl->mRate;
}
int SecondaryBuffer::bytes() const {
    return mImpl->mBytes;
}

char* SecondaryBuffer::lock(int offset, int size) {
    Impl& impl = mImpl.get();
    // The size is compared with the bytes that remain, because offset + size could overflow.
    if (offset < 0 || size < 0 || offset > impl.mBytes || size > impl.mBytes - offset) {
        return nullptr;
    }
    // What the mixer read before it published this cursor happened before what we write now.
    impl.mCursor.load(std::memory_order_acquire);
    return reinterpret_cast<char*>(impl.mSamples.get()) + offset;
}

void SecondaryBuffer::unlock() {
    mImpl->mPublished.fetch_add(1, std::memory_order_release);
}

void SecondaryBuffer::play() {
    mImpl->mPlaying.store(true, std::memory_order_release);
}

void SecondaryBuffer::stop() {
    Impl& impl = mImpl.get();
    // The flag is cleared before the pass count is read: a pass already running is waited for, and
    // a later one finds the buffer stopped. In the other order a pass could start unseen between
    // the two.
    impl.mPlaying.store(false, std::memory_order_seq_cst);
    impl.mMixer->waitForMixPass();
}

bool SecondaryBuffer::isPlaying() const {
    return mImpl->mPlaying.load(std::memory_order_acquire);
}

void SecondaryBuffer::setVolume(int hundredthsOfDecibel) {
    Impl& impl = mImpl.get();
    const int volume = std::clamp(hundredthsOfDecibel, -10000, 0);
    impl.mVolume.store(volume, std::memory_order_relaxed);
    // Hundredths of a decibel to a linear factor: -2000 is -20 dB and gives 0.1. The lowest volume
    // is made exact silence, where the formula would leave 0.00001.
    const float gain = volume <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, volume / 2000.0));
    impl.mGain.store(gain, std::memory_order_relaxed);
}

int SecondaryBuffer::volume() const {
    return mImpl->mVolume.load(std::memory_order_relaxed);
}

int SecondaryBuffer::currentPosition() const {
    const Impl& impl = mImpl.get();
    // The fraction is dropped, so the result is the byte offset where a frame starts: frame 100 in
    // stereo gives 400.
    return static_cast<int>(impl.mCursor.load(std::memory_order_acquire) >> 32) * impl.mChannels * 2;
}

void SecondaryBuffer::setCurrentPosition(int byteOffset) {
    Impl& impl = mImpl.get();
    // Rounds down to a whole frame: in stereo, byte 10 falls in frame 2, which starts at byte 8.
    // An offset past the end goes to the last frame.
    const int frame = std::clamp(byteOffset, 0, impl.mBytes - 1) / (impl.mChannels * 2);
    impl.mCursor.store(static_cast<std::uint64_t>(frame) << 32, std::memory_order_release);
}

} // namespace VuroZiv::Sound
