#include "tests/Sequence/MenuTestSupport.h"

#include "Sequence/Free/GridLayout.h"
#include "Sequence/Free/SelectMenu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Sequence::MenuKeys;
using Sequence::Free::SelectMenu;
using namespace ScreensTest;

namespace {

using Event = SelectMenu::Event;
using Exit = SelectMenu::Exit;

// A menu with the screen's frame order: the frame step, then (when active) the slide and the keys.
struct Driver {
    SelectMenu menu;
    std::vector<std::uint8_t> unlocked;
    SoundLog sound;

    Event frame(const MenuKeys& keys = NO_KEYS) {
        menu.advance();
        if (!menu.isActive()) {
            return Event::NONE;
        }
        return menu.update(keys, unlocked, sound);
    }
    // Runs idle frames until the keys are read at rest (fade-in and slides over).
    void settle() {
        for (int i = 0; i < 60; ++i) {
            frame();
        }
        sound.take();
    }
    // Opens the grid of the current series and lets it slide in.
    void openGrid() {
        EXPECT_EQ(frame(CONFIRM), Event::GRID_OPENED);
        settle();
    }
    void expectSelection(int stageIndex, int cursor, int scroll) const {
        EXPECT_EQ(menu.stageIndex(), stageIndex);
        EXPECT_EQ(menu.cursor(), cursor);
        EXPECT_EQ(menu.scroll(), scroll);
        EXPECT_EQ(menu.cursor(), menu.stageIndex() + 4 * menu.scroll());
    }
};

std::vector<std::uint8_t> allOpen(int n) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(n), 1);
}

TEST(SelectMenu, KeysWaitForTheFadeIn) {
    Driver d;
    d.unlocked = allOpen(3);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(d.frame(DOWN), Event::NONE) << "frame " << i + 1;
    }
    EXPECT_EQ(d.menu.series(), 0);
    EXPECT_TRUE(d.sound.ids.empty());
    EXPECT_EQ(d.frame(DOWN), Event::SERIES_CHANGED); // the fade reaches 0 in the 20th frame
    EXPECT_EQ(d.menu.series(), 1);
    EXPECT_EQ(d.sound.take(), std::vector<int>{3});
}

TEST(SelectMenu, SeriesWrapAroundAndResetTheSelection) {
    Driver d;
    d.unlocked = allOpen(8);
    d.settle();
    EXPECT_EQ(d.frame(UP), Event::SERIES_CHANGED);
    EXPECT_EQ(d.menu.series(), 8);
    EXPECT_EQ(d.frame(DOWN), Event::SERIES_CHANGED);
    EXPECT_EQ(d.menu.series(), 0);
    EXPECT_EQ(d.sound.take(), (std::vector<int>{3, 3}));

    // A selection made in a grid survives going back to the list, not a change of series.
    d.openGrid();
    d.frame(RIGHT);
    d.frame(DOWN);
    d.expectSelection(5, 5, 0);
    d.sound.take();
    EXPECT_EQ(d.frame(BACK), Event::GRID_CLOSED);
    EXPECT_EQ(d.sound.take(), (std::vector<int>{39, 2}));
    EXPECT_FALSE(d.menu.isStageMode());
    d.settle();
    EXPECT_EQ(d.menu.slide(), 20);
    d.expectSelection(5, 5, 0);
    d.frame(DOWN);
    d.expectSelection(0, 0, 0);
}

TEST(SelectMenu, ConfirmInTheListOpensTheGridWithItsVoice) {
    Driver d;
    d.unlocked = allOpen(2);
    d.settle();
    EXPECT_EQ(d.frame(CONFIRM), Event::GRID_OPENED);
    EXPECT_EQ(d.sound.take(), (std::vector<int>{41, 1}));
    EXPECT_TRUE(d.menu.isStageMode());
    EXPECT_EQ(d.menu.slide(), 19);
    // No keys while the grid slides in.
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(d.frame(RIGHT), Event::NONE);
    }
    EXPECT_EQ(d.menu.stageIndex(), 0);
    d.frame(RIGHT);
    EXPECT_EQ(d.menu.slide(), 0);
    EXPECT_EQ(d.menu.stageIndex(), 1);
}

TEST(SelectMenu, MovesInAGridOfSixStages) {
    Driver d;
    d.unlocked = allOpen(6);
    d.settle();
    d.openGrid();

    d.frame(LEFT); // on the first card
    d.frame(UP);   // in the first row
    d.expectSelection(0, 0, 0);
    EXPECT_TRUE(d.sound.take().empty());

    for (int i = 0; i < 3; ++i) {
        d.frame(RIGHT);
    }
    d.expectSelection(3, 3, 0);
    // Down from row 0, column 3 lands on the last card, column 1 of row 1.
    d.frame(DOWN);
    d.expectSelection(5, 5, 0);
    d.frame(DOWN);  // the last row
    d.frame(RIGHT); // the last card
    d.expectSelection(5, 5, 0);
    EXPECT_EQ(d.sound.take(), (std::vector<int>{3, 3, 3, 3}));

    // Left from column 0 goes to column 3 of the row above; Right from column 3 to column 0 of the next row.
    d.frame(LEFT);
    d.expectSelection(4, 4, 0);
    d.frame(LEFT);
    d.expectSelection(3, 3, 0);
    d.frame(RIGHT);
    d.expectSelection(4, 4, 0);
    EXPECT_EQ(d.sound.take(), (std::vector<int>{3, 3, 3}));
}

TEST(SelectMenu, TwentyFiveStagesScrollUnderTheCursor) {
    Driver d;
    d.unlocked = allOpen(25);
    d.settle();
    d.openGrid();
    struct Step {
        MenuKeys keys;
        int stageIndex, cursor, scroll;
        bool above, below;
    };
    const Step steps[] = {
        {DOWN, 4, 4, 0, false, true},    {DOWN, 8, 8, 0, false, true},   {DOWN, 12, 12, 0, false, true},
        {DOWN, 16, 16, 0, false, true},  {DOWN, 20, 16, -1, true, true}, {DOWN, 24, 16, -2, true, false},
        {DOWN, 24, 16, -2, true, false}, {UP, 20, 12, -2, true, false},  {UP, 16, 8, -2, true, false},
        {UP, 12, 4, -2, true, false},    {UP, 8, 0, -2, true, false},    {UP, 4, 0, -1, true, true},
        {UP, 0, 0, 0, false, true},      {RIGHT, 1, 1, 0, false, true},
    };
    int i = 0;
    for (const Step& s : steps) {
        d.frame(s.keys);
        SCOPED_TRACE(testing::Message() << "step " << i++);
        d.expectSelection(s.stageIndex, s.cursor, s.scroll);
        EXPECT_EQ(Sequence::Free::rowsHiddenAbove(d.menu.scroll()), s.above);
        EXPECT_EQ(Sequence::Free::rowsHiddenBelow(25, d.menu.scroll()), s.below);
    }
    // Right from column 3 of the view's last row scrolls too.
    Driver e;
    e.unlocked = allOpen(25);
    e.settle();
    e.openGrid();
    for (const MenuKeys& k : {DOWN, DOWN, DOWN, DOWN, RIGHT, RIGHT, RIGHT, RIGHT}) {
        e.frame(k);
    }
    e.expectSelection(20, 16, -1);
}

TEST(SelectMenu, LockedStagesAndEmptySeriesIgnoreConfirm) {
    Driver d;
    d.unlocked = {1, 0};
    d.settle();
    d.openGrid();
    d.frame(RIGHT);
    EXPECT_EQ(d.frame(CONFIRM), Event::NONE);
    EXPECT_EQ(d.menu.exit(), Exit::NONE);
    EXPECT_EQ(d.sound.take(), std::vector<int>{3}); // the move only: a locked card says nothing

    d.frame(LEFT);
    d.sound.take();
    EXPECT_EQ(d.frame(CONFIRM), Event::GAME_CHOSEN);
    EXPECT_EQ(d.sound.take(), std::vector<int>{1});
    // No keys while leaving; the game starts when the 20-frame fade-out is over.
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(d.frame(BACK), Event::NONE);
        EXPECT_EQ(d.menu.leaveNow(), Exit::NONE);
    }
    d.menu.advance();
    EXPECT_EQ(d.menu.leaveNow(), Exit::GAME);
    EXPECT_TRUE(d.sound.ids.empty());

    Driver empty;
    empty.settle();
    empty.openGrid();
    for (const MenuKeys& k : {DOWN, UP, RIGHT, LEFT, CONFIRM}) {
        EXPECT_EQ(empty.frame(k), Event::NONE);
    }
    EXPECT_EQ(empty.menu.exit(), Exit::NONE);
    EXPECT_TRUE(empty.sound.ids.empty());
}

TEST(SelectMenu, BackFromTheListLeavesForTheTitle) {
    Driver d;
    d.settle();
    d.frame(BACK);
    EXPECT_EQ(d.sound.take(), std::vector<int>{2});
    EXPECT_EQ(d.menu.fade(), -20);
    for (int i = 0; i < 19; ++i) {
        d.menu.advance();
        EXPECT_EQ(d.menu.leaveNow(), Exit::NONE);
    }
    d.menu.advance();
    EXPECT_EQ(d.menu.leaveNow(), Exit::TITLE);
}

TEST(SelectMenu, ResumeOpensTheGridOnTheStoredCard) {
    const int stored[4] = {2, 21, 9, -3};
    SelectMenu resumed(stored);
    EXPECT_TRUE(resumed.isStageMode());
    EXPECT_EQ(resumed.slide(), 0);
    EXPECT_EQ(resumed.fade(), 20);
    EXPECT_EQ(resumed.series(), 2);
    int back[4] = {};
    resumed.storeSelection(back);
    EXPECT_EQ(std::vector<int>(back, back + 4), std::vector<int>(stored, stored + 4));
}

} // namespace
