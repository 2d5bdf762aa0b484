/*
 * Sums the playing buffers in a float accumulator and writes the result as 16-bit samples.
 * render() takes no lock: it reads buffer pointers from a fixed array of atomic slots, which
 * creators change under mSlotsMutex. The pass count joins the two sides, since detach() empties a
 * slot and then waits for a running pass to end before the buffer may go. Pollers are a separate
 * list, called by whichever thread runs pollAll().
 */
#include "MixerImpl.h"
#include "SecondaryBufferImpl.h"

#include <VuroZiv/Assert.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace VuroZiv::Sound {

Mixer::Impl::Impl(int rate, int channels, int maxFramesPerRender)
    : mRate(rate), mChannels(channels), mMaxFrames(maxFramesPerRender),
      mAccumulator(static_cast<std::size_t>(maxFramesPerRender) * channels) {}

Mixer::Impl::~Impl() = default;

void Mixer::Impl::render(std::int16_t* out, int frames) {
    while (frames > 0) {
        // The accumulator holds mMaxFrames frames, so a longer request is split: 2500 frames with
        // a limit of 1024 become 1024, 1024 and 452.
        const int chunk = std::min(frames, mMaxFrames);
        renderChunk(out, chunk);
        out += static_cast<std::ptrdiff_t>(chunk) * mChannels;
        frames -= chunk;
    }
}

void Mixer::Impl::renderChunk(std::int16_t* out, int frames) {
    const int samples = frames * mChannels;
    float* sum = mAccumulator.data();
    // Buffers add to what is already there, so each chunk has to start from silence.
    std::fill(sum, sum + samples, 0.0f);
    // The pass count and the slot loads are sequentially consistent so that detach() either sees this pass
    // running or this pass sees the slot already empty.
    mPassCount.fetch_add(1, std::memory_order_seq_cst);
    for (auto& slot : mSlots) {
        SecondaryBuffer::Impl* buffer = slot.load(std::memory_order_seq_cst);
        if (buffer && buffer->mPlaying.load(std::memory_order_seq_cst)) {
            buffer->mixInto(sum, frames, mRate, mChannels);
        }
    }
    mPassCount.fetch_add(1, std::memory_order_seq_cst);
    for (int i = 0; i < samples; ++i) {
        // Several loud buffers can add up to more than 16 bits hold: a sum of 40000 is written as
        // 32767 instead of wrapping to a negative sample.
        const float v = std::clamp(sum[i], -32768.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(std::lrint(v));
    }
}

bool Mixer::Impl::attach(SecondaryBuffer::Impl* buffer) {
    std::lock_guard lock(mSlotsMutex);
    for (auto& slot : mSlots) {
        // A relaxed load is enough, because slots change only under the mutex held here.
        if (!slot.load(std::memory_order_relaxed)) {
            slot.store(buffer, std::memory_order_seq_cst);
            return true;
        }
    }
    return false;
}

void Mixer::Impl::detach(SecondaryBuffer::Impl* buffer) {
    {
        std::lock_guard lock(mSlotsMutex);
        for (auto& slot : mSlots) {
            if (slot.load(std::memory_order_relaxed) == buffer) {
                slot.store(nullptr, std::memory_order_seq_cst);
            }
        }
    }
    // Waits after the mutex is released, so other creators are not held up by the mix pass.
    waitForMixPass();
}

void Mixer::Impl::waitForMixPass() const {
    const std::uint64_t pass = mPassCount.load(std::memory_order_seq_cst);
    // An even count means no pass is running, and a later one will see the change the caller made
    // before this call.
    if (pass % 2 == 0) {
        return;
    }
    // Waits for this one pass only: from 7, a count of 8 or 9 ends the wait, so passes that follow
    // closely cannot prolong it.
    while (mPassCount.load(std::memory_order_seq_cst) == pass) {
        std::this_thread::yield();
    }
}

Mixer Mixer::create(int rate, int channels, int maxFramesPerRender) {
    VZ_ASSERT(rate > 0 && channels > 0 && maxFramesPerRender > 0 && "Mixer::create() : bad output format.");
    return Mixer(new Impl(rate, channels, maxFramesPerRender));
}

Mixer::Mixer() = default;
Mixer::Mixer(Impl* impl) : mImpl(impl) {}
Mixer::Mixer(const Mixer&) = default;
Mixer& Mixer::operator=(const Mixer&) = default;
Mixer::~Mixer() = default;

int Mixer::rate() const {
    return mImpl->mRate;
}
int Mixer::channels() const {
    return mImpl->mChannels;
}
void Mixer::render(std::int16_t* out, int frames) {
    mImpl->render(out, frames);
}

SecondaryBuffer Mixer::createBuffer(int channels, int rate, int bytes) {
    Impl& mixer = mImpl.get();
    // The size must be whole frames of 16-bit samples: in stereo a frame is 4 bytes, so 176400 is
    // accepted and 176402 gives an empty buffer.
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000 || bytes <= 0 ||
        bytes % (channels * 2) != 0) {
        return SecondaryBuffer();
    }
    SecondaryBuffer buffer(new SecondaryBuffer::Impl(&mixer, channels, rate, bytes));
    // With every slot taken the mixer could never play the buffer, so the caller gets an empty
    // one.
    if (!mixer.attach(buffer.mImpl.pointer())) {
        return SecondaryBuffer();
    }
    return buffer;
}

void Mixer::setManualPolling(bool manual) {
    mImpl->mManualPolling.store(manual);
}
bool Mixer::isManualPolling() const {
    return mImpl->mManualPolling.load();
}

void Mixer::addPoller(Poller* poller) {
    std::lock_guard lock(mImpl->mPollersMutex);
    mImpl->mPollers.push_back(poller);
}

void Mixer::removePoller(Poller* poller) {
    std::lock_guard lock(mImpl->mPollersMutex);
    auto& pollers = mImpl->mPollers;
    pollers.erase(std::remove(pollers.begin(), pollers.end(), poller), pollers.end());
}

void Mixer::pollAll() {
    // The lock is held through the calls, so once removePoller() returns, no poll of that poller
    // is running here. A poll() must not add or remove pollers on this mixer, as the mutex is not
    // recursive.
    std::lock_guard lock(mImpl->mPollersMutex);
    for (Poller* poller : mImpl->mPollers) {
        poller->poll();
    }
}

} // namespace VuroZiv::Sound
