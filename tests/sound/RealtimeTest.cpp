// Voices with their own refill threads against a mixer rendered in real time, by a thread of the test or by
// SDL's audio thread. Run under ThreadSanitizer too.
#include "../core/CaptureDebug.h"
#include "OggFixture.h"

#include <VuroZiv/Exception.h>
#include <VuroZiv/Sound/Dix/OggDecoder.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>
#include <VuroZiv/Sound/Dix/StreamPlayer.h>
#include <VuroZiv/Sound/Manager.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace Dix;
using namespace std::chrono_literals;

sp<OggDecoder> decoderOf(const std::vector<char>& file) {
    sp<OggDecoder> decoder(new OggDecoder());
    decoder->open(sp<OggVorbisResource>(new OggVorbisMemory("t.ogg", file.data(), file.size())));
    return decoder;
}

// Waits up to `limit` for the player to stop by itself.
bool stopsWithin(const StreamPlayer& player, std::chrono::milliseconds limit) {
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (player.state() == StreamPlayer::STATE_STOPPED) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Renders a device-less mixer at about real speed on a thread of its own and keeps the loudest sample.
class Pump {
public:
    // The test keeps using its own mixer object after this one is copied from it; the peak check
    // in the test relies on both reaching the same mix.
    explicit Pump(VuroZiv::Sound::Mixer mixer) : mMixer(std::move(mixer)), mThread([this] { run(); }) {}
    // The flag is cleared before the join, otherwise run would never return. The thread finishes
    // its current round first, so this can take a little over 10 ms.
    ~Pump() {
        mRunning = false;
        mThread.join();
    }
    int peak() const { return mPeak.load(); }

private:
    void run() {
        // 441 stereo frames are 10 ms at 44100 Hz, matching the sleep below. The time spent
        // rendering comes on top, so the pump runs slightly slower than real time.
        std::vector<std::int16_t> out(441 * 2);
        while (mRunning) {
            mMixer.render(out.data(), 441);
            for (auto s : out) {
                // Only this thread writes the peak, so a separate load and store lose no update.
                // It is atomic because peak() reads it from the test's thread.
                if (std::abs(s) > mPeak.load(std::memory_order_relaxed)) {
                    mPeak.store(std::abs(s));
                }
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    VuroZiv::Sound::Mixer mMixer;
    std::atomic<bool> mRunning{true};
    std::atomic<int> mPeak{0};
    // Declared last, so that the mixer and both atomics are initialised before the thread starts
    // using them.
    std::thread mThread;
};

TEST(RealtimeVoices, EffectsEndAndMusicLoopsOnTheirOwnThreads) {
    const std::vector<char> effect =
        SoundTest::encodeTone({.seconds = 0.3, .frequency = 500.0, .amplitude = 0.3});
    const std::vector<char> music = SoundTest::encodeTone({.seconds = 0.6, .channels = 2, .amplitude = 0.2});
    VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Mixer::create(44100, 2, 512);
    Pump pump(mixer);

    // Declared after the pump and so destroyed before it: the mixer is still being rendered while
    // the voices go away.
    StreamPlayer musicVoice, effectVoice;
    musicVoice.setDevice(mixer);
    effectVoice.setDevice(mixer);
    ASSERT_TRUE(musicVoice.prepare(decoderOf(music)));
    // Without the loop the 0.6 s of music would end by itself, and the voice could not be relied
    // on to be playing further down.
    musicVoice.decoder()->setLoop(true);
    musicVoice.play();
    const sp<OggDecoder> effectDecoder = decoderOf(effect);
    ASSERT_TRUE(effectVoice.prepare(effectDecoder));
    effectVoice.play();
    musicVoice.setVolume(-1000);

    EXPECT_TRUE(stopsWithin(effectVoice, 3s));
    EXPECT_EQ(musicVoice.state(), StreamPlayer::STATE_PLAYING);
    EXPECT_GT(pump.peak(), 8000);

    // The owner's calls meet the refill threads: replay, stop while refilling, re-prepare, reset.
    for (int i = 0; i < 5; ++i) {
        effectVoice.play();
        // 60 ms is well short of the 0.3 s tone, so stop is called on a voice that is normally
        // still playing.
        std::this_thread::sleep_for(60ms);
        effectVoice.stop();
        ASSERT_TRUE(effectVoice.prepare(effectDecoder));
    }
    musicVoice.stop();
    // Checked without waiting: the state has to be stopped by the time stop returns.
    EXPECT_EQ(musicVoice.state(), StreamPlayer::STATE_STOPPED);
    effectVoice.reset();
    musicVoice.reset();
}

TEST(RealtimeVoices, TheSdlDeviceMixesTheVoices) {
    // Set before the manager is created, so that SDL finds it when the audio device is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    VuroZiv::Sound::Manager::create();
    {
        // The inner block makes the voice and the mixer go away before the manager is destroyed.
        VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Manager::mixer();
        ASSERT_TRUE(mixer);
        EXPECT_GT(mixer.rate(), 0);
        const std::vector<char> effect = SoundTest::encodeTone({.seconds = 0.2});
        StreamPlayer voice;
        voice.setDevice(mixer);
        ASSERT_TRUE(voice.prepare(decoderOf(effect)));
        voice.play();
        EXPECT_TRUE(stopsWithin(voice, 3s));
        // A voice that ran to its end by itself must also be back at the start of its buffer.
        EXPECT_EQ(voice.buffer().currentPosition(), 0);
    }
    VuroZiv::Sound::Manager::destroy();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundManager, NoDeviceMeansSilenceAndCreatingTwiceFails) {
    VuroZivTest::CaptureDebug capture;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    VuroZiv::Sound::Manager::create();
    // The variable is needed only while the manager is created; clearing it here keeps it from
    // affecting later tests, even if an assertion ends this one early.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(VuroZiv::Sound::Manager::exists());
    // The manager exists all the same, but hands out a mixer that tests false.
    EXPECT_FALSE(VuroZiv::Sound::Manager::mixer());
    const auto lines = capture.taken();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(lines[0].rfind("Sound: no audio device", 0), 0u) << lines[0];

    StreamPlayer voice;
    voice.setDevice(VuroZiv::Sound::Manager::mixer());
    EXPECT_FALSE(voice.prepare(decoderOf(SoundTest::encodeTone({.seconds = 0.1}))));

    // Assertions throw only around this one call. The manager created above still exists, which is
    // what makes a second creation fail.
    VuroZiv::setThrowOnAssertion(true);
    EXPECT_THROW(VuroZiv::Sound::Manager::create(VuroZiv::Sound::OUTPUT_NULL), VuroZiv::Exception);
    VuroZiv::setThrowOnAssertion(false);
    VuroZiv::Sound::Manager::destroy();
    EXPECT_FALSE(VuroZiv::Sound::Manager::exists());

    // After destroy the manager can be created again, and OUTPUT_NULL gives a mixer that tests
    // true, unlike the failed device above.
    VuroZiv::Sound::Manager::create(VuroZiv::Sound::OUTPUT_NULL);
    EXPECT_TRUE(VuroZiv::Sound::Manager::mixer());
    VuroZiv::Sound::Manager::destroy();
}

} // namespace
