/*
 * Checks the arithmetic behind the stage grid with plain values: thumbnail and character cells,
 * the place of a card for an index and a scroll, and which stages are open. unlockLevel turns the
 * scores of a save into a level, and isUnlocked compares such a level with the difficulty of a
 * stage.
 */
#include "Sequence/Free/GridLayout.h"
#include "Sequence/SaveData.h"
#include "Sequence/Stage/StageEntry.h"

#include <gtest/gtest.h>

using namespace Sequence::Free;
using Sequence::SaveData;
using Sequence::StageEntry;

namespace {

StageEntry entryOf(const char* number, const char* difficulty = "E", int chara = 0) {
    StageEntry e;
    e.number = number;
    e.difficulty = difficulty;
    e.chara = chara;
    return e;
}

TEST(GridLayout, ThumbnailCellByStageNumber) {
    struct Case {
        int number, x, y;
    };
    // The last digit picks a column 86 wide and the tens digit a row 76 high; the hundreds do not
    // matter. 123 gives 3 * 86 = 258 and 2 * 76 = 152.
    for (const Case& c : {Case{123, 258, 152}, Case{100, 0, 0}, Case{199, 774, 684}, Case{910, 0, 76}}) {
        int x = -1;
        int y = -1;
        thumbCell(c.number, x, y);
        EXPECT_EQ(x, c.x) << c.number;
        EXPECT_EQ(y, c.y) << c.number;
    }
}

TEST(GridLayout, CardsInViewWithAndWithoutScrolling) {
    struct Case {
        int index, scroll;
        bool inView;
        int column, row;
    };
    // The row is index / 4 + scroll, and rows -1 to 5 count as in view: 27 at -1 gives 6 - 1 = 5,
    // while 28 gives 6 and is out.
    const Case cases[] = {
        {0, 0, true, 0, 0},    {23, 0, true, 3, 5},
        {24, 0, false, 0, 0}, // the sixth row peeks under the footer
        {0, -1, true, 0, -1},  {4, -1, true, 0, 0},
        {27, -1, true, 3, 5}, // and the row above under the header
        {28, -1, false, 0, 0}, {3, -2, false, 0, 0},
        {4, -2, true, 0, -1},
    };
    for (const Case& c : cases) {
        const CardPlace p = cardPlace(c.index, c.scroll);
        EXPECT_EQ(p.inView, c.inView) << c.index << " at " << c.scroll;
        if (c.inView) {
            EXPECT_EQ(p.column, c.column) << c.index << " at " << c.scroll;
            EXPECT_EQ(p.row, c.row) << c.index << " at " << c.scroll;
        }
    }
    int x = 0;
    int y = 0;
    // Both cases fit x = 57 + 359 * slide + 93 * column and y = 95 + 83 * row: 57 + 359 + 279 =
    // 695, and 57 + 179 = 236.
    cardPosition({true, 3, 1}, 1.0, x, y);
    EXPECT_EQ(x, 695);
    EXPECT_EQ(y, 178);
    cardPosition({true, 0, -1}, 0.5, x, y); // half slid: 359 / 2 truncated
    EXPECT_EQ(x, 236);
    EXPECT_EQ(y, 12);
}

TEST(GridLayout, UnlockLevelFollowsTheStory) {
    struct Case {
        const char* name;
        std::vector<int> cleared;
        int level;
    };
    auto chapter = [](int c, int n) {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i) {
            v.push_back(1000 + 10 * c + i);
        }
        return v;
    };
    std::vector<int> whole;
    for (int c = 1; c <= 6; ++c) {
        const auto v = chapter(c, 8);
        whole.insert(whole.end(), v.begin(), v.end());
    }
    // Five clears in chapter 1, 3 or 5 are enough for levels 1, 2 and 3, even with the earlier
    // chapters untouched.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"four of chapter 1", chapter(1, 4), 0},
        {"five of chapter 1", chapter(1, 5), 1},
        {"five of chapter 3 alone", chapter(3, 5), 2},
        {"five of chapter 5 alone", chapter(5, 5), 3},
        {"the whole story", whole, 4},
    };
    for (const Case& c : cases) {
        // A fresh save per case, so that clears of one case cannot raise the level of the next.
        SaveData save(""); // no file: progress in memory only
        for (int stage : c.cleared) {
            save.setScore(stage, 100);
        }
        EXPECT_EQ(unlockLevel(save), c.level) << c.name;
    }
    // A score of 0 is no clear.
    SaveData zero("");
    for (int i = 1; i <= 5; ++i) {
        // The same five stages that give level 1 above, so only the score makes the difference.
        zero.setScore(1010 + i, 0);
    }
    EXPECT_EQ(unlockLevel(zero), 0);
}

TEST(GridLayout, StagesOpenUpToTheUnlockLevel) {
    EXPECT_TRUE(isUnlocked(entryOf("101", "E"), 0));
    EXPECT_FALSE(isUnlocked(entryOf("101", "N"), 0));
    EXPECT_TRUE(isUnlocked(entryOf("101", "N"), 1));
    EXPECT_FALSE(isUnlocked(entryOf("101", "X"), 3));
    EXPECT_TRUE(isUnlocked(entryOf("101", "X"), 4));
    EXPECT_TRUE(isUnlocked(entryOf("101", "?"), 0)); // unknown difficulty: always open
}

TEST(GridLayout, CharacterCell) {
    EXPECT_EQ(characterCell(0, entryOf("123")), 2);
    EXPECT_EQ(characterCell(8, entryOf("990")), 9);
    // In series 7 the cell comes from chara, not from the number: chara - 83 for 83 to 123, so 123
    // gives 40, and -1 just outside that range.
    EXPECT_EQ(characterCell(7, entryOf("805", "E", 83)), 0);
    EXPECT_EQ(characterCell(7, entryOf("805", "E", 123)), 40);
    EXPECT_EQ(characterCell(7, entryOf("805", "E", 82)), -1);
    EXPECT_EQ(characterCell(7, entryOf("805", "E", 124)), -1);
}

} // namespace
