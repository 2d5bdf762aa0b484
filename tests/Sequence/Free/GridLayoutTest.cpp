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
        int series, number, x, y, w;
    };
    for (const Case& c : {Case{0, 123, 258, 152, 86}, Case{0, 100, 0, 0, 86}, Case{0, 199, 774, 684, 86},
                          Case{8, 910, 0, 76, 86},
                          // a stage of another series has no card in this sheet
                          Case{0, 250, 0, 0, 0}, Case{1, 199, 0, 0, 0}}) {
        const SpriteCell cell = thumbCell(c.series, c.number);
        EXPECT_EQ(cell.picture, "sequence/thumbs/" + std::to_string(c.series + 1) + ".dds") << c.number;
        EXPECT_EQ(cell.x, c.x) << c.number;
        EXPECT_EQ(cell.y, c.y) << c.number;
        EXPECT_EQ(cell.w, c.w) << c.number;
    }
}

TEST(GridLayout, CardsInViewWithAndWithoutScrolling) {
    struct Case {
        int index, scroll;
        bool inView;
        int column, row;
    };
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
    const Case cases[] = {
        {"nothing", {}, 0},
        {"four of chapter 1", chapter(1, 4), 0},
        {"five of chapter 1", chapter(1, 5), 1},
        {"five of chapter 3 alone", chapter(3, 5), 2},
        {"five of chapter 5 alone", chapter(5, 5), 3},
        {"the whole story", whole, 4},
    };
    for (const Case& c : cases) {
        SaveData save(""); // no file: progress in memory only
        for (int stage : c.cleared) {
            save.setScore(stage, 100);
        }
        EXPECT_EQ(unlockLevel(save), c.level) << c.name;
    }
    // A score of 0 is no clear.
    SaveData zero("");
    for (int i = 1; i <= 5; ++i) {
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
    EXPECT_EQ(characterCell(7, entryOf("805", "E", 83)), 0);
    EXPECT_EQ(characterCell(7, entryOf("805", "E", 123)), 40);
    EXPECT_EQ(characterCell(7, entryOf("805", "E", 82)), -1);
    EXPECT_EQ(characterCell(7, entryOf("805", "E", 124)), -1);
    // the cell in the series' own sheet: ten in the first seven, the stages' 41 characters in the eighth
    EXPECT_EQ(characterSheetCell(0, 9).picture, "chara/free1.dds");
    EXPECT_EQ(characterSheetCell(0, 9).y, 500);
    EXPECT_EQ(characterSheetCell(0, 10).w, 0);
    EXPECT_EQ(characterSheetCell(7, 40).picture, "chara/free8.dds");
    EXPECT_EQ(characterSheetCell(7, 40).y, 2500);
}

} // namespace
