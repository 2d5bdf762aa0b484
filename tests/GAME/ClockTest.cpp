/*
 * Checks the countdown of the playing state by running it frame by frame with no keys held: how
 * long a second lasts, when the limit runs out, which warning sounds play and when the clock
 * pauses. The tests set mTimeLimit directly and then go through frame(), so the order of clock and
 * rules matches play.
 */
#include "GameTestSupport.h"

using namespace GameTest;

namespace {

const Keys none;

// One playing frame as the playing screen runs it: the clock first, then the rules.
bool frame(State& state) {
    // Asked before the update: a limit that reaches 0 in this update is reported by the next call.
    const bool up = state.isTimeUp();
    state.update(none);
    return up;
}

TEST(Clock, TheFirstSecondTakesSixtyIdleFramesAndEveryLaterOneFiftyNine) {
    State state(0, nullptr, nullptr, State::NoStage{});
    fillBoard(state, {"_"});
    state.mTimeLimit = 3;
    std::vector<int> ticks;
    int frames = 0;
    while (!frame(state)) {
        ++frames;
        // Notes the frame at which the limit first shows 2, then 1, then 0: 60, 60 + 59 = 119 and
        // 119 + 59 = 178. The call that reports the end is not counted, so frames also stops at
        // 178.
        if (ticks.size() < 3 && state.mTimeLimit == 2 - static_cast<int>(ticks.size())) {
            ticks.push_back(frames);
        }
        ASSERT_LT(frames, 1000);
    }
    EXPECT_EQ(ticks, (std::vector<int>{60, 119, 178}));
    EXPECT_EQ(frames, 178);
}

TEST(Clock, NoLimitNeverRunsOutAndZeroRunsOutAtOnce) {
    State state(0, nullptr, nullptr, State::NoStage{});
    fillBoard(state, {"_"});
    for (int i = 0; i < 500; ++i) {
        ASSERT_FALSE(frame(state));
    }
    EXPECT_EQ(state.mTimeLimit, -1);
    state.mTimeLimit = 0;
    EXPECT_TRUE(state.isTimeUp());
}

struct WarningCase {
    int seconds;
    std::vector<int> sounds;
};

TEST(Clock, WarningsOnTheThirdIdleFrameOfASecond) {
    const WarningCase cases[] = {
        {31, {}}, {30, {5, 22}}, {11, {}}, {10, {4}}, {9, {8}}, {1, {8}},
    };
    for (const WarningCase& c : cases) {
        RecordingSound sound;
        State state(0, nullptr, &sound, State::NoStage{});
        fillBoard(state, {"_"});
        state.mTimeLimit = c.seconds;
        frame(state);
        frame(state);
        EXPECT_TRUE(sound.played.empty()) << c.seconds;
        frame(state); // the third idle frame
        EXPECT_EQ(sound.takeAll(), c.sounds) << c.seconds;
        // 3 + 56 = 59 frames, one short of the 60 that the first second takes.
        for (int i = 0; i < 56; ++i) {
            frame(state);
        }
        EXPECT_TRUE(sound.played.empty()) << c.seconds;
        EXPECT_EQ(state.mTimeLimit, c.seconds) << "the second has not ended";
    }
}

TEST(Clock, StandsStillWhileWordsAreShownAndWarnsOnlyOnce) {
    const auto dictionary = wordsOf({"い"});
    RecordingSound sound;
    State state(0, dictionary.get(), &sound, State::NoStage{});
    fillBoard(state, {"__"}, 2);
    state.mHands[0].moji = mojiOf("い");
    state.mTimeLimit = 30;
    frame(state);
    frame(state); // idle frames 0 and 1
    ASSERT_TRUE(state.placeAt(0, mojiOf("い"), 0, 0));
    // Throws away what the placing itself played, so that the list below starts empty.
    sound.takeAll();
    for (int i = 0; i < 60; ++i) { // the word is shown; the idle counter stands at 2
        EXPECT_FALSE(frame(state));
        EXPECT_EQ(state.mIdleFrames, 2u);
    }
    std::vector<int> warnings;
    // The counter stands on the warning frame for 60 updates, yet each warning sound may appear
    // once. Other sounds are left out of the comparison.
    for (int id : sound.takeAll()) {
        if (id == 5 || id == 22) {
            warnings.push_back(id);
        }
    }
    EXPECT_EQ(warnings, (std::vector<int>{5, 22}));
    EXPECT_EQ(state.mTimeLimit, 30);
}

} // namespace
