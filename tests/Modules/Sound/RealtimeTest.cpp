// Voices with their own refill threads against a mixer rendered in real time, by a thread of the test or by
// SDL's audio thread. Run under ThreadSanitizer too.
#include "OggFixture.h"
#include "tests/src/core/CaptureDebug.h"

#include <Sequence/SoundPlayer.h>

#include <VuroZiv/Exception.h>
#include <VuroZiv/Sound/Dix/OggDecoder.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>
#include <VuroZiv/Sound/Dix/StreamPlayer.h>
#include <VuroZiv/Sound/Manager.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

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
    explicit Pump(VuroZiv::Sound::Mixer mixer) : mMixer(std::move(mixer)), mThread([this] { run(); }) {}
    ~Pump() {
        mRunning = false;
        mThread.join();
    }
    int peak() const { return mPeak.load(); }

private:
    void run() {
        std::vector<std::int16_t> out(441 * 2);
        while (mRunning) {
            mMixer.render(out.data(), 441);
            for (auto s : out) {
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
    std::thread mThread;
};

TEST(RealtimeVoices, EffectsEndAndMusicLoopsOnTheirOwnThreads) {
    const std::vector<char> effect =
        SoundTest::encodeTone({.seconds = 0.3, .frequency = 500.0, .amplitude = 0.3});
    const std::vector<char> music = SoundTest::encodeTone({.seconds = 0.6, .channels = 2, .amplitude = 0.2});
    VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Mixer::create(44100, 2, 512);
    Pump pump(mixer);

    StreamPlayer musicVoice, effectVoice;
    musicVoice.setDevice(mixer);
    effectVoice.setDevice(mixer);
    ASSERT_TRUE(musicVoice.prepare(decoderOf(music)));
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
        std::this_thread::sleep_for(60ms);
        effectVoice.stop();
        ASSERT_TRUE(effectVoice.prepare(effectDecoder));
    }
    musicVoice.stop();
    EXPECT_EQ(musicVoice.state(), StreamPlayer::STATE_STOPPED);
    effectVoice.reset();
    musicVoice.reset();
}

// Many voices are told to stop before any is joined (the sound table's end); a voice told so and then reset
// has a refill thread again once prepared: it is what finds an effect's end and stops the voice.
TEST(RealtimeVoices, AVoiceToldToStopRefillsAgainOncePrepared) {
    const std::vector<char> effect =
        SoundTest::encodeTone({.seconds = 0.3, .frequency = 500.0, .amplitude = 0.3});
    VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Mixer::create(44100, 2, 512);
    Pump pump(mixer);
    StreamPlayer voice;
    voice.setDevice(mixer);
    ASSERT_TRUE(voice.prepare(decoderOf(effect)));
    voice.beginStop();
    voice.reset();
    EXPECT_FALSE(voice.isReady());
    ASSERT_TRUE(voice.prepare(decoderOf(effect)));
    voice.play();
    EXPECT_TRUE(stopsWithin(voice, 3s));
}

TEST(RealtimeVoices, TheDiskDriverRecordsTheMixedTone) {
    // Per process: test runs of other checkouts on the same machine share the temporary folder.
    const std::string path = testing::TempDir() + "sound-disk-output-" + std::to_string(getpid()) + ".raw";
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    VuroZiv::Sound::Manager::create();
    int rate = 0, channels = 0;
    {
        VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Manager::mixer();
        ASSERT_TRUE(mixer);
        rate = mixer.rate();
        channels = mixer.channels();
        StreamPlayer voice;
        voice.setDevice(mixer);
        ASSERT_TRUE(voice.prepare(decoderOf(SoundTest::encodeTone({.seconds = 0.4, .frequency = 441.0}))));
        voice.play();
        EXPECT_TRUE(stopsWithin(voice, 3s));
    }
    VuroZiv::Sound::Manager::destroy();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    ASSERT_GT(channels, 0);
    // The loud stretch of the first channel: 0.4 s of a 441 Hz tone at half scale.
    std::size_t first = samples.size(), last = 0;
    int peak = 0;
    for (std::size_t i = 0; i < samples.size(); i += channels) {
        if (std::abs(samples[i]) > 1000) {
            first = std::min(first, i / channels);
            last = i / channels;
        }
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    ASSERT_LT(first, last);
    EXPECT_NEAR(static_cast<double>(last - first) / rate, 0.4, 0.01);
    EXPECT_NEAR(peak, 16384, 1200); // the codec overshoots a little
    int crossings = 0;
    for (std::size_t f = first + 1; f <= last; ++f) {
        crossings += (samples[(f - 1) * channels] < 0) != (samples[f * channels] < 0);
    }
    EXPECT_NEAR(crossings, 2 * 441 * 0.4, 3);
    std::remove(path.c_str());
}

// The sound table's voices with their own threads, the owner calling in quick succession as screens do.
TEST(RealtimeVoices, TheSoundTableUnderQuickCalls) {
    static std::vector<char> blip, music;
    blip = SoundTest::encodeTone({.seconds = 0.25, .frequency = 700.0, .amplitude = 0.2});
    music = SoundTest::encodeTone({.seconds = 1.2, .channels = 2, .amplitude = 0.2});
    Dix::OggVorbisMemory::setFileLoader([](std::string_view name, sp<char>& bytes, std::size_t& size) {
        const std::vector<char>& file = name.find("/bgm/") != std::string_view::npos ? music : blip;
        size = file.size();
        bytes = sp<char>(new char[size], true);
        std::memcpy(bytes.get(), file.data(), size);
        return true;
    });
    VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Mixer::create(44100, 2, 512);
    Pump pump(mixer);
    {
        SoundPlayer sound(mixer);
        sound.playBgm(0);
        for (int i = 0; i < 40; ++i) {
            sound.playSe(i % 3 == 0 ? Se::MENU_MOVE : i % 5 == 0 ? Se::SUPER_SCROLL : i);
            if (i % 10 == 9) {
                sound.stopSe();
                sound.setBgmVolume(-1000);
                sound.playBgm(i % 13);
            }
            std::this_thread::sleep_for(15ms);
        }
        sound.finishPending(); // every call has taken effect: the last effects have started
        std::this_thread::sleep_for(1600ms);
        for (int i = 0; i < SoundPlayer::GENERAL_VOICES; ++i) {
            EXPECT_NE(sound.generalVoice(i).state(), StreamPlayer::STATE_PLAYING)
                << i; // every effect has ended
        }
        EXPECT_EQ(sound.musicVoice().state(), StreamPlayer::STATE_PLAYING);
        sound.stopBgm();
    }
    Dix::OggVorbisMemory::setFileLoader(nullptr);
    EXPECT_GT(pump.peak(), 4000);
}

// One thread renders a manually polled mixer and polls the voice right after each render (the audio side
// and the refill); the test thread plays again, refills and stops around the moments the effect ends. A voice
// must never be left saying it plays on a stopped buffer (it would never end, and nothing would be heard),
// and, under ThreadSanitizer, no sample or refill state may be touched by both threads unguarded.
TEST(RealtimeVoices, PlayAndStopAroundTheEndOfAnEffectRaceWithNothing) {
    const std::vector<char> effect =
        SoundTest::encodeTone({.seconds = 0.03, .frequency = 500.0, .amplitude = 0.3});
    VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Mixer::create(44100, 2, 1024);
    mixer.setManualPolling(true);
    StreamPlayer voice;
    voice.setDevice(mixer);
    ASSERT_TRUE(voice.prepare(decoderOf(effect)));
    std::atomic<bool> running{true};
    std::atomic<int> passes{0};
    std::thread audio([&] {
        std::vector<std::int16_t> out(441 * 2);
        while (running.load()) {
            mixer.render(out.data(), 441);
            mixer.pollAll();
            passes.fetch_add(1);
        }
    });
    int stuck = 0;
    for (int round = 0; round < 120 && stuck == 0; ++round) {
        voice.play();
        // Play again after a few passes: before, at and after the pass that ends the effect.
        const int start = passes.load();
        while (passes.load() - start < round % 8) {
            std::this_thread::yield();
        }
        voice.play();
        if (round % 5 == 4) {
            voice.stop();
        } else if (round % 5 == 2) {
            voice.rewindAndFill(); // while the mixer may be reading the buffer
        }
        // An effect of 30 ms ends within a few passes; a voice still playing after thousands is stuck.
        const int waitFrom = passes.load();
        while (voice.state() == StreamPlayer::STATE_PLAYING && passes.load() - waitFrom < 5000) {
            std::this_thread::yield();
        }
        stuck += voice.state() == StreamPlayer::STATE_PLAYING;
        EXPECT_FALSE(voice.buffer().isPlaying()) << "round " << round;
    }
    running = false;
    audio.join();
    voice.reset();
    mixer.setManualPolling(false);
    EXPECT_EQ(stuck, 0);
}

TEST(SoundManager, NoDeviceMeansSilenceAndCreatingTwiceFails) {
    VuroZivTest::CaptureDebug capture;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    VuroZiv::Sound::Manager::create();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(VuroZiv::Sound::Manager::exists());
    EXPECT_FALSE(VuroZiv::Sound::Manager::mixer());
    const auto lines = capture.taken();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Sound: no audio device", 0), 0u) << lines[0];

    StreamPlayer voice;
    voice.setDevice(VuroZiv::Sound::Manager::mixer());
    EXPECT_FALSE(voice.prepare(decoderOf(SoundTest::encodeTone({.seconds = 0.1}))));

    VuroZiv::setThrowOnAssertion(true);
    EXPECT_THROW(VuroZiv::Sound::Manager::create(VuroZiv::Sound::OUTPUT_NULL), VuroZiv::Exception);
    VuroZiv::setThrowOnAssertion(false);
    VuroZiv::Sound::Manager::destroy();
    EXPECT_FALSE(VuroZiv::Sound::Manager::exists());

    VuroZiv::Sound::Manager::create(VuroZiv::Sound::OUTPUT_NULL);
    EXPECT_TRUE(VuroZiv::Sound::Manager::mixer());
    VuroZiv::Sound::Manager::destroy();
}

} // namespace
