/*
 * Feeds key snapshots, one per call and so one per frame, to the State's menu screens and checks
 * the position, the sound and the answer. A screen returns -1 while it stays open and the chosen
 * number once it is left. The State is built without a stage, since these screens need just the
 * found words or nothing at all.
 */
#include "GameTestSupport.h"

using namespace GameTest;
using K = KeySnapshot;

namespace {

// The position and sounds expected after one key; an empty sound list demands silence. Row and
// scroll matter to the dictionary list alone.
struct Step {
    int key;
    int index, row, scroll;
    std::vector<int> sounds;
};

// The dictionary list: eight rows of a longer list scroll; the ends of the list stop silently.
TEST(Menus, DictionaryListScrollsAndStopsAtItsEnds) {
    auto sound = std::make_unique<RecordingSound>();
    State state(1, nullptr, sound.get(), State::NoStage{});
    for (int i = 0; i < 10; ++i) {
        state.mFoundEntries.push_back({"w" + std::to_string(i), "k", "e", false});
    }
    std::vector<Step> steps;
    // Seven presses bring the row from 0 to 7, the last of the eight. From then on the scroll goes
    // down instead, and on the way up the row moves first.
    for (int i = 1; i <= 7; ++i) {
        steps.push_back({K::KEY_DOWN, i, i, 0, {3}});
    }
    steps.push_back({K::KEY_DOWN, 8, 7, -1, {3}});
    steps.push_back({K::KEY_DOWN, 9, 7, -2, {3}});
    steps.push_back({K::KEY_DOWN, 9, 7, -2, {}});
    steps.push_back({K::KEY_UP, 8, 6, -2, {3}});
    for (const Step& step : steps) {
        EXPECT_EQ(state.updateViewDic(Keys({step.key})), -1);
        EXPECT_EQ(state.mDicIndex, step.index);
        EXPECT_EQ(state.mDicRow, step.row);
        EXPECT_EQ(state.mDicScroll, step.scroll);
        EXPECT_EQ(sound->takeAll(), step.sounds);
    }
    EXPECT_EQ(state.updateViewDic(Keys({'x'})), 0);
    // Each call counts one frame, also the one that leaves the screen: 11 steps and the X make 12.
    EXPECT_EQ(state.mScreenFrame, static_cast<int>(steps.size()) + 1);

    // With no words found, the keys must neither move the position below zero nor sound.
    State empty(1, nullptr, sound.get(), State::NoStage{});
    for (int key : {K::KEY_UP, K::KEY_DOWN, K::KEY_DOWN}) {
        EXPECT_EQ(empty.updateViewDic(Keys({key})), -1);
    }
    EXPECT_EQ(empty.mDicIndex, 0);
    EXPECT_EQ(empty.mDicRow, 0);
    EXPECT_EQ(empty.mDicScroll, 0);
    EXPECT_TRUE(sound->takeAll().empty());
}

// Held cursor keys repeat in the list after 33 frames, every third frame.
TEST(Menus, DictionaryListRepeatsHeldKeys) {
    RecordingSound sound;
    State state(1, nullptr, &sound, State::NoStage{});
    for (int i = 0; i < 20; ++i) {
        state.mFoundEntries.push_back({"w", "k", "e", false});
    }
    state.updateViewDic(Keys({K::KEY_DOWN}));
    // These snapshots hold the key without a new press, so the steps beyond the first can come
    // from the key repeat alone.
    for (int i = 0; i < 36; ++i) {
        state.updateViewDic(Keys::held({K::KEY_DOWN}));
    }
    EXPECT_EQ(state.mDicIndex, 3); // the press, then frames 30 and 33 of holding
}

TEST(Menus, PauseMenuStopsAtItsEndsAndBackResumes) {
    RecordingSound sound;
    State state(1, nullptr, &sound, State::NoStage{});
    const std::vector<Step> steps = {
        {K::KEY_UP, 0, 0, 0, {}},    {K::KEY_DOWN, 1, 0, 0, {3}}, {K::KEY_DOWN, 2, 0, 0, {3}},
        {K::KEY_DOWN, 3, 0, 0, {3}}, {K::KEY_DOWN, 3, 0, 0, {}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(state.updatePause(Keys({step.key})), -1);
        EXPECT_EQ(state.mMenuIndex, step.index);
        EXPECT_EQ(sound.takeAll(), step.sounds);
    }
    // Confirming returns the index the cursor stood on and sets it back to 0, so the menu opens at
    // its first entry next time.
    EXPECT_EQ(state.updatePause(Keys({'z'})), 3);
    EXPECT_EQ(state.mMenuIndex, 0);
    // The cursor is put on another entry to show that X answers 0 whatever is selected.
    state.mMenuIndex = 2;
    EXPECT_EQ(state.updatePause(Keys({'x'})), 0);
    EXPECT_EQ(state.mMenuIndex, 0);
    // The clear and time-up menus go sideways and ignore X.
    EXPECT_EQ(state.updateClear(Keys({K::KEY_RIGHT})), -1);
    EXPECT_EQ(state.updateClear(Keys({K::KEY_RIGHT})), -1);
    EXPECT_EQ(state.updateClear(Keys({'x'})), -1);
    // The answer 1 after two steps right shows that the second one stopped at the end and did not
    // wrap to 0.
    EXPECT_EQ(state.updateClear(Keys({K::KEY_RETURN})), 1);
    EXPECT_EQ(state.updateTimeUp(Keys({K::KEY_DOWN})), -1);
    EXPECT_EQ(state.mTimeUpIndex, 0);
    // The three menus share one frame counter: 7 calls for the pause, 4 for the clear menu and 1
    // for time-up.
    EXPECT_EQ(state.mScreenFrame, 12);
}

} // namespace
