/*
 * Plays on small boards set up by hand and follows a placement from the selector to its undo. A
 * drop that makes a word queues the words found; they are shown and scored over the following
 * frames, then the group of an arrow or turning square may move, and at last the placement enters
 * the history. Undo can step in at each of these stages. Tests act through update with keys, as
 * the game does, or call placeAt and undo directly, and let frames without keys pass until both
 * queues are empty.
 */
#include "GameTestSupport.h"

using namespace GameTest;
using K = KeySnapshot;

namespace {

// A frame without keys, in which only what runs by itself goes on: words on show, moves and the
// closing of the selector.
const Keys none;

// Pieces with characters あ, い, う, ... in list order.
void givePieces(State& state) {
    // Piece 1 is therefore い, the one most tests below place. After twenty pieces the characters
    // start again.
    static const char* const KANA[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ",
                                       "さ", "し", "す", "せ", "そ", "た", "ち", "つ", "て", "と"};
    for (int i = 0; i < state.mHands.size(); ++i) {
        state.mHands[i].moji = mojiOf(KANA[i % 20]);
    }
}

// Runs frames until no word and no move is waiting. It relies on a move being queued in the same
// frame in which the last word leaves, or it would stop between the two. The bound keeps a queue
// that never empties from hanging the run; the checks after the call then fail.
void settle(State& state) {
    for (int i = 0; i < 100000 && (!state.mFoundQueue.empty() || !state.mMoveQueue.empty()); ++i) {
        state.update(none);
    }
}

// What the selector shows after one key, and the exact sounds of that frame.
struct SelectorStep {
    int key;
    int index, row, scroll;
    std::vector<int> sounds;
};

// A tokoroten of 0 means no limit; otherwise it is the number of positions the selector can reach.
struct SelectorCase {
    const char* name;
    int pieces, tokoroten;
    int index, row, scroll; // start
    std::vector<SelectorStep> steps;
};

// Paging through 20 pieces in a window of eight: right goes from 0 to 8, then to 12, since the
// last page starts at 20 - 8, and then to the last piece, 19. The row is kept while the page
// turns. A full page and the jump to the end piece sound 13, a page cut short by the end is
// silent. Going left mirrors this: 19, 11, 7, 0.
TEST(Selector, MovesPagesAndKeepsTheTokorotenLimit) {
    const SelectorCase cases[] = {
        {"down at the window's last row scrolls", 12, 0, 7, 7, 0, {{K::KEY_DOWN, 8, 7, -1, {3}}}},
        {"up at the first piece stays", 12, 0, 0, 0, 0, {{K::KEY_UP, 0, 0, 0, {}}}},
        {"down at the last piece stays", 5, 0, 4, 4, 0, {{K::KEY_DOWN, 4, 4, 0, {}}}},
        {"pages right and back left over 20 pieces",
         20,
         0,
         0,
         0,
         0,
         {{K::KEY_RIGHT, 8, 0, -8, {13}},
          {K::KEY_RIGHT, 12, 0, -12, {}},
          {K::KEY_RIGHT, 19, 7, -12, {13}},
          {K::KEY_RIGHT, 19, 7, -12, {}},
          {K::KEY_LEFT, 11, 7, -4, {13}},
          {K::KEY_LEFT, 7, 7, 0, {}},
          {K::KEY_LEFT, 0, 0, 0, {13}}}},
        {"no pages with 8 pieces", 8, 0, 0, 0, 0, {{K::KEY_RIGHT, 0, 0, 0, {}}}},
        {"tokoroten 3 stops at position 2 and never pages",
         5,
         3,
         0,
         0,
         0,
         {{K::KEY_DOWN, 1, 1, 0, {3}},
          {K::KEY_DOWN, 2, 2, 0, {3}},
          {K::KEY_DOWN, 2, 2, 0, {}},
          {K::KEY_RIGHT, 2, 2, 0, {}},
          {K::KEY_UP, 1, 1, 0, {3}}}},
        {"tokoroten never scrolls", 12, 3, 0, 0, 0, {{K::KEY_UP, 0, 0, 0, {}}}},
    };
    for (const SelectorCase& c : cases) {
        RecordingSound sound;
        State state(0, nullptr, &sound, State::NoStage{});
        fillBoard(state, {"_"}, c.pieces);
        givePieces(state);
        state.mTokoroten = c.tokoroten;
        // The start is written straight into the fields, so each case has to keep row = index +
        // scroll itself.
        state.mHolder.index = c.index;
        state.mHolder.row = c.row;
        state.mHolderScroll = c.scroll;
        int step = 0;
        for (const SelectorStep& s : c.steps) {
            state.update(Keys{s.key});
            EXPECT_EQ(state.mHolder.index, s.index) << c.name << ", step " << step;
            EXPECT_EQ(state.mHolder.row, s.row) << c.name << ", step " << step;
            EXPECT_EQ(state.mHolderScroll, s.scroll) << c.name << ", step " << step;
            EXPECT_EQ(sound.takeAll(), s.sounds) << c.name << ", step " << step;
            ++step;
        }
    }
}

TEST(Selector, KeyRepeatAnswersOnThePressThenAfter33FramesThenEveryThird) {
    // One counter for each cursor key; the 5 in the third stands for another key that has been
    // held for a while.
    unsigned counters[4] = {0, 0, 5, 0};
    std::vector<int> answered;
    for (int frame = 0; frame < 40; ++frame) {
        // The first frame is a press, which also counts as down; the later ones are down without a
        // press.
        if (isKeyRepeated(frame == 0 ? Keys{K::KEY_DOWN} : Keys::held({K::KEY_DOWN}), K::KEY_DOWN,
                          counters)) {
            answered.push_back(frame);
        }
    }
    EXPECT_EQ(answered, (std::vector<int>{0, 33, 36, 39}));
    EXPECT_EQ(counters[2], 0u); // holding one key cancels the others' repeat
    // Letting go sets the key's counter to zero, so the next press starts the long wait anew.
    EXPECT_FALSE(isKeyRepeated(none, K::KEY_DOWN, counters));
    EXPECT_EQ(counters[1], 0u);
    // Another key answers on its press only and leaves the counters alone.
    counters[2] = 5;
    EXPECT_TRUE(isKeyRepeated(Keys{'z'}, 'z', counters));
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_FALSE(isKeyRepeated(Keys::held({'z'}), 'z', counters)) << frame;
    }
    EXPECT_EQ(counters[2], 5u);
}

TEST(Selector, TheWindowClosesUpOneStepPerFrameAfterPiecesAreUsed) {
    State state(0, nullptr, nullptr, State::NoStage{});
    fillBoard(state, {"_"}, 12);
    givePieces(state);
    state.mHolder.index = 11;
    state.mHolder.row = 7;
    state.mHolderScroll = -4;
    // Flags and count are set together because no placement does it here: two of twelve used
    // leaves ten.
    state.mHands[0].used = state.mHands[1].used = true;
    state.mRemainingHands = 10;
    state.update(none); // index 11 > last 9: clamped to the last page, then one step
    EXPECT_EQ(state.mHolder.index, 9);
    // Ten pieces in eight rows leave at most two above the window, so the scroll is -2, and index
    // 9 stands in row 9 - 2 = 7.
    EXPECT_EQ(state.mHolderScroll, -2);
    EXPECT_EQ(state.mHolder.row, 7);
}

// The only word is いあ, so い makes a word just on the free square left of あ. Sound 9 belongs to the
// grab, 3 to a step and 11 to the release; refused actions are silent.
TEST(Placing, GrabSteerDropReleaseAndUndo) {
    const auto dictionary = wordsOf({"いあ"});
    RecordingSound sound;
    State state(0, dictionary.get(), &sound, State::NoStage{});
    fillBoard(state, {"_あ"}, 2);
    givePieces(state);
    state.mHolder.index = 1; // い
    state.mHolder.row = 1;
    state.update(Keys{'z'});
    EXPECT_EQ(state.mHolder.held, mojiOf("い"));
    EXPECT_EQ(sound.takeAll(), (std::vector<int>{9}));
    state.update(Keys{K::KEY_LEFT}); // at the board's edge: nothing
    EXPECT_EQ(state.mHolder.cursorX, 0);
    EXPECT_TRUE(sound.takeAll().empty());
    state.update(Keys{K::KEY_RIGHT});
    EXPECT_EQ(state.mHolder.cursorX, 1);
    EXPECT_EQ(sound.takeAll(), (std::vector<int>{3}));
    state.update(Keys{K::KEY_RETURN}); // occupied: refused silently
    EXPECT_EQ(state.mHolder.held, mojiOf("い"));
    EXPECT_TRUE(sound.takeAll().empty());
    state.update(Keys{K::KEY_LEFT});
    state.update(Keys{'z'});
    EXPECT_EQ(state.mHolder.held, 0);
    EXPECT_EQ(state.cell(0, 0).moji, mojiOf("い"));
    // Piece 1 at (0, 0) with 20 points: the score is in the record in the very frame of the drop.
    EXPECT_EQ(state.mPlacement, (PlacementRecord{1, 0, 0, 20, 0, false})); // the first word shows at once
    EXPECT_TRUE(state.mHands[1].used);
    EXPECT_EQ(state.mRemainingHands, 1);
    // Slots count the pieces still unused. With piece 1 gone, slot 0 is piece 0 and slot 1 has
    // none, which gives -1.
    EXPECT_EQ(state.handOfSlot(0), 0);
    EXPECT_EQ(state.handOfSlot(1), -1);
    // Until its words have been shown, the placement stands in mPlacement and not in the history.
    settle(state);
    ASSERT_EQ(state.mHistory.size(), 1u);
    EXPECT_EQ(state.mScore, 20);

    // X while holding only releases; the undo needs a second press.
    state.update(Keys{'z'});
    sound.takeAll();
    state.update(Keys{'x'});
    EXPECT_EQ(state.mHolder.held, 0);
    EXPECT_EQ(sound.takeAll(), (std::vector<int>{11}));
    EXPECT_EQ(state.mHistory.size(), 1u);
    state.update(Keys{'x'});
    EXPECT_TRUE(state.mHistory.empty());
    EXPECT_EQ(state.cell(0, 0).moji, 0);
    EXPECT_EQ(state.mScore, 0);
    EXPECT_EQ(state.mDisplayedScore, 0);
    EXPECT_EQ(state.mRemainingHands, 2);
    EXPECT_FALSE(state.mHands[1].used);
    EXPECT_TRUE(sound.takeAll().empty()); // undo is silent
}

// The board and the target square of one refused drop; the piece in hand is い in every case.
struct RefusalCase {
    const char* name;
    std::vector<std::string> board;
    int x, y;
    bool big;          // a 2 x 2 square at (0, 0)
    bool wordsShowing; // a word of an earlier placement is on show
};

// The targets beside あ would make あい if the rule under test did not forbid the drop, so the
// refusal cannot come from a missing word. The square at (1, 1) of the big square is empty itself,
// but its origin holds か and that fills all of it. In the last case the square is free and just
// the word is missing.
TEST(Placing, RefusedDropsChangeNothingAndAreSilent) {
    const RefusalCase cases[] = {
        {"no square", {"あ.", "__"}, 1, 0, false, false},
        {"an occupied square", {"あか", "__"}, 1, 0, false, false},
        {"a cell of a big square whose origin holds a character", {"か_", "__"}, 1, 1, true, false},
        {"while words are shown", {"あ_", "__"}, 1, 0, false, true},
        {"no word", {"あ_", "__"}, 1, 1, false, false},
    };
    const auto dictionary = wordsOf({"あい", "かい"});
    for (const RefusalCase& c : cases) {
        RecordingSound sound;
        State state(0, dictionary.get(), &sound, State::NoStage{});
        fillBoard(state, c.board, 2);
        givePieces(state);
        if (c.big) {
            makeBig(state, 0, 0, 2);
        }
        if (c.wordsShowing) {
            // A word on show is made by hand: an entry in the queue and a timer still running at
            // 30, so that this frame's drop meets a queue that is not empty.
            state.mFoundQueue.emplace_back();
            state.mFoundQueue.back().positions.push_back({0, 0});
            state.mWordTimer = 30;
        }
        state.mHolder.held = mojiOf("い");
        state.mHolder.index = 1;
        state.mHolder.cursorX = c.x;
        state.mHolder.cursorY = c.y;
        // The whole board is kept for comparison, so a change in any cell counts, not just in the
        // target.
        const std::vector<Cell> before(state.mCells.begin(), state.mCells.end());
        state.update(Keys{'z'});
        EXPECT_EQ(std::vector<Cell>(state.mCells.begin(), state.mCells.end()), before) << c.name;
        EXPECT_EQ(state.mHolder.held, mojiOf("い")) << c.name;
        EXPECT_EQ(state.mRemainingHands, 2) << c.name;
        EXPECT_TRUE(sound.takeAll().empty()) << c.name;
    }
}

// The drop at (1, 1) is redirected to (0, 0), and the record and the word's positions name the
// origin too. The word is still found in the lower row, where the big square is the left neighbour
// of か at (2, 1).
TEST(Placing, ADropOnABigSquareGoesToItsOrigin) {
    const auto dictionary = wordsOf({"いか"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    fillBoard(state, {"___", "__か"}, 1);
    makeBig(state, 0, 0, 2);
    givePieces(state);
    ASSERT_TRUE(state.placeAt(0, mojiOf("い"), 1, 1));
    EXPECT_EQ(state.cell(0, 0).moji, mojiOf("い"));
    EXPECT_EQ(state.cell(1, 1).moji, 0);
    EXPECT_EQ(state.mPlacement.x, 0);
    EXPECT_EQ(state.mPlacement.y, 0);
    EXPECT_EQ(queued(state), (std::vector<std::string>{"いか@0,0;2,1=20"}));
}

// The same piece is placed three times with the count staying at 2. Undo then takes back the last
// placement alone and must not give a piece back, or the count would rise to 3.
TEST(Placing, AnInfinitePieceIsNeverUsedUp) {
    const auto dictionary = wordsOf({"い"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    fillBoard(state, {"___"}, 2);
    givePieces(state);
    state.mHands[1].infinite = true;
    for (int x = 0; x < 3; ++x) {
        ASSERT_TRUE(state.placeAt(1, mojiOf("い"), x, 0));
        settle(state);
        EXPECT_EQ(state.mRemainingHands, 2);
        EXPECT_FALSE(state.mHands[1].used);
    }
    state.undo();
    EXPECT_EQ(state.mRemainingHands, 2);
    EXPECT_EQ(state.cell(2, 0).moji, 0);
    EXPECT_EQ(state.mHistory.size(), 2u);
}

// A red group: あ on a square and an arrow square, which the piece い lands on (the word あい).
struct SlideCase {
    // A case's arrow, what stands in its way and whether the group is expected to move.
    const char* name;
    int arrow;              // type of the square at (1, 1)
    int blockerX, blockerY; // a blue square, or -1
    bool moves;
    int placedX, placedY; // where い stands after the move
};

// A group is the squares of one colour, and it moves only if every one of them can. To the left, あ
// at column 0 would leave the board, so the arrow square stays as well. A cell that is no square
// is free to move into; one of another colour blocks.
TEST(Moves, SlidesMoveTheWholeColourGroupOrNothing) {
    constexpr int RED = 0xFF0000;
    constexpr int BLUE = 0x0000FF;
    const SlideCase cases[] = {
        {"right into no square", CELL_RIGHT, -1, -1, true, 2, 1},
        {"down into no square", CELL_DOWN, -1, -1, true, 1, 2},
        {"up into no square", CELL_UP, -1, -1, true, 1, 0},
        {"left blocked by the edge", CELL_LEFT, -1, -1, false, 1, 1},
        {"right blocked by another colour", CELL_RIGHT, 2, 1, false, 1, 1},
    };
    const auto dictionary = wordsOf({"あい"});
    for (const SlideCase& c : cases) {
        RecordingSound sound;
        State state(0, dictionary.get(), &sound, State::NoStage{});
        fillBoard(state, {"...", "あ_.", "..."}, 2);
        givePieces(state);
        state.cell(0, 1).color = RED;
        state.cell(1, 1).color = RED;
        state.cell(1, 1).type = c.arrow;
        if (c.blockerX >= 0) {
            // This replaces the empty place right of the arrow by a square of another colour.
            state.cell(c.blockerX, c.blockerY) = Cell{CELL_BLOCK, 0, BLUE};
        }
        const std::vector<Cell> before(state.mCells.begin(), state.mCells.end());
        ASSERT_TRUE(state.placeAt(1, mojiOf("い"), 1, 1)) << c.name;
        // Sixty frames are just enough to show the one word. After them a group that can move has
        // its move queued and the placement is not yet in the history; a blocked one is finished
        // and already there.
        for (int i = 0; i < 60; ++i) {
            state.update(none);
        }
        EXPECT_EQ(state.mMoveQueue.empty(), !c.moves) << c.name;
        EXPECT_EQ(state.mHistory.size(), c.moves ? 0u : 1u) << c.name;
        sound.takeAll();
        settle(state);
        EXPECT_EQ(sound.takeAll(), c.moves ? std::vector<int>{12} : std::vector<int>{}) << c.name;
        ASSERT_EQ(state.mHistory.size(), 1u) << c.name;
        // The record must give the place after the slide, since undo looks for the character
        // there, and arrowMoved tells it to slide the group back.
        const PlacementRecord record = state.mHistory.back();
        EXPECT_EQ(record.arrowMoved, c.moves) << c.name;
        EXPECT_EQ(record.x, c.placedX) << c.name;
        EXPECT_EQ(record.y, c.placedY) << c.name;
        EXPECT_EQ(state.cell(c.placedX, c.placedY).moji, mojiOf("い")) << c.name;
        EXPECT_EQ(state.cell(c.placedX, c.placedY).type, c.arrow) << c.name;
        // あ went the same way as the arrow square; where nothing came in, no square is left.
        const int ax = c.placedX - 1;
        const int ay = c.placedY;
        // The slide keeps the group's shape, so あ is still the left neighbour: for the arrow down,
        // い stands at (1, 2) and あ at (0, 2).
        EXPECT_EQ(state.cell(ax, ay).moji, mojiOf("あ")) << c.name;
        if (c.moves) {
            EXPECT_EQ(state.cell(0, 1), Cell()) << c.name;
        }
        // Undo clears the character where it stands now and slides the group back at once.
        state.update(Keys{'x'});
        EXPECT_EQ(std::vector<Cell>(state.mCells.begin(), state.mCells.end()), before) << c.name;
        EXPECT_TRUE(state.mMoveQueue.empty()) << c.name;
    }
}

// After the slide あ is at (1, 0) and the arrow at (2, 0). Sliding back would need (0, 0), which
// now holds another colour, so the squares stay where they are, but the placement still leaves the
// history.
TEST(Moves, UndoOfASlideWhoseWayBackIsBlockedOnlyRemovesTheCharacter) {
    const auto dictionary = wordsOf({"あい"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    fillBoard(state, {"あ_."}, 2);
    givePieces(state);
    state.cell(0, 0).color = state.cell(1, 0).color = 0xFF0000;
    state.cell(1, 0).type = CELL_RIGHT;
    ASSERT_TRUE(state.placeAt(1, mojiOf("い"), 1, 0));
    settle(state);
    ASSERT_EQ(state.cell(2, 0).moji, mojiOf("い"));
    state.cell(0, 0) = Cell{CELL_BLOCK, 0, 0x0000FF}; // the hole left behind is taken
    state.undo();
    EXPECT_EQ(state.cell(2, 0).moji, 0);
    EXPECT_EQ(state.cell(2, 0).type, CELL_RIGHT);
    EXPECT_EQ(state.cell(1, 0).moji, mojiOf("あ"));
    EXPECT_TRUE(state.mHistory.empty());
    EXPECT_TRUE(state.mMoveQueue.empty());
}

// Where the turn takes the square right of the centre, and the type it has afterwards.
struct TurnCase {
    const char* name;
    int type;
    int toX, toY; // where the piece's square goes; the centre is (1, 1)
    int turnedType;
};

// With y growing downwards, clockwise takes the square from the right of the centre to below it,
// (2, 1) to (1, 2); the other way it goes above, to (1, 0), and a half turn to (0, 1). The
// square's type advances with each turn and starts over after the fourth: R1 becomes R2, R4
// becomes R1. あ sits on the centre and stays.
TEST(Moves, TurnsCarryTheGroupRoundItsCentreAndTurnTheirSquares) {
    const TurnCase cases[] = {
        {"quarter turn clockwise", CELL_R1, 1, 2, CELL_R2},
        {"quarter turn clockwise from R4", CELL_R4, 1, 2, CELL_R1},
        {"quarter turn counter-clockwise", CELL_L1, 1, 0, CELL_L2},
        {"quarter turn counter-clockwise from L4", CELL_L4, 1, 0, CELL_L1},
        {"half turn", CELL_I1, 0, 1, CELL_I2},
    };
    const auto dictionary = wordsOf({"あい"});
    for (const TurnCase& c : cases) {
        State state(0, dictionary.get(), nullptr, State::NoStage{});
        fillBoard(state, {"...", ".あ_", "..."}, 2);
        givePieces(state);
        // Both squares get the same colour and the same centre, which makes them one group for the
        // turn.
        for (int x : {1, 2}) {
            Cell& cell = state.cell(x, 1);
            cell.color = 0x00FF00;
            cell.centerX = 1.0f;
            cell.centerY = 1.0f;
        }
        state.cell(2, 1).type = c.type;
        const std::vector<Cell> before(state.mCells.begin(), state.mCells.end());
        ASSERT_TRUE(state.placeAt(1, mojiOf("い"), 2, 1)) << c.name;
        settle(state);
        // The record follows the piece to its new place, but arrowMoved stays false for a turn.
        EXPECT_EQ(state.mHistory.back(), (PlacementRecord{1, c.toX, c.toY, 20, 0, false})) << c.name;
        EXPECT_EQ(state.cell(c.toX, c.toY).moji, mojiOf("い")) << c.name;
        EXPECT_EQ(state.cell(c.toX, c.toY).type, c.turnedType) << c.name;
        EXPECT_EQ(state.cell(2, 1), Cell()) << c.name << ": the cell left behind is no square";
        EXPECT_EQ(state.cell(1, 1).moji, mojiOf("あ")) << c.name;
        state.undo(); // turns back at once
        // The earlier board includes the type, so undo has to turn the square's type back along
        // with its position.
        EXPECT_EQ(std::vector<Cell>(state.mCells.begin(), state.mCells.end()), before) << c.name;
    }
}

// い completes あい and いう at once. One frame later the first is scored and the second still waits,
// so undo has to give back the 20 points and the counted word and also drop the word not yet
// shown.
TEST(Undo, APlacementStillBeingShownIsTakenBackWhole) {
    const auto dictionary = wordsOf({"あい", "いう"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    fillBoard(state, {"あ_う"}, 2);
    givePieces(state);
    state.mClearType.type = ClearType::WORDS_OF_LENGTH;
    state.mClearType.length = 2;
    state.mClearType.number = 5;
    // Set by hand to see that taking a piece back also lifts the stuck state.
    state.mStuck = true;
    ASSERT_TRUE(state.placeAt(1, mojiOf("い"), 1, 0));
    state.update(none); // the first word is scored
    EXPECT_EQ(state.mScore, 20);
    EXPECT_EQ(state.mClearType.number, 4);
    state.update(Keys{'x'});
    EXPECT_EQ(state.mScore, 0);
    EXPECT_EQ(state.mDisplayedScore, 0);
    EXPECT_EQ(state.mClearType.number, 5);
    EXPECT_EQ(state.cell(1, 0).moji, 0);
    EXPECT_EQ(state.mRemainingHands, 2);
    EXPECT_TRUE(state.mFoundQueue.empty());
    // The timer is back at its full 60, so the first word of the next placement is shown for its
    // whole time.
    EXPECT_EQ(state.mWordTimer, 60);
    EXPECT_EQ(state.mChain, 0);
    EXPECT_FALSE(state.mStuck);
    EXPECT_TRUE(state.mHistory.empty());
    EXPECT_EQ(state.mPlacement, PlacementRecord());
    // Both words are listed although only one was scored.
    EXPECT_EQ(state.mFoundEntries.size(), 2u); // found words stay in the dictionary view
}

TEST(Undo, AMoveBeingShownIsCancelled) {
    const auto dictionary = wordsOf({"あい"});
    State state(0, dictionary.get(), nullptr, State::NoStage{});
    fillBoard(state, {"あ_."}, 2);
    givePieces(state);
    state.cell(0, 0).color = state.cell(1, 0).color = 0xFF0000;
    state.cell(1, 0).type = CELL_RIGHT;
    ASSERT_TRUE(state.placeAt(1, mojiOf("い"), 1, 0));
    // Of the 70 frames, 60 go to the word and 10 to the move, whose timer has then run from 40
    // down to 30.
    for (int i = 0; i < 70; ++i) {
        state.update(none);
    }
    ASSERT_FALSE(state.mMoveQueue.empty());
    EXPECT_EQ(state.mMoveTimer, 30);
    state.undo();
    EXPECT_TRUE(state.mMoveQueue.empty());
    // The move never took place, so the group still stands where it was; just the timer goes back
    // to 40 for the next move.
    EXPECT_EQ(state.mMoveTimer, 40);
    EXPECT_EQ(state.cell(1, 0).moji, 0);
    EXPECT_EQ(state.cell(1, 0).type, CELL_RIGHT);
    EXPECT_EQ(state.mScore, 0);
}

// Neither a placement on show nor a history exists here. The score and the あ were set up directly,
// so undo has no record of them and must leave both alone.
TEST(Undo, WithNothingToTakeBackOnlyClearsStuckAndChain) {
    State state(0, nullptr, nullptr, State::NoStage{});
    fillBoard(state, {"あ_"}, 1);
    state.mStuck = true;
    state.mChain = 3;
    state.mScore = 50;
    state.undo();
    EXPECT_FALSE(state.mStuck);
    EXPECT_EQ(state.mChain, 0);
    EXPECT_EQ(state.mScore, 50);
    EXPECT_EQ(state.cell(0, 0).moji, mojiOf("あ"));
}

} // namespace
