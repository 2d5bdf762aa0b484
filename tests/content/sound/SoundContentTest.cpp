// Every file of the game's sound table, read from the built data0.dat through the file service as the game
// reads it: present, decodable, in the format the mixer expects, free of offset, at its group's loudness as a
// listener hears it, below the peak ceiling, starting and ending without a click (for music: looping without
// one), and for the spoken lines, in the pitch range of the girl who speaks them.

#include "PcmChecks.h"
#include "PitchTrack.h"

#include <Sequence/SoundPlayer.h>
#include <VuroZiv/FileIO/InFile.h>
#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Threading/Manager.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace SoundContent;

namespace {

Pcm sine(double hz, size_t frames, int rate = 44100) {
    Pcm pcm{1, rate, {}};
    for (size_t i = 0; i < frames; ++i) {
        pcm.samples.push_back(static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * hz * i / rate)));
    }
    return pcm;
}

TEST(PcmChecks, JointOfAWholeNumberOfPeriodsIsSmoothAndACutMidwayClicks) {
    // 441 Hz at 44100 Hz: a period of exactly 100 frames.
    EXPECT_LT(loopJointRatio(sine(441, 44100)), 1.0);
    EXPECT_GT(loopJointRatio(sine(441, 44150)), 8.0);  // half a period short: the slope turns round
    EXPECT_GT(loopJointRatio(sine(441, 44125)), 50.0); // a quarter short: the wave drops from its crest
    Pcm silence{2, 44100, std::vector<int16_t>(2 * 1000, 0)};
    EXPECT_LT(loopJointRatio(silence), 1.0);
}

TEST(PcmChecks, LevelsAndClipping) {
    Pcm wave = sine(441, 4410);
    EXPECT_EQ(peakOf(wave), 16000);
    EXPECT_NEAR(rmsDbfs(wave), 20 * std::log10(16000 / 32768.0 / std::sqrt(2.0)), 0.05);
    EXPECT_EQ(clippedSamples(wave), 0u);
    wave.samples[10] = 32767;
    wave.samples[20] = -32768;
    EXPECT_EQ(clippedSamples(wave), 2u);
}

TEST(PcmChecks, HighPassTakesTheOffsetAwayAndKeepsTheTone) {
    Pcm wave = sine(441, 44100);
    const double toneDb = rmsDbfs(wave);
    for (int16_t& s : wave.samples)
        s = static_cast<int16_t>(s + 6000);
    EXPECT_NEAR(meanOf(wave), 6000 / 32768.0, 1e-3);
    EXPECT_GT(rmsDbfs(wave), toneDb + 1.0);
    Pcm heard = highPassed(wave, 20);
    // The filter's step response has died away after the first tenth of a second.
    heard.samples.erase(heard.samples.begin(), heard.samples.begin() + 4410);
    EXPECT_NEAR(meanOf(heard), 0.0, 1e-3);
    EXPECT_NEAR(rmsDbfs(heard), toneDb, 0.05);
}

TEST(PcmChecks, EdgeStepIsTheLargestFirstOrLastSample) {
    Pcm pcm{2, 44100, {0, 5, 100, 100, -7, 3}};
    EXPECT_EQ(edgeStep(pcm), 7);
    pcm.samples[1] = -900;
    EXPECT_EQ(edgeStep(pcm), 900);
    EXPECT_EQ(edgeStep(Pcm{1, 44100, {}}), 0);
}

// A voiced sound at `hz`: harmonics falling off as 1/k, with the second the strongest, as where a vowel's
// first formant sits near it, which tempts a tracker to read the octave above.
Pcm voiced(double hz, double seconds, double toHz = 0) {
    Pcm pcm{1, 44100, {}};
    const size_t frames = static_cast<size_t>(seconds * pcm.rate);
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / frames;
        double f = toHz > 0 ? hz * std::pow(toHz / hz, t) : hz;
        phase += 2 * std::numbers::pi * f / pcm.rate;
        double v = 0.5 * std::sin(phase) + std::sin(2 * phase);
        for (int k = 3; k <= 10; ++k)
            v += std::sin(k * phase) / k;
        pcm.samples.push_back(static_cast<int16_t>(7000 * v));
    }
    return pcm;
}

TEST(PitchTrack, MedianPitchOfVoicedSounds) {
    struct Case {
        const char* what;
        Pcm pcm;
        double expected;
    };
    const Case cases[] = {
        {"a man's pitch", voiced(130, 0.5), 130},
        {"a girl's pitch", voiced(300, 0.5), 300},
        {"a high call", voiced(520, 0.5), 520},
        // The time-weighted median of an exponential glide is the geometric mean of its ends.
        {"a rising glide", voiced(200, 1.0, 400), std::sqrt(200.0 * 400.0)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(medianPitchHz(c.pcm), c.expected, c.expected * 0.02) << c.what;
    }
}

TEST(PitchTrack, SilenceAndNoiseHaveNoPitchAndQuietFramesAreSkipped) {
    EXPECT_EQ(medianPitchHz(Pcm{1, 44100, std::vector<int16_t>(44100, 0)}), 0.0);
    Pcm noise{1, 44100, {}};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-8000, 8000);
    for (int i = 0; i < 22050; ++i)
        noise.samples.push_back(static_cast<int16_t>(sample(random)));
    EXPECT_TRUE(pitchTrack(noise).empty());
    // A loud tone then a faint one an octave lower: only the loud frames count.
    Pcm loudThenFaint = voiced(300, 0.3);
    for (int16_t s : voiced(150, 0.6).samples)
        loudThenFaint.samples.push_back(static_cast<int16_t>(s / 20));
    EXPECT_NEAR(medianPitchHz(loudThenFaint), 300, 6);
}

TEST(PcmChecks, NotAnOggFileDecodesToNothing) {
    std::vector<char> bytes(1000, 'x');
    EXPECT_EQ(decodeOgg(bytes).channels, 0);
    EXPECT_EQ(decodeOgg({}).channels, 0);
}

enum class Group { Effect, Voice, Music };

struct SoundFile {
    const char* path; // under data/sound/
    Group group;
    int channels;
    double minSeconds;
    double maxSeconds;
    double targetRmsDb; // after a 20 Hz high-pass; effects and voices sit above the music
};

constexpr SoundFile EFFECT(const char* path) {
    return {path, Group::Effect, 1, 0.03, 3.0, -15.0};
}
constexpr SoundFile VOICE(const char* path) {
    return {path, Group::Voice, 1, 0.25, 4.0, -16.0};
}
constexpr SoundFile MUSIC(const char* path) {
    return {path, Group::Music, 2, 60.0, 120.0, -19.0};
}

// Files are levelled to their group's RMS unless their peak would pass the ceiling first.
constexpr double LEVEL_TOLERANCE_DB = 1.0;
// -0.9 dBFS.
constexpr int PEAK_LIMIT = 29548;
// A sound starts out of the mixer's silence and ends back in it: 1% of full scale at either end is inaudible.
constexpr int EDGE_STEP_LIMIT = 328;
constexpr double MAX_OFFSET = 0.005;
// The lowest median pitch of a line of the young girl who speaks them; grown men speak near 100-150 Hz.
constexpr double LOWEST_VOICE_PITCH_HZ = 250;

// The game's sound table: ids 0...44, then the 13 music tracks.
const SoundFile FILES[] = {
    VOICE("se/voice/title.ogg"),
    EFFECT("se/decide.ogg"),
    EFFECT("se/back.ogg"),
    EFFECT("se/menumove.ogg"),
    EFFECT("se/10sec.ogg"),
    EFFECT("se/30sec.ogg"),
    EFFECT("se/backmove.ogg"),
    EFFECT("se/cannotput.ogg"),
    EFFECT("se/countdown.ogg"),
    EFFECT("se/grab.ogg"),
    EFFECT("se/move.ogg"),
    EFFECT("se/release.ogg"),
    EFFECT("se/rotate.ogg"),
    EFFECT("se/superscroll.ogg"),
    EFFECT("se/scored.ogg"),
    EFFECT("se/clearcond.ogg"),
    EFFECT("se/stageclear.ogg"),
    EFFECT("se/timeup.ogg"),
    VOICE("se/voice/gameover.ogg"),
    VOICE("se/voice/hiscore.ogg"),
    VOICE("se/voice/kakuni.ogg"),
    VOICE("se/voice/noplace.ogg"),
    VOICE("se/voice/notime.ogg"),
    VOICE("se/voice/ready.ogg"),
    VOICE("se/voice/rensa_bayoeeen.ogg"),
    VOICE("se/voice/rensa_many1.ogg"),
    VOICE("se/voice/rensa_many2.ogg"),
    VOICE("se/voice/rensa_many3.ogg"),
    VOICE("se/voice/rensa2.ogg"),
    VOICE("se/voice/rensa4.ogg"),
    VOICE("se/voice/rensa6.ogg"),
    VOICE("se/voice/rensa8.ogg"),
    VOICE("se/voice/rensa10.ogg"),
    VOICE("se/voice/rensa15.ogg"),
    VOICE("se/voice/rensa20.ogg"),
    VOICE("se/voice/rensa30.ogg"),
    VOICE("se/voice/rensa50.ogg"),
    VOICE("se/voice/rensa100.ogg"),
    VOICE("se/voice/rensa200.ogg"),
    VOICE("se/voice/seriesselect.ogg"),
    VOICE("se/voice/stageclear.ogg"),
    VOICE("se/voice/stageselect.ogg"),
    VOICE("se/voice/storymode.ogg"),
    VOICE("se/voice/tokotonmode.ogg"),
    VOICE("se/voice/tutorial.ogg"),
    MUSIC("bgm/select1.ogg"),
    MUSIC("bgm/select2.ogg"),
    MUSIC("bgm/m03.ogg"),
    MUSIC("bgm/m04.ogg"),
    MUSIC("bgm/m05.ogg"),
    MUSIC("bgm/m06.ogg"),
    MUSIC("bgm/m07.ogg"),
    MUSIC("bgm/m08.ogg"),
    MUSIC("bgm/m09.ogg"),
    MUSIC("bgm/m10.ogg"),
    MUSIC("bgm/m11.ogg"),
    MUSIC("bgm/m12.ogg"),
    MUSIC("bgm/m13.ogg"),
};

// The file service over the built data0.dat alone, as the game opens it.
class PackedArchive : public testing::Environment {
public:
    void SetUp() override {
        VuroZiv::Threading::Manager::create(0);
        const char* archives[] = {VZ_DATA0_ARCHIVE};
        VuroZiv::FileIO::Manager::create(archives, 1, VuroZiv::FileIO::Manager::LOAD_ARCHIVES_ONLY);
        VuroZiv::FileIO::Manager::setHaltOnError(false);
    }
    void TearDown() override {
        VuroZiv::FileIO::Manager::destroy();
        VuroZiv::Threading::Manager::destroy();
    }
};

const testing::Environment* const gArchive = testing::AddGlobalTestEnvironment(new PackedArchive);

// The bytes of a packed file; empty when it is missing.
std::vector<char> packedFile(const std::string& name) {
    VuroZiv::FileIO::InFile file = VuroZiv::FileIO::InFile::create(name);
    while (!file.isFinished())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (file.isError() || !file.data())
        return {};
    return std::vector<char>(file.data(), file.data() + file.size());
}

class SoundTable : public testing::TestWithParam<SoundFile> {};

Pcm packedPcm(const SoundFile& f) {
    std::vector<char> bytes = packedFile(std::string("data/sound/") + f.path);
    EXPECT_FALSE(bytes.empty()) << f.path << " is not in data0.dat";
    return decodeOgg(bytes);
}

TEST_P(SoundTable, FileIsInTheMixersFormatAtItsLevelAndClean) {
    const SoundFile& f = GetParam();
    Pcm pcm = packedPcm(f);
    ASSERT_EQ(pcm.channels, f.channels) << f.path;
    EXPECT_EQ(pcm.rate, 44100) << f.path;
    EXPECT_GE(pcm.seconds(), f.minSeconds) << f.path;
    EXPECT_LE(pcm.seconds(), f.maxSeconds) << f.path;
    EXPECT_NEAR(meanOf(pcm), 0.0, MAX_OFFSET) << f.path << " carries a DC offset";
    EXPECT_NEAR(rmsDbfs(highPassed(pcm, 20)), f.targetRmsDb, LEVEL_TOLERANCE_DB)
        << f.path << " is not at its group's loudness as heard";
    EXPECT_LT(peakOf(pcm), PEAK_LIMIT) << f.path << " peaks above -0.9 dBFS";
    EXPECT_EQ(clippedSamples(pcm), 0u) << f.path << " clips";
    if (f.group == Group::Music) {
        EXPECT_LT(loopJointRatio(pcm), 4.0) << f.path << " clicks at its loop joint";
    } else {
        EXPECT_LE(edgeStep(pcm), EDGE_STEP_LIMIT) << f.path << " clicks where it starts or ends";
    }
    if (f.group == Group::Voice) {
        double pitch = medianPitchHz(pcm);
        RecordProperty("medianPitchHz", std::to_string(pitch));
        EXPECT_GE(pitch, LOWEST_VOICE_PITCH_HZ) << f.path << " is spoken too low for its speaker";
    }
}

std::string nameOf(const testing::TestParamInfo<SoundFile>& info) {
    std::string name;
    for (const char* p = info.param.path; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundTable, testing::ValuesIn(FILES), nameOf);

TEST(PackedSounds, TheGamesSoundPlayerOpensEveryEffectAndVoiceAndEveryTrackPlays) {
    VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Mixer::create(44100, 2, 1024);
    SoundPlayer sound(mixer);
    for (int id = 0; id < SoundPlayer::SOUND_NUMBER; ++id) {
        const Dix::sp<Dix::OggDecoder>& decoder = sound.effectDecoder(id);
        ASSERT_TRUE(decoder) << SoundPlayer::soundFileName(id);
        EXPECT_TRUE(decoder->isOpened()) << SoundPlayer::soundFileName(id);
        EXPECT_EQ(decoder->channels(), 1) << SoundPlayer::soundFileName(id);
    }
    for (int i = 0; i < SoundPlayer::MUSIC_NUMBER; ++i) {
        sound.playBgm(i);
        sound.finishPending();
        const Dix::StreamPlayer& music = sound.musicVoice();
        ASSERT_EQ(music.state(), Dix::StreamPlayer::STATE_PLAYING) << SoundPlayer::musicFileName(i);
        EXPECT_EQ(music.buffer().rate(), 44100) << SoundPlayer::musicFileName(i);
    }
}

} // namespace
