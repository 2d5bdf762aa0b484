/*
 * Drives a SoundPlayer on a mixer moved by a manual clock, then compares voice states, positions,
 * volumes and recorded samples with what was asked for. The sound files are tones encoded in
 * memory and handed over through the decoder's file loader hook. Player calls are queued, so a
 * test calls finishPending() before it checks their effect or moves the clock. The trace sink
 * gathers lines in gTrace, which show that calls were carried out in order. The table and the
 * trace are globals shared by the suite; SetUp() installs the hooks and TearDown() removes them.
 */
#include "tests/Modules/Sound/OggFixture.h"

#include <Sequence/SoundPlayer.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace {

using Dix::StreamPlayer;
using SoundTest::Tone;

// The files the sound table asks for, made once: id 9 is at 22050 Hz so that its voice can be told apart,
// the menu and scroll sounds last long enough to overlap, everything else is a short blip.
struct Files {
    // Filled in the constructor body, which runs after the initialisers below have encoded the
    // tones. Only tracks 2 and 3 have music here, so a request for track 5 finds no file.
    std::map<std::string, std::vector<char>> byName;
    std::vector<char> blip = SoundTest::encodeTone({.seconds = 0.3, .frequency = 600.0});
    std::vector<char> grab = SoundTest::encodeTone({.seconds = 0.3, .frequency = 300.0, .rate = 22050});
    std::vector<char> longMove = SoundTest::encodeTone({.seconds = 1.5, .frequency = 900.0});
    // Two channels, so the recorded stereo output can be compared sample for sample with the
    // decoded file. At 2.5 seconds, a run of 6 seconds crosses the loop twice, at 2.5 and at 5.
    std::vector<char> music = SoundTest::encodeTone({.seconds = 2.5, .frequency = 200.0, .channels = 2});
    std::vector<char> music3 = SoundTest::encodeTone({.seconds = 2.5, .frequency = 400.0, .channels = 2});
    Files() {
        for (int id = 0; id < SoundPlayer::SOUND_NUMBER; ++id) {
            const bool isLong = id == Se::MENU_MOVE || id == Se::SUPER_SCROLL;
            // Each effect id gets an entry, so an effect fails to load only in the test that
            // replaces the loader.
            byName[SoundPlayer::soundFileName(id)] = id == Se::GRAB ? grab : isLong ? longMove : blip;
        }
        byName[SoundPlayer::musicFileName(2)] = music;
        byName[SoundPlayer::musicFileName(3)] = music3;
    }
};

// Null outside the suite's run, in which case loadFromTable() reports a missing file instead of
// dereferencing it.
Files* gFiles = nullptr;
// Emptied in SetUp(), so a test sees its own calls only. Compare it after finishPending(), when
// the queue has been worked off.
std::vector<std::string> gTrace;

// Hands out a fresh copy of the stored bytes, so the table stays as it was for the next load of
// the same name. For an unknown name it returns false and leaves bytes and size untouched.
bool loadFromTable(std::string_view name, Dix::sp<char>& bytes, std::size_t& size) {
    if (!gFiles) {
        return false;
    }
    auto it = gFiles->byName.find(std::string(name));
    if (it == gFiles->byName.end()) {
        return false;
    }
    size = it->second.size();
    bytes = Dix::sp<char>(new char[size], true);
    std::memcpy(bytes.get(), it->second.data(), size);
    return true;
}

class SoundPlayerTest : public testing::Test {
protected:
    // Runs once before the first test, so the tones are encoded a single time and not again for
    // each test.
    static void SetUpTestSuite() { gFiles = new Files(); }
    static void TearDownTestSuite() {
        delete gFiles;
        gFiles = nullptr;
    }
    // The loader has to be in place before a test builds its player: the last test expects an
    // effect's decoder to be open right after construction.
    void SetUp() override {
        Dix::OggVorbisMemory::setFileLoader(&loadFromTable);
        SoundPlayer::setTraceSink([](std::string_view line) { gTrace.emplace_back(line); });
        gTrace.clear();
    }
    // Each player is local to a test body, so it is already destroyed when the hooks are cleared
    // here.
    void TearDown() override {
        Dix::OggVorbisMemory::setFileLoader(nullptr);
        SoundPlayer::setTraceSink(nullptr);
    }

    // The calls take effect on the player's own thread: the clock moves on once they have.
    void advance(SoundPlayer& sound, int milliseconds) {
        // Without this the clock could run before the queued call has started its voice, and the
        // position reached after a given time would differ from run to run.
        sound.finishPending();
        clock.advance(milliseconds);
    }

    // Has to stay above clock, which is built from it: members are initialised in the order of
    // their declaration.
    VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Mixer::create(44100, 2, 1024);
    SoundTest::ManualClock clock{mixer};
};

TEST_F(SoundPlayerTest, FileNamesAndCredits) {
    EXPECT_EQ(SoundPlayer::soundFileName(Se::TITLE_VOICE), "data/sound/se/voice/title.ogg");
    EXPECT_EQ(SoundPlayer::soundFileName(Se::SUPER_SCROLL), "data/sound/se/superscroll.ogg");
    EXPECT_EQ(SoundPlayer::soundFileName(Se::VOICE_CHAIN_BAYOEEEN), "data/sound/se/voice/rensa_bayoeeen.ogg");
    EXPECT_EQ(SoundPlayer::soundFileName(Se::VOICE_TUTORIAL), "data/sound/se/voice/tutorial.ogg");
    EXPECT_STREQ(SoundPlayer::musicFileName(Bgm::STORY_MENU), "data/sound/bgm/select1.ogg");
    EXPECT_STREQ(SoundPlayer::musicFileName(12), "data/sound/bgm/m13.ogg");

    SoundPlayer sound(mixer);
    EXPECT_EQ(sound.credit(0), "");
    EXPECT_EQ(sound.credit(1), "");
    // The credits are held as CP932 bytes, so the labels are converted before they are compared.
    const std::string title = VuroZiv::Moji::toCp932("タイトル：");
    const std::string arranger = VuroZiv::Moji::toCp932("\nアレンジ：");
    for (int i = 2; i < SoundPlayer::MUSIC_NUMBER; ++i) {
        const std::string& text = sound.credit(i);
        // With position 0, rfind() can match only at the very start, so this asks whether the text
        // begins with the title label.
        EXPECT_EQ(text.rfind(title, 0), 0u) << i;
        const auto second = text.find(arranger);
        // Stops the test here, because the checks below calculate with second and npos would make
        // them meaningless.
        ASSERT_NE(second, std::string::npos) << i;
        EXPECT_GT(second, title.size()) << i;                                     // a title
        EXPECT_GT(text.size(), second + arranger.size()) << i;                    // an arranger
        EXPECT_EQ(text.find('\n', second + 1), std::string::npos) << i;           // two lines
        EXPECT_EQ(VuroZiv::Moji::toUtf8(text).find('?'), std::string::npos) << i; // all of it converts
    }
}

TEST_F(SoundPlayerTest, TheEighthGeneralEffectCutsOffTheFirst) {
    SoundPlayer sound(mixer);
    // Seven effects 20 ms apart: when the loop ends the first is 140 ms into its 300 ms, so none
    // has ended by itself and every general voice is taken.
    const int ids[] = {1, 2, 4, 5, 6, 7, 8};
    for (int id : ids) {
        sound.playSe(id);
        advance(sound, 20);
    }
    for (int i = 0; i < SoundPlayer::GENERAL_VOICES; ++i) {
        EXPECT_EQ(sound.generalVoice(i).state(), StreamPlayer::STATE_PLAYING) << i;
    }
    // Voices are handed out in turn, so the eighth start lands on voice 0 although it is still
    // sounding. The clock stays put until the checks are done, which is why the position can be
    // exactly 0.
    sound.playSe(Se::GRAB);
    sound.finishPending();
    const StreamPlayer& first = sound.generalVoice(0);
    EXPECT_EQ(first.state(), StreamPlayer::STATE_PLAYING);
    EXPECT_EQ(first.buffer().rate(), 22050); // now playing sound 9, from its start
    EXPECT_EQ(first.buffer().currentPosition(), 0);
    EXPECT_EQ(sound.generalVoice(1).state(), StreamPlayer::STATE_PLAYING);
    EXPECT_GT(sound.generalVoice(1).buffer().currentPosition(), 0);

    // Far beyond the 300 ms of each tone started, so all the voices end by themselves.
    clock.advance(1500);
    for (int i = 0; i < SoundPlayer::GENERAL_VOICES; ++i) {
        EXPECT_EQ(sound.generalVoice(i).state(), StreamPlayer::STATE_STOPPED) << i;
    }
}

TEST_F(SoundPlayerTest, ThirteenMenuMovesReuseTheFirstVoiceWithoutRestartingIt) {
    SoundPlayer sound(mixer);
    // The pool is prepared when its sound first plays, not at creation.
    EXPECT_FALSE(sound.menuMoveVoice(0).isReady());
    sound.playSe(Se::MENU_MOVE);
    advance(sound, 20);
    for (int i = 1; i < SoundPlayer::MENU_MOVE_VOICES; ++i) {
        EXPECT_EQ(sound.menuMoveVoice(i).state(), StreamPlayer::STATE_STOPPED) << i;
    }
    for (int i = 1; i < 12; ++i) {
        sound.playSe(Se::MENU_MOVE);
        advance(sound, 20);
    }
    const int before = sound.menuMoveVoice(0).buffer().currentPosition();
    // Voice 0 has sounded for 12 steps of 20 ms, which is 240 ms. At 441 frames per 10 ms that
    // makes 10584 frames, and with one 16-bit channel, 2 bytes a frame, the position is 21168.
    EXPECT_EQ(before, 240 * 441 / 10 * 2);
    sound.playSe(Se::MENU_MOVE); // the 13th: voice 0 again, still sounding
    sound.finishPending();
    // A general voice is cut off and starts again from 0; a voice of this pool that is still
    // sounding carries on from where it was.
    EXPECT_EQ(sound.menuMoveVoice(0).buffer().currentPosition(), before);
    clock.advance(20);
    EXPECT_GT(sound.menuMoveVoice(0).buffer().currentPosition(), before);

    clock.advance(2000);         // every voice has ended and waits at its start
    // The 13th call moved the turn on as well, although it restarted nothing, so voice 1 is next
    // and not voice 0.
    sound.playSe(Se::MENU_MOVE); // voice 1
    sound.finishPending();
    EXPECT_EQ(sound.menuMoveVoice(1).state(), StreamPlayer::STATE_PLAYING);
    EXPECT_EQ(sound.menuMoveVoice(1).buffer().currentPosition(), 0);
    EXPECT_EQ(sound.menuMoveVoice(0).state(), StreamPlayer::STATE_STOPPED);

    sound.playSe(Se::SUPER_SCROLL);
    sound.finishPending();
    EXPECT_EQ(sound.fastScrollVoice(0).state(), StreamPlayer::STATE_PLAYING);
    sound.stopSe(); // leaves both dedicated pools alone
    sound.finishPending();
    EXPECT_EQ(sound.fastScrollVoice(0).state(), StreamPlayer::STATE_PLAYING);
    EXPECT_EQ(sound.menuMoveVoice(1).state(), StreamPlayer::STATE_PLAYING);
}

TEST_F(SoundPlayerTest, MusicRestartsLoopsAndChangesVolume) {
    // Decoded apart from the player, as the samples that the recording has to match exactly.
    const std::vector<std::int16_t> reference = SoundTest::decodeAll(gFiles->music);
    const std::vector<std::int16_t> reference3 = SoundTest::decodeAll(gFiles->music3);
    SoundPlayer sound(mixer);
    sound.playBgm(2);
    advance(sound, 700);
    // The track is 700 ms in by now. If it merely went on, the recording would match the reference
    // from 0.7 seconds and not from its first sample.
    sound.playBgm(2); // the same track again: from the start
    sound.finishPending();
    // Taken after the restart and before the clock moves, so it marks the first sample of the new
    // run.
    std::size_t at = clock.recorded().size();
    clock.advance(6000); // past two loop points
    EXPECT_EQ(sound.musicVoice().state(), StreamPlayer::STATE_PLAYING);
    // A reference, so it also sees what later advances record; the check of track 3 below depends
    // on that.
    const auto& heard = clock.recorded();
    // The index wraps at the end of the track, so a gap or a doubled sample at a loop point would
    // shift all that follows and fail. Left and right samples alternate, hence the halved number
    // in the message: it is the frame.
    for (std::size_t i = at; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], reference[(i - at) % reference.size()]) << (i - at) / 2;
    }

    sound.setBgmVolume(-1000);
    sound.finishPending();
    EXPECT_EQ(sound.musicVoice().buffer().volume(), -1000);
    sound.stopBgm();
    sound.finishPending();
    EXPECT_EQ(sound.musicVoice().state(), StreamPlayer::STATE_STOPPED);
    sound.playBgm(3);
    sound.finishPending();
    at = clock.recorded().size();
    clock.advance(300);
    // This form of std::equal() does not know where the second range ends. The 300 ms recorded
    // stay well inside the 2.5 seconds of the reference.
    EXPECT_TRUE(std::equal(heard.begin() + at, heard.end(), reference3.begin()));

    sound.playBgm(5); // no such file: silence, the old track is gone
    sound.finishPending();
    EXPECT_FALSE(sound.musicVoice().isReady());
    // The repeated track and the one without a file leave a line as well.
    const std::vector<std::string> expected = {"bgm 2", "bgm 2", "volume -1000", "bgmstop", "bgm 3", "bgm 5"};
    EXPECT_EQ(gTrace, expected);
}

TEST_F(SoundPlayerTest, CallsReturnBeforeTheirFilesAreReadAndTakeEffectInOrder) {
    // A file service that answers only once the test lets it.
    static std::atomic<bool> answering;
    // Static storage lets the loader below use the flag without capturing it. It keeps its value
    // between runs of the test, so it has to be reset.
    answering = false;
    Dix::OggVorbisMemory::setFileLoader([](std::string_view name, Dix::sp<char>& bytes, std::size_t& size) {
        while (!answering.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return loadFromTable(name, bytes, size);
    });
    const std::vector<std::int16_t> reference3 = SoundTest::decodeAll(gFiles->music3);
    SoundPlayer sound(mixer);
    // If playBgm() waited for its file, the test would hang here, because the loader is released
    // only further down.
    sound.playBgm(2);
    sound.stopBgm();
    sound.playBgm(3);
    // Follows the calls made so far and not the voice: the last one was a playBgm(), so it is true
    // before anything has loaded.
    EXPECT_TRUE(sound.isBgmPlaying());
    EXPECT_FALSE(sound.musicVoice().isReady()); // still waiting for the first file

    answering = true;
    sound.finishPending();
    const std::size_t at = clock.recorded().size();
    clock.advance(300);
    // The last track asked for is the one heard, from its start.
    const auto& heard = clock.recorded();
    // std::equal() is true for an empty range, so the recording must be known to have grown first.
    ASSERT_GT(heard.size(), at);
    EXPECT_TRUE(std::equal(heard.begin() + at, heard.end(), reference3.begin()));
    EXPECT_EQ(gTrace, (std::vector<std::string>{"bgm 2", "bgmstop", "bgm 3"}));
}

TEST_F(SoundPlayerTest, ThePlayersLevelsScaleMusicAndEffects) {
    struct Level {
        int percent;
        int hundredths;
    };
    // The values follow 2000 * log10(percent / 100), rounded: 50 gives -602 and 10 gives -2000.
    // Outside the range they are clamped: 0 and below give -10000, above 100 gives 0.
    for (const Level& l : {Level{100, 0}, Level{50, -602}, Level{10, -2000}, Level{1, -4000},
                           Level{0, -10000}, Level{-5, -10000}, Level{120, 0}}) {
        EXPECT_EQ(SoundPlayer::percentToHundredthsOfDecibel(l.percent), l.hundredths) << l.percent;
    }

    SoundPlayer sound(mixer);
    sound.playSe(Se::MENU_MOVE);
    sound.playBgm(2);
    // The first level is for the music and the second for the effects. Both sounds were queued
    // before it, so it has to reach voices that are already prepared.
    sound.setLevels(50, 10);
    sound.finishPending();
    EXPECT_EQ(sound.musicVoice().buffer().volume(), -602);
    EXPECT_EQ(sound.menuMoveVoice(0).buffer().volume(), -2000);
    sound.playSe(Se::SUPER_SCROLL); // a pool prepared afterwards starts at the level
    sound.finishPending();
    EXPECT_EQ(sound.fastScrollVoice(11).buffer().volume(), -2000);
    sound.playSe(Se::DECIDE); // a voice started afterwards follows too
    sound.finishPending();
    EXPECT_EQ(sound.generalVoice(0).buffer().volume(), -2000);
    // The pause's quieter music is on top of the player's level, and back to it after.
    sound.setBgmVolume(-1000);
    sound.finishPending();
    // Hundredths of a decibel are added: -602 - 1000 = -1602.
    EXPECT_EQ(sound.musicVoice().buffer().volume(), -1602);
    sound.setBgmVolume(0);
    sound.finishPending();
    EXPECT_EQ(sound.musicVoice().buffer().volume(), -602);
    sound.setBgmVolume(-1000);
    sound.playBgm(3); // a new track starts at the player's level
    sound.finishPending();
    EXPECT_EQ(sound.musicVoice().buffer().volume(), -602);
    // Raising the effects to 100 also has to reach general voice 0, which was started at -2000.
    sound.setLevels(0, 100);
    sound.finishPending();
    EXPECT_EQ(sound.musicVoice().buffer().volume(), -10000);
    EXPECT_EQ(sound.generalVoice(0).buffer().volume(), 0);
}

TEST_F(SoundPlayerTest, StopSeStopsTheGeneralVoices) {
    SoundPlayer sound(mixer);
    sound.playSe(Se::DECIDE);
    sound.playSe(Se::GRAB);
    sound.stopSe();
    sound.finishPending();
    EXPECT_EQ(sound.generalVoice(0).state(), StreamPlayer::STATE_STOPPED);
    EXPECT_EQ(sound.generalVoice(1).state(), StreamPlayer::STATE_STOPPED);
    // All three calls were carried out before the clock moved, so neither effect reaches the
    // output and the recording must be zero throughout.
    clock.advance(200);
    const auto& heard = clock.recorded();
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](auto s) { return s == 0; }));
    EXPECT_EQ(gTrace, (std::vector<std::string>{"se 1", "se 9", "sestop"}));
}

// Silence is reached in two ways: first with an empty mixer and working files, then with a real
// mixer and a loader that fails. In both, the calls must go through and no voice becomes ready.
TEST_F(SoundPlayerTest, WithoutDeviceOrFilesEverythingIsSilent) {
    for (bool withDevice : {false, true}) {
        SCOPED_TRACE(withDevice);
        if (withDevice) {
            Dix::OggVorbisMemory::setFileLoader(
                [](std::string_view, Dix::sp<char>&, std::size_t&) { return false; });
        }
        SoundPlayer sound(withDevice ? mixer : VuroZiv::Sound::Mixer());
        // Opening a decoder needs the file but no device, so it succeeds in the first pass and
        // fails in the second.
        EXPECT_EQ(sound.effectDecoder(1)->isOpened(), !withDevice);
        for (int id : {0, 3, 13, 14, 44}) {
            sound.playSe(id);
        }
        sound.playBgm(2);
        sound.setBgmVolume(-1000);
        sound.stopBgm();
        sound.stopSe();
        sound.finishPending();
        EXPECT_FALSE(sound.musicVoice().isReady());
        EXPECT_FALSE(sound.generalVoice(0).isReady());
        EXPECT_FALSE(sound.menuMoveVoice(0).isReady());
        clock.advance(100);
    }
    const auto& heard = clock.recorded();
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](auto s) { return s == 0; }));
}

} // namespace
