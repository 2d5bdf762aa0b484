// The screens of one game, frame by frame, on services of the test's own: keys set per frame, sounds and
// music logged, pictures logged instead of drawn, the save file in a folder of the test.
#include "tests/GAME/GameTestSupport.h"

#include "Sequence/Game/Clear.h"
#include "Sequence/Game/Parent.h"
#include "Sequence/Game/Pause.h"
#include "Sequence/Game/Play.h"
#include "Sequence/Game/Ready.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/TimeUp.h"
#include "Sequence/Game/View.h"
#include "Sequence/Game/ViewDic.h"
#include "Sequence/SaveData.h"
#include "Sequence/Stage/StageList.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace GameTest;
using namespace Sequence::Game;
using K = KeySnapshot;

namespace {

constexpr int STAGE = 101;

// A top-level screen the game leaves to, named after what made it.
class Elsewhere : public Sequence::Child {
public:
    explicit Elsewhere(std::string what) : mWhat(std::move(what)) {}
    using Sequence::Child::update;
    Base* update(Sequence::Parent*) override { return this; }
    const char* name() const override { return mWhat.c_str(); }

private:
    std::string mWhat;
};

class LoggedView : public View {
public:
    explicit LoggedView(std::vector<std::string>& log) : mLog(log) {}
    void drawReady(const State&, int music) override { mLog.push_back("ready " + std::to_string(music)); }
    void drawPlay(const State&) override { mLog.push_back("play"); }
    void drawPause(const State&, int best) override { mLog.push_back("pause " + std::to_string(best)); }
    void drawTimeUp(const State&) override { mLog.push_back("timeup"); }
    void drawClear(const State&) override { mLog.push_back("clear"); }
    void drawViewDic(const State&) override { mLog.push_back("dic"); }

private:
    std::vector<std::string>& mLog;
};

class TestServices : public Services, public SoundSink {
public:
    TestServices()
        : folder(std::filesystem::temp_directory_path() /
                 ("vz-game-seq-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          save((std::filesystem::remove_all(folder), std::filesystem::create_directories(folder),
                folder.string() + "/")) {
        dictionary = wordsOf({"あい", "いう"});
        // One row: a square to fill with あ next to い; filling it clears the stage.
        makeBoard = [this](State& state) {
            fillBoard(state, {"_い"}, 2);
            state.mHands[0].moji = mojiOf("あ");
            state.mHands[1].moji = mojiOf("う");
            state.mClearType.type = clearType;
            state.mClearType.object[0] = sj("うい");
            state.mTimeLimit = timeLimit;
        };
    }
    ~TestServices() override { std::filesystem::remove_all(folder); }

    // Services
    const KeySnapshot& keys() override { return frameKeys; }
    SoundSink& effects() override { return *this; }
    void playSe(int id) override { sounds.push_back("se " + std::to_string(id)); }
    void playBgm(int index) override {
        sounds.push_back("bgm " + std::to_string(index));
        bgm = true;
    }
    void stopBgm() override {
        sounds.push_back("bgmstop");
        bgm = false;
    }
    void stopSe() override { sounds.push_back("sestop"); }
    void setBgmVolume(int v) override { sounds.push_back("volume " + std::to_string(v)); }
    bool isBgmPlaying() const override { return bgm; }
    const Sequence::StageList& stageList() override { return stages; }
    Sequence::SaveData& saveData() override { return save; }
    std::unique_ptr<State> makeState(int stageNumber) override {
        auto state = std::make_unique<State>(stageNumber, dictionary.get(), this, State::NoStage{});
        makeBoard(*state);
        ++statesMade;
        return state;
    }
    std::unique_ptr<View> makeView(const State&) override { return std::make_unique<LoggedView>(draws); }
    Sequence::Child* makeMode(int mode) override { return new Elsewhere("mode " + std::to_string(mode)); }
    Sequence::Child* makeTitle(int cursor) override {
        return new Elsewhere("title " + std::to_string(cursor));
    }

    std::filesystem::path folder;
    Sequence::SaveData save;
    std::unique_ptr<Dictionary> dictionary;
    std::function<void(State&)> makeBoard;
    int timeLimit = -1;
    int clearType = ClearType::FILL_BOARD;
    Sequence::StageList stages;
    Keys frameKeys;
    bool bgm = false;
    int statesMade = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> draws;
};

class GameSequence : public ::testing::Test {
protected:
    // One frame with the given keys went down (and held).
    Sequence::Base* frame(std::initializer_list<int> pressed = {}) {
        services.frameKeys = Keys(pressed);
        Sequence::Base* next = game->step();
        if (next != game.get()) {
            left.reset(dynamic_cast<Sequence::Child*>(next));
        }
        return next;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    std::string screen() { return game->child()->name(); }
    State& state() { return game->state(); }
    std::vector<std::string> takeSounds() { return std::exchange(services.sounds, {}); }
    // Through the ready count into play.
    void startPlaying() {
        frames(121);
        ASSERT_EQ(screen(), "Sequence::Game::Play");
        takeSounds();
    }
    // Grabs the first piece and drops it on (0, 0): the word あい is found and starts showing.
    void placeWord() {
        frame({'z'});
        frame({'z'});
        ASSERT_EQ(state().mFoundQueue.size(), 1u);
    }

    TestServices services;
    std::unique_ptr<Parent> game = std::make_unique<Parent>(1, STAGE, services);
    std::unique_ptr<Sequence::Child> left; // the top-level screen the game left to
};

TEST_F(GameSequence, ReadyShows121FramesWithTheVoiceAtCountFive) {
    for (int count = 0; count <= 120; ++count) {
        ASSERT_EQ(screen(), "Sequence::Game::Ready") << count;
        EXPECT_EQ(frame(), game.get());
        const std::vector<std::string> sounds = takeSounds();
        if (count == 0) {
            // The stage and its music start in the first frame.
            ASSERT_TRUE(game->hasState());
            EXPECT_EQ(sounds, std::vector<std::string>{"bgm " + std::to_string(game->music())});
        } else if (count == 5) {
            EXPECT_EQ(sounds, std::vector<std::string>{"se 23"});
        } else {
            EXPECT_TRUE(sounds.empty()) << count;
        }
    }
    EXPECT_EQ(screen(), "Sequence::Game::Play");
    EXPECT_EQ(state().mScreenFrame, 120);
    EXPECT_EQ(services.draws.size(), 121u);
    EXPECT_EQ(services.draws.back(), "ready " + std::to_string(game->music()));
    // The first play frame takes input.
    frame({'z'});
    EXPECT_NE(state().mHolder.held, 0);
}

TEST_F(GameSequence, StageMusicComesFromTheListOrTheStageNumber) {
    EXPECT_EQ(Parent::chooseMusic(7, STAGE), 7);
    const int drawn = Parent::chooseMusic(0, STAGE);
    EXPECT_EQ(Parent::chooseMusic(0, STAGE), drawn); // the same every time
    EXPECT_GE(drawn, 3);
    EXPECT_LE(drawn, 11);

    Sequence::StageEntry entry;
    entry.number = std::to_string(STAGE);
    entry.music = 1; // a menu track: no stage music starts
    services.stages.add(entry);
    frame();
    EXPECT_EQ(game->music(), -1);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(services.draws.back(), "ready -1");

    services.stages.entries().begin()->second.music = 13;
    Parent other(1, STAGE, services);
    other.step();
    EXPECT_EQ(other.music(), 12);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"bgm 12"});
}

TEST_F(GameSequence, PauseInTheFrameAfterTheLastWordGoesToTheClear) {
    startPlaying();
    placeWord();
    while (!state().mFoundQueue.empty()) {
        frame();
    }
    ASSERT_EQ(screen(), "Sequence::Game::Play");
    takeSounds();
    frame({'p'});
    EXPECT_EQ(screen(), "Sequence::Game::Clear");
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"bgmstop", "se 16", "se 40"}));
}

TEST_F(GameSequence, ClockStandsStillWhileWordsShowAndOutsidePlay) {
    services.timeLimit = 50;
    services.clearType = ClearType::ONE_WORD; // a word never found: the stage stays open
    startPlaying();
    frames(59 + 60 * 2); // three counted seconds
    EXPECT_EQ(state().mTimeLimit, 47);
    placeWord();
    const int time = state().mTimeLimit;
    const unsigned idle = state().mIdleFrames;
    // While the word shows.
    for (int i = 0; i < 58; ++i) {
        frame();
        ASSERT_EQ(state().mTimeLimit, time);
        ASSERT_EQ(state().mIdleFrames, idle);
    }
    // Pause and the dictionary view: many frames, no tick.
    auto expectStill = [this](int frames) {
        const int t = state().mTimeLimit;
        const unsigned n = state().mIdleFrames;
        this->frames(frames);
        EXPECT_EQ(state().mTimeLimit, t);
        EXPECT_EQ(state().mIdleFrames, n);
    };
    frame({'p'}); // a play frame: the word finishes showing
    ASSERT_EQ(screen(), "Sequence::Game::Pause");
    expectStill(200);
    frame({'x'});
    ASSERT_EQ(screen(), "Sequence::Game::Play");
    frame({'d'});
    ASSERT_EQ(screen(), "Sequence::Game::ViewDic");
    expectStill(200);
    const unsigned before = state().mIdleFrames;
    frame({'x'});
    ASSERT_EQ(screen(), "Sequence::Game::Play");
    EXPECT_EQ(state().mIdleFrames, before); // leaving the dictionary does not run the clock
}

TEST_F(GameSequence, ShownScoreStepsOncePerPlayingFrameOnly) {
    startPlaying();
    state().mScore = 100;
    state().mDisplayedScore = 40;
    state().mScoreStep = 7;
    frame();
    EXPECT_EQ(state().mDisplayedScore, 47);
    frame({'p'}); // the frame that pauses still plays
    ASSERT_EQ(screen(), "Sequence::Game::Pause");
    EXPECT_EQ(state().mDisplayedScore, 54);
    frames(5);
    EXPECT_EQ(state().mDisplayedScore, 54);
}

TEST_F(GameSequence, PauseTurnsTheMusicDownAndBack) {
    startPlaying();
    services.draws.clear();
    frame({' '});
    EXPECT_EQ(screen(), "Sequence::Game::Pause");
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 1", "volume -1000"}));
    frame({K::KEY_UP}); // already at the top: no sound
    frame({K::KEY_DOWN});
    EXPECT_EQ(state().mMenuIndex, 1);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"se 3"});
    frame({'x'}); // resumes like the first item
    EXPECT_EQ(screen(), "Sequence::Game::Play");
    EXPECT_EQ(state().mMenuIndex, 0);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 2", "volume 0"}));
    // The play frame that opened the pause still drew the play picture.
    EXPECT_EQ(services.draws, (std::vector<std::string>{"play", "pause 0", "pause 0", "pause 0"}));

    // Without music playing the volume is left alone.
    services.bgm = false;
    frame({'p'});
    frame({'z'});
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 1", "se 2"}));
}

TEST_F(GameSequence, PauseMenuRetriesLeavesOrGoesToTheTitle) {
    startPlaying();
    frame({'p'});
    frame({K::KEY_DOWN});
    frame({'z'});
    EXPECT_EQ(screen(), "Sequence::Game::Ready");
    takeSounds();
    frame();
    EXPECT_EQ(services.statesMade, 2); // a new state, and the music from its start
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"bgm " + std::to_string(game->music())});

    struct Case {
        int downs;
        const char* screen;
    };
    for (const Case& c : {Case{2, "mode 1"}, Case{3, "title 0"}}) {
        game = std::make_unique<Parent>(1, STAGE, services);
        startPlaying();
        frame({'p'});
        for (int i = 0; i < c.downs; ++i) {
            frame({K::KEY_DOWN});
        }
        takeSounds();
        Sequence::Base* next = frame({K::KEY_RETURN});
        ASSERT_NE(next, game.get());
        EXPECT_STREQ(next->name(), c.screen);
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 1", "bgmstop"}));
        game.reset(); // the root deletes the game with its pause: the stopped music keeps its volume
        EXPECT_TRUE(takeSounds().empty());
    }
}

TEST_F(GameSequence, NewBestVoiceComes299FramesAfterTheClearUnlessLeftFirst) {
    startPlaying();
    placeWord();
    while (screen() != "Sequence::Game::Clear") {
        frame();
    }
    EXPECT_TRUE(dynamic_cast<Clear*>(game->child())->isNewBest());
    EXPECT_EQ(services.save.getScore(STAGE), state().mScore);
    EXPECT_TRUE(std::filesystem::exists(services.save.path()));
    takeSounds();
    frames(298);
    EXPECT_TRUE(takeSounds().empty());
    frame();
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"se 19"});
    frames(100);
    EXPECT_TRUE(takeSounds().empty());

    // Leaving before: no voice, the effects stopped, back to the mode.
    game = std::make_unique<Parent>(1, STAGE, services);
    services.save.setScore(STAGE, 0);
    std::filesystem::remove(services.save.path());
    startPlaying();
    placeWord();
    while (screen() != "Sequence::Game::Clear") {
        frame();
    }
    EXPECT_FALSE(dynamic_cast<Clear*>(game->child())->isNewBest()); // the same score again
    EXPECT_TRUE(std::filesystem::exists(services.save.path()));     // written all the same
    frame({K::KEY_RIGHT});
    takeSounds();
    Sequence::Base* next = frame({'z'});
    EXPECT_STREQ(next->name(), "mode 1");
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 1", "sestop"}));
}

TEST_F(GameSequence, DictionaryFromTheClearAndBackIsSilent) {
    startPlaying();
    placeWord();
    while (screen() != "Sequence::Game::Clear") {
        frame();
    }
    takeSounds();
    frame({'z'});
    EXPECT_EQ(screen(), "Sequence::Game::ViewDic");
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"se 1"}); // the music stopped with the clear
    EXPECT_EQ(state().mFoundEntries.size(), 1u);
    frame({K::KEY_DOWN}); // one entry: nowhere to go, no sound
    EXPECT_TRUE(takeSounds().empty());
    frame({'x'});
    EXPECT_EQ(screen(), "Sequence::Game::Clear");
    EXPECT_FALSE(dynamic_cast<Clear*>(game->child())->isNewBest());
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 2", "bgmstop"}));
    frames(400);
    EXPECT_TRUE(takeSounds().empty()); // no clear sounds and no new-best voice the second time
}

TEST_F(GameSequence, DictionaryFromPlayReturnsToPlayWithTheMusicBack) {
    startPlaying();
    frame({'d'});
    EXPECT_EQ(screen(), "Sequence::Game::ViewDic");
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"volume -1000"});
    frame({'x'});
    EXPECT_EQ(screen(), "Sequence::Game::Play");
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 2", "volume 0"}));
}

TEST_F(GameSequence, EscapeOnlyPausesInPlayAndStepsBackElsewhere) {
    startPlaying();
    frame({'z'}); // a piece in hand, which X would put back
    ASSERT_NE(state().mHolder.held, 0);
    frame({K::KEY_ESC});
    EXPECT_EQ(screen(), "Sequence::Game::Pause");
    EXPECT_NE(state().mHolder.held, 0);
    frame({K::KEY_DOWN});
    frame({K::KEY_ESC}); // as X: resumes whatever the cursor
    EXPECT_EQ(screen(), "Sequence::Game::Play");
    EXPECT_EQ(state().mMenuIndex, 0);
    frame({'d'});
    frame({K::KEY_ESC});
    EXPECT_EQ(screen(), "Sequence::Game::Play");
}

TEST_F(GameSequence, TimeUpMenuHasNoBackKey) {
    services.timeLimit = 1;
    startPlaying();
    while (screen() == "Sequence::Game::Play") {
        frame();
    }
    EXPECT_EQ(screen(), "Sequence::Game::TimeUp");
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 8", "bgmstop", "se 17", "se 18"}));
    frames(5);
    frame({'x'});
    frame({K::KEY_ESC});
    EXPECT_EQ(screen(), "Sequence::Game::TimeUp");
    EXPECT_TRUE(takeSounds().empty());
    frame({K::KEY_LEFT}); // at the first item: silent
    frame({K::KEY_RIGHT});
    frame({K::KEY_RIGHT});
    frame({K::KEY_RIGHT});
    EXPECT_EQ(state().mTimeUpIndex, 2);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se 3", "se 3"}));
    // The dictionary and back: the time-up screen again, silently.
    frame({K::KEY_LEFT});
    frame({K::KEY_LEFT});
    frame({'z'});
    EXPECT_EQ(screen(), "Sequence::Game::ViewDic");
    frame({'x'});
    EXPECT_EQ(screen(), "Sequence::Game::TimeUp");
    takeSounds();
    frame({K::KEY_RIGHT});
    frame({K::KEY_RIGHT});
    frame({'z'});
    EXPECT_EQ(screen(), "Sequence::Game::Ready"); // retry
}

} // namespace
