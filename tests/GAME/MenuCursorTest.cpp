/*
 * Steps a menu cursor and a scrolling list window through tables of inputs and compares the answer
 * and the position after each. Neither object owns the position: the cursor is handed to each step
 * by reference, and the window is tied to three integers of the caller, so a test restarts it by
 * setting them to zero. Cursor cases are independent of each other, while the window's steps build
 * on the ones before.
 */
#include "GAME/MenuCursor.h"
#include "GAME/ListWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = MenuCursor::Action;
using Ends = MenuCursor::Ends;
using Axis = MenuCursor::Axis;

// Keys that are not named stay false, so each of these is a frame with a single key.
const MenuKeys UP{.up = true};
const MenuKeys DOWN{.down = true};
const MenuKeys LEFT{.left = true};
const MenuKeys RIGHT{.right = true};

// Wrapping joins both ends: with four entries, up from 0 gives 3 and down from 3 gives 0. A
// stopping menu answers STAYED there, which differs from NONE, the answer when no key of its own
// was down.
TEST(MenuCursor, MovesStopsOrWrapsAtTheEnds) {
    struct Case {
        MenuCursor menu;
        int from;
        MenuKeys keys;
        Action action;
        int to;
    };
    const MenuCursor wrap4{4, Ends::WRAP, Axis::VERTICAL};
    const MenuCursor stop4{4, Ends::STOP, Axis::VERTICAL};
    const MenuCursor row3{3, Ends::STOP, Axis::HORIZONTAL};
    const std::vector<Case> cases = {
        {wrap4, 1, DOWN, Action::MOVED, 2},
        {wrap4, 0, UP, Action::MOVED, 3},
        {wrap4, 3, DOWN, Action::MOVED, 0},
        {stop4, 0, UP, Action::STAYED, 0},
        {stop4, 3, DOWN, Action::STAYED, 3},
        {stop4, 2, UP, Action::MOVED, 1},
        // A menu moves only along its own axis; the other keys leave it alone.
        {row3, 0, RIGHT, Action::MOVED, 1},
        {row3, 2, RIGHT, Action::STAYED, 2},
        {row3, 1, DOWN, Action::NONE, 1},
        {wrap4, 1, LEFT, Action::NONE, 1},
        // One key a frame: previous before next, a cursor key before back, back before confirm.
        {wrap4, 1, {.up = true, .down = true}, Action::MOVED, 0},
        {wrap4, 1, {.down = true, .back = true}, Action::MOVED, 2},
        {wrap4, 1, {.confirm = true, .back = true}, Action::BACK, 1},
        {wrap4, 1, {.confirm = true}, Action::CONFIRM, 1},
        {wrap4, 1, {.space = true}, Action::NONE, 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The step writes to the cursor it is given, so it gets a copy of the start value and the
        // table stays constant.
        int cursor = c.from;
        EXPECT_EQ(c.menu.step(cursor, c.keys), c.action) << "case " << i;
        EXPECT_EQ(cursor, c.to) << "case " << i;
    }
}

// Through ten items in a window of four rows; then the same list with the cursor held to its first three.
TEST(ListWindow, RowMovesThenTheWindowScrollsAndTheEndsStop) {
    struct Step {
        int d;
        bool moved;
        int index, row, scroll;
    };
    int index = 0, row = 0, scroll = 0;
    // The window moves these three variables directly. They keep row = index + scroll, with scroll
    // zero or negative: index 9 at scroll -6 is row 3, the last of four.
    const ListWindow window{index, row, scroll};
    // On the way back up from index 4 the row moves first and the scroll stays at -1; the window
    // scrolls only when the row is already at its edge.
    const std::vector<Step> free = {{-1, false, 0, 0, 0}, {1, true, 1, 1, 0},  {1, true, 2, 2, 0},
                                    {1, true, 3, 3, 0},   {1, true, 4, 3, -1}, {-1, true, 3, 2, -1},
                                    {1, true, 4, 3, -1},  {1, true, 5, 3, -2}, {1, true, 6, 3, -3},
                                    {1, true, 7, 3, -4},  {1, true, 8, 3, -5}, {1, true, 9, 3, -6},
                                    {1, false, 9, 3, -6}};
    for (std::size_t i = 0; i < free.size(); ++i) {
        EXPECT_EQ(window.step(free[i].d, 10, 4), free[i].moved) << "step " << i;
        EXPECT_EQ(index, free[i].index) << "step " << i;
        EXPECT_EQ(row, free[i].row) << "step " << i;
        EXPECT_EQ(scroll, free[i].scroll) << "step " << i;
    }

    index = row = scroll = 0;
    // The fourth argument limits the reachable items: with 3, the step past index 2 is refused
    // although the list has ten.
    const std::vector<Step> held = {
        {1, true, 1, 1, 0}, {1, true, 2, 2, 0}, {1, false, 2, 2, 0}, {-1, true, 1, 1, 0}};
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(window.step(held[i].d, 10, 4, 3), held[i].moved) << "held step " << i;
        EXPECT_EQ(index, held[i].index) << "held step " << i;
        EXPECT_EQ(row, held[i].row) << "held step " << i;
        EXPECT_EQ(scroll, held[i].scroll) << "held step " << i;
    }

    // In an empty list both directions are refused and no index may become negative.
    index = row = scroll = 0;
    EXPECT_FALSE(window.step(1, 0, 4));
    EXPECT_FALSE(window.step(-1, 0, 4));
    EXPECT_EQ(index + row + scroll, 0);
}

} // namespace
