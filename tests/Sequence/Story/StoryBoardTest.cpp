// The chapter screen's rules through its services: chapter unlocking, the grid's cursor, the scene and
// illustration triggers, and the cell a game returns to.
#include "Sequence/Story/StoryBoard.h"
#include "GAME/Sounds.h"
#include "StoryTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Sequence::Story;
using namespace StoryTest;

// Runs frames without keys until the screen takes keys again; returns the last result that was not 0.
int settle(StoryBoard& board) {
    // At rest means no fade and a slide of 0 (grid) or 20 (list). The loop goes on after a result,
    // so one returned in mid-slide is kept while the movement finishes, and the limit of 60 frames
    // stops a board that never comes to rest.
    int result = 0;
    for (int i = 0; i < 60 && (board.fade != 0 || (board.slide != 0 && board.slide != 20)); ++i) {
        if (const int r = board.update(NO_KEYS)) {
            result = r;
        }
    }
    return result;
}

// A board in the given chapter's grid, at rest, with the chapter's opening scene seen.
void openGrid(StoryBoard& board, FakeServices& services, int chapter) {
    // Chapter indices start at 0 and flag 0 is the prologue, so a chapter's opening is flag
    // chapter + 1. Left unset, the confirmation below would start that scene.
    services.save.viewed[chapter + 1] = true;
    settle(board);
    // Set directly, so a test can enter a chapter that its clears would not unlock.
    board.chapter = chapter;
    board.update(CONFIRM);
    settle(board);
    // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
    ASSERT_TRUE(board.stageMode);
    ASSERT_EQ(board.slide, 0);
}

// Four and five clears sit on either side of the limit. When the chapter opens, Down and the first
// Up each sound and the second Up is silent at the top, which makes two sounds.
TEST(StoryBoard, ChapterListOpensTheNextChapterAtFiveClears) {
    for (const int cleared : {0, 4, 5, 8}) {
        FakeServices services;
        services.clear(1, cleared);
        StoryBoard board(false, services);
        settle(board);
        board.update(DOWN);
        const bool opens = cleared >= 5;
        EXPECT_EQ(board.chapter, opens ? 1 : 0) << cleared;
        EXPECT_EQ(services.sounds, opens ? std::vector<int>{Se::MENU_MOVE} : std::vector<int>{}) << cleared;
        board.update(UP);
        board.update(UP);
        EXPECT_EQ(board.chapter, 0);
        EXPECT_EQ(services.sounds.size(), opens ? 2u : 0u) << "Up sounds only when it moves";
    }
}

TEST(StoryBoard, LastChapterIsTheEndOfTheList) {
    FakeServices services;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        services.clear(chapter, 8);
    }
    // With flags 0 to 10 set, no scene or illustration is due that could get in the way of the key
    // presses.
    services.viewUpTo(10);
    StoryBoard board(false, services);
    settle(board);
    for (int i = 0; i < 8; ++i) {
        board.update(DOWN);
    }
    EXPECT_EQ(board.chapter, 5);
}

// Confirmation is pressed throughout the fade to show that it cannot change the exit. The count
// starts at 1 for the frame of the Back press and leaves out the frame that returns, so 20 means
// the exit comes in the 20th update after the press.
TEST(StoryBoard, BackFromTheListLeavesForTheTitleAfterTheFade) {
    FakeServices services;
    StoryBoard board(false, services);
    settle(board);
    EXPECT_EQ(board.update(BACK), 0);
    EXPECT_EQ(services.sounds, std::vector<int>{Se::BACK});
    int frames = 1;
    int r = 0;
    while ((r = board.update(CONFIRM)) == 0 && frames < 100) {
        ++frames;
    }
    EXPECT_EQ(r, EXIT_TITLE);
    EXPECT_EQ(frames, 20) << "the exit in the frame the fade ends";
}

TEST(StoryBoard, FirstEntryOfAChapterPlaysItsOpeningAsTheGridSlidesIn) {
    FakeServices services;
    StoryBoard board(false, services);
    settle(board);
    EXPECT_EQ(board.update(CONFIRM), 0);
    EXPECT_EQ(services.sounds, std::vector<int>{Se::DECIDE});
    int frames = 0;
    int r = 0;
    while ((r = board.update(NO_KEYS)) == 0 && frames < 40) {
        ++frames;
    }
    // A negative result asks for the scene of that number, here scene 1. It comes at slide 1, one
    // frame before the grid is at rest.
    EXPECT_EQ(r, -1);
    EXPECT_EQ(board.slide, 1);
    // Seen once: leaving and entering again plays nothing.
    services.save.viewed[1] = true;
    // Lets the slide reach 0 first, since keys are not taken while it moves.
    settle(board);
    board.update(BACK);
    settle(board);
    board.update(CONFIRM);
    EXPECT_EQ(settle(board), 0);
    EXPECT_TRUE(board.stageMode);
}

// One key press in the grid. The clears count for chapter index 5, whose second half they unlock.
struct Move {
    int chapter;
    int lastChapterCleared;
    int from;
    Sequence::MenuKeys key;
    int to;
    bool sound;
};

// Slots run 0 to 8 in rows of three, with 4 the empty centre. Right and Left step over it (3 to 5,
// 5 to 3) and carry on into the next row (2 to 3), while Up and Down stop at it (1 and 7 stay).
// With two clears in the last chapter, slots from 5 on are shut, so Right and Down from 3 do
// nothing.
TEST(StoryBoard, GridCursorMoves) {
    const Move moves[] = {
        {0, 0, 0, RIGHT, 1, true},  {0, 0, 3, RIGHT, 5, true},  {0, 0, 2, RIGHT, 3, true},
        {0, 0, 5, RIGHT, 6, true},  {0, 0, 8, RIGHT, 8, false}, {0, 0, 5, LEFT, 3, true},
        {0, 0, 3, LEFT, 2, true},   {0, 0, 0, LEFT, 0, false},  {0, 0, 6, LEFT, 5, true},
        {0, 0, 0, DOWN, 3, true},   {0, 0, 1, DOWN, 1, false},  {0, 0, 6, DOWN, 6, false},
        {0, 0, 7, UP, 7, false},    {0, 0, 1, UP, 1, false},    {0, 0, 8, UP, 5, true},
        {5, 2, 3, RIGHT, 3, false}, {5, 2, 2, DOWN, 2, false},  {5, 2, 3, DOWN, 3, false},
        {5, 2, 3, LEFT, 2, true},   {5, 2, 2, RIGHT, 3, true},  {5, 3, 3, RIGHT, 5, true},
        {5, 3, 3, DOWN, 6, true},
    };
    for (const Move& m : moves) {
        FakeServices services;
        // Flags up to 7 cover the six chapter openings and the last chapter's turn, which would
        // otherwise play at three clears.
        services.viewUpTo(7);
        services.clear(6, m.lastChapterCleared);
        StoryBoard board(false, services);
        openGrid(board, services, m.chapter);
        board.slot = m.from;
        // Drops the sound of entering the grid, so that what remains belongs to the move.
        services.sounds.clear();
        board.update(m.key);
        EXPECT_EQ(board.slot, m.to) << "chapter " << m.chapter + 1 << " from " << m.from;
        EXPECT_EQ(!services.sounds.empty(), m.sound) << "chapter " << m.chapter + 1 << " from " << m.from;
    }
}

// Searches outward from the starting slot, trying the four keys from each slot found. A slot joins
// the frontier only when first seen, so the search ends.
std::set<int> reachableSlots(int lastChapterCleared) {
    FakeServices services;
    services.viewUpTo(7);
    services.clear(6, lastChapterCleared);
    StoryBoard board(false, services);
    openGrid(board, services, 5);
    std::set<int> seen{board.slot};
    std::vector<int> frontier{board.slot};
    while (!frontier.empty()) {
        const int from = frontier.back();
        frontier.pop_back();
        for (const auto& key : {UP, DOWN, LEFT, RIGHT}) {
            // Put back before each key, because the previous one may have moved the cursor.
            board.slot = from;
            board.update(key);
            if (seen.insert(board.slot).second) {
                frontier.push_back(board.slot);
            }
        }
    }
    return seen;
}

// The chapter screen after a failed save (a story clear's) says so, once.
TEST(StoryBoard, TellsOfAFailedSaveOnce) {
    FakeServices services;
    // A save without a folder is not a failed save, so nothing is reported.
    EXPECT_FALSE(StoryBoard(true, services).notSavedShown);
    services.save = Sequence::SaveData("/proc/velmora-no-save/"); // no folder can be made there
    services.save.save();
    // Both boards share the same services, so making the first must clear the mark that the second
    // would otherwise find.
    EXPECT_TRUE(StoryBoard(true, services).notSavedShown);
    EXPECT_FALSE(StoryBoard(true, services).notSavedShown);
}

TEST(StoryBoard, LastChapterKeepsItsSecondHalfShutUntilThreeClears) {
    EXPECT_EQ(reachableSlots(2), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(reachableSlots(3), (std::set<int>{0, 1, 2, 3, 5, 6, 7, 8}));
}

// Flags up to 6 leave scene 7 unseen in all three cases, so the number of clears decides alone:
// two is too few, three gives -7, and four no longer triggers it.
TEST(StoryBoard, LastChapterTurnPlaysAtExactlyThreeClears) {
    for (const int cleared : {2, 3, 4}) {
        FakeServices services;
        services.viewUpTo(6);
        services.clear(6, cleared);
        // The first stored number is the chapter index, which a board made with true returns to.
        services.stored[0] = 5;
        StoryBoard board(true, services);
        EXPECT_EQ(settle(board), cleared == 3 ? -7 : 0) << cleared;
    }
}

// Flag 8 is the ending, 9 the first illustration and 10 the second. Six clears of the last chapter
// call for the ending and then the first illustration; clearing all 48 stages calls for the
// second, even when the first is still unseen.
TEST(StoryBoard, EndingThenIllustrationsInTheirOrder) {
    const struct {
        const char* name;
        int lastViewed;
        bool everything;
        int scene;
        int exit;
    } cases[] = {
        {"sixth clear of the last chapter", 7, false, -8, EXIT_ILLUST_1},
        {"ending seen", 8, false, 0, EXIT_ILLUST_1},
        {"first illustration seen", 9, false, 0, EXIT_NONE},
        {"every stage: the second wins", 8, true, 0, EXIT_ILLUST_2},
        {"every stage, all but the last seen", 9, true, 0, EXIT_ILLUST_2},
    };
    for (const auto& c : cases) {
        FakeServices services;
        services.viewUpTo(c.lastViewed);
        for (int chapter = 1; chapter <= 5; ++chapter) {
            services.clear(chapter, c.everything ? 8 : 5);
        }
        services.clear(6, c.everything ? 8 : 6);
        services.stored[0] = 2; // the ending plays from any chapter's grid
        StoryBoard board(true, services);
        int r = 0;
        // Where no scene is due, these updates return 0 although exitTo is already set: the exit
        // is held back until the fade has run.
        for (int i = 0; i < 20 && r == 0; ++i) {
            r = board.update(NO_KEYS);
        }
        EXPECT_EQ(r, c.scene) << c.name;
        EXPECT_EQ(board.exitTo, c.exit) << c.name;
        if (c.exit != EXIT_NONE) {
            // The scene is seen; the pending exit follows once the fade has run.
            services.save.viewed[8] = true;
            EXPECT_EQ(settle(board), c.exit) << c.name;
        }
    }
}

TEST(StoryBoard, ChosenStageIsStoredAndResumed) {
    FakeServices services;
    services.viewUpTo(2);
    services.clear(1, 5);
    StoryBoard board(false, services);
    openGrid(board, services, 1);
    board.update(RIGHT);
    board.update(RIGHT);
    board.update(DOWN);
    ASSERT_EQ(board.slot, 5);
    board.update(CONFIRM);
    EXPECT_TRUE(services.isHeld(15)) << "the game's pictures are asked for while the screen fades";
    // Slot 5 holds the fifth stage, not the sixth, because the centre takes up slot 4: 1000 + 10 *
    // 2 + 5. What is stored is the chapter index and the slot, 1 and 5, not the stage number.
    EXPECT_EQ(settle(board), 1025);
    EXPECT_EQ(std::vector<int>(services.stored, services.stored + 4), (std::vector<int>{1, 5, 0, 0}));

    // The second board shares nothing with the first but the services, so the cell must come from
    // the stored numbers.
    StoryBoard back(true, services);
    EXPECT_TRUE(back.stageMode);
    EXPECT_EQ(back.chapter, 1);
    EXPECT_EQ(back.slot, 5);
    settle(back);
    ASSERT_NE(back.selected, nullptr);
    EXPECT_EQ(back.selected->stageNumber(), 1025);
}

TEST(StoryBoard, StoredCellFromOutsideTheGridFallsBack) {
    // The first cell is out of range in both numbers, the second has a bad chapter and the centre
    // slot, and the third is within the grid but locked, as nothing is cleared. The checks ask for
    // a usable cell, not for a particular one.
    const int stored[][2] = {{-3, 9}, {7, 4}, {5, 6}};
    for (const auto& cell : stored) {
        FakeServices services;
        services.stored[0] = cell[0];
        services.stored[1] = cell[1];
        StoryBoard board(true, services);
        EXPECT_GE(board.chapter, 0);
        EXPECT_LE(board.chapter, 5);
        EXPECT_FALSE(board.isSlotLocked(board.slot));
        EXPECT_NE(board.slot, StoryBoard::CENTRE);
    }
}

TEST(StoryBoard, GridSlotsHoldTheChaptersStagesAroundTheCentre) {
    FakeServices services;
    StoryBoard board(false, services);
    // The slots without the centre, in stage order: slot 3 holds 1034 and slot 5 holds 1035.
    const int slots[] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(board.entryAt(2, slots[i]), nullptr);
        EXPECT_EQ(board.entryAt(2, slots[i])->stageNumber(), 1031 + i);
    }
    EXPECT_EQ(board.entryAt(2, StoryBoard::CENTRE), nullptr);
}

} // namespace
