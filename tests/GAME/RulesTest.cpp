// The rules as functions of a position: what a drop does, in order, how it is taken back and which drops are
// legal, on small boards.
#include "GameTestSupport.h"

#include "GAME/Rules.h"

using namespace GameTest;

namespace {

// A position from rows of characters (as fillBoard), pieces carrying the given characters and a clear
// condition; cells listed in `types` get that type and colour ('x', 'y', type).
struct Board {
    std::vector<std::string> rows;
    // A piece's index here is the hand number that a drop names, and the length of the list is the
    // number of pieces that fillBoard is given.
    std::vector<const char*> pieces;
    ClearType clear;
};

// Builds a State with no stage, dictionary or sound, fills it from the rows and returns its
// position. The shape runs last, just before the position is taken, so it can override cells,
// hands and the clear condition.
Position positionOf(const Board& b, const std::function<void(State&)>& shape = {}) {
    State state(0, nullptr, nullptr, State::NoStage{});
    fillBoard(state, b.rows, static_cast<int>(b.pieces.size()));
    for (std::size_t i = 0; i < b.pieces.size(); ++i) {
        state.mHands[static_cast<int>(i)].moji = mojiOf(b.pieces[i]);
    }
    state.mClearType = b.clear;
    // Calling an empty std::function throws, and empty is the default, so it is tested first.
    if (shape) {
        shape(state);
    }
    return state.position();
}

ClearType fillBoardCondition() {
    ClearType c;
    c.type = ClearType::FILL_BOARD;
    return c;
}

// With a chain length of 1, a drop that makes a word takes one off the number, however many words
// it makes: needs(5) stands at 4 after the three words of the first drop case below.
ClearType needs(int number) {
    ClearType c;
    c.type = ClearType::CHAIN;
    c.length = 1;
    c.number = number;
    return c;
}

// Writes a row in the notation of the input rows: "." where there is no square, "_" for a square
// without a character, otherwise the character as UTF-8. An arrow or turn square without a
// character also reads as "_", so types do not show here.
std::string mojiRow(const Position& p, int y) {
    std::string row;
    for (int x = 0; x < p.width; ++x) {
        const int m = p.cell(x, y).moji;
        row += m == 0 ? std::string(p.cell(x, y).type == CELL_NOTHING ? "." : "_")
                      : utf8(VuroZiv::Moji::bytes(m));
    }
    return row;
}

std::vector<std::string> mojiRows(const Position& p) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.height; ++y) {
        rows.push_back(mojiRow(p, y));
    }
    return rows;
}

// Compares cells, pieces, score, history and the stuck flag; of the clear condition it looks at
// the number alone, the part that a drop counts down. The pieces go through the four-iterator
// std::equal, so lists of different lengths are unequal instead of being read past the end.
bool samePosition(const Position& a, const Position& b) {
    return a.cells == b.cells && a.remainingHands == b.remainingHands && a.score == b.score &&
           a.clearType.number == b.clearType.number && a.history == b.history && a.stuck == b.stuck &&
           std::equal(a.hands.begin(), a.hands.end(), b.hands.begin(), b.hands.end(),
                      [](const Hand& x, const Hand& y) {
                          return x.moji == y.moji && x.used == y.used && x.infinite == y.infinite;
                      });
}

// Makes the cells of row y from x0 to x1 one group of colour `color`, the last of them (where the piece is
// dropped) of `type`.
void group(State& s, int y, int x0, int x1, int color, int type, float cx = -1.0f, float cy = -1.0f) {
    // The whole group shares the colour, but just the cell at x1 gets the type and the centre. A
    // slide leaves the centre at its default of -1; a turn has to pass one.
    for (int x = x0; x <= x1; ++x) {
        s.cell(x, y).color = color;
    }
    s.cell(x1, y).type = type;
    s.cell(x1, y).centerX = cx;
    s.cell(x1, y).centerY = cy;
}

struct DropCase {
    const char* name;
    Board board;
    Rules::Drop drop; // hand, moji (0: the piece's own), x, y
    bool accepted;
    std::vector<std::string> words; // "word@positions=score" in the order they count
    std::vector<std::string> after; // rows of characters after everything was shown
    // What the position holds after the drop: its score, the number left in the clear condition
    // and the pieces left. The score doubles as the points filed in the history, which works
    // because these positions start at 0.
    int score, need, remaining;
    bool stuck;
};

TEST(Rules, ADropGivesItsWordsInOrderAndThePositionAfterThem) {
    const auto dictionary = wordsOf({"あい", "いう", "あいう", "か"});
    // In the first case い lands at (1, 0) between あ and う and makes three words: 20 + 100 + 120 =
    // 240 points, the need goes from 5 to 4 and the pieces from 2 to 1. A refused case repeats its
    // starting rows, need and pieces, since nothing may change.
    const DropCase cases[] = {
        {"middle of a three-character word: both halves and the whole",
         {{"あ_う", "___"}, {"い", "か"}, needs(5)},
         {0, 0, 1, 0},
         true,
         {"あい@0,0;1,0=20", "あいう@0,0;1,0;2,0=100", "いう@1,0;2,0=120"},
         {"あいう", "___"},
         240,
         4,
         1,
         false},
        {"the first of a chain counts", // needs(…) counts the first word of a drop
         {{"あ__"}, {"い", "か"}, needs(1)},
         {0, 0, 1, 0},
         true,
         {"あい@0,0;1,0=20"},
         {"あい_"},
         20,
         0,
         1,
         false},
        {"no word: refused", {{"う__"}, {"い"}, needs(1)}, {0, 0, 2, 0}, false, {}, {"う__"}, 0, 1, 1, false},
        {"an occupied square: refused",
         {{"あう_"}, {"い"}, needs(1)},
         {0, 0, 1, 0},
         false,
         {},
         {"あう_"},
         0,
         1,
         1,
         false},
        {"no square: refused",
         {{"あ._"}, {"い"}, needs(1)},
         {0, 0, 1, 0},
         false,
         {},
         {"あ._"},
         0,
         1,
         1,
         false},
        {"the last piece with squares left: stuck",
         {{"あ__"}, {"い"}, fillBoardCondition()},
         {0, 0, 1, 0},
         true,
         {"あい@0,0;1,0=20"},
         {"あい_"},
         20,
         0,
         0,
         true},
        {"the board filled: cleared, not stuck",
         {{"あ_"}, {"い"}, fillBoardCondition()},
         {0, 0, 1, 0},
         true,
         {"あい@0,0;1,0=20"},
         {"あい"},
         20,
         0,
         0,
         false},
        {"a lone character that is a word; another piece's character may be carried; no piece left: stuck",
         {{"___"}, {"い"}, needs(3)},
         {0, mojiOf("か"), 2, 0},
         true,
         {"か@2,0=10"},
         {"__か"},
         10,
         2,
         0,
         true},
    };
    for (const DropCase& c : cases) {
        const Position before = positionOf(c.board);
        Rules::Drop d = c.drop;
        // A 0 in the table is replaced by the character of the piece in that hand. The last case
        // names か itself while the hand holds い, so this has to leave a given character alone.
        if (d.moji == 0) {
            d.moji = before.hands[static_cast<std::size_t>(d.hand)].moji;
        }
        // Kept from before the call, so that the next check can tell whether the drop altered the
        // position it was given.
        const Position copy = before;
        const Rules::DropResult result = Rules::drop(before, dictionary.get(), d);
        EXPECT_TRUE(samePosition(before, copy)) << c.name << ": the position given is a value, never changed";
        EXPECT_EQ(result.accepted, c.accepted) << c.name;
        std::vector<std::string> words;
        // Flattens each found word into text such as あい@0,0;1,0=20, so that one vector comparison
        // covers the words, their squares, their scores and their order.
        for (const FoundWord& w : result.words) {
            std::string s = utf8(w.entry.word) + "@";
            for (std::size_t i = 0; i < w.positions.size(); ++i) {
                s += (i ? ";" : "") + std::to_string(w.positions[i].x) + "," +
                     std::to_string(w.positions[i].y);
            }
            words.push_back(s + "=" + std::to_string(w.score));
        }
        EXPECT_EQ(words, c.words) << c.name;
        EXPECT_EQ(mojiRows(result.after), c.after) << c.name;
        EXPECT_EQ(result.after.score, c.score) << c.name;
        EXPECT_EQ(result.after.clearType.number, c.need) << c.name;
        EXPECT_EQ(result.after.remainingHands, c.remaining) << c.name;
        EXPECT_EQ(result.after.stuck, c.stuck) << c.name;
        // An accepted drop files a single history entry, not one per word; a refused drop files
        // none.
        EXPECT_EQ(result.after.history.size(), c.accepted ? 1u : 0u) << c.name;
        if (c.accepted) {
            EXPECT_EQ(result.after.history.back().points, c.score) << c.name;
            // Taking it back gives the position it came from.
            EXPECT_TRUE(samePosition(Rules::takeBack(result.after), before)) << c.name;
        } else {
            // A refused drop hands back a position equal to the one it was given, so a caller may
            // take over the result either way.
            EXPECT_TRUE(samePosition(result.after, before)) << c.name;
        }
    }
}

// The rows after taking back are listed apart from the starting rows because the two can differ: a
// turn that overwrote squares does not bring them back.
struct MoveCase {
    const char* name;
    std::vector<std::string> rows;
    std::function<void(State&)> shape;
    int x, y; // where い is dropped
    int kind; // of the move reported, 0 for none
    bool made;
    std::vector<std::string> after;
    std::vector<std::string> takenBack; // after takeBack
};

TEST(Rules, TheGroupMovesAfterTheWordsAndMovesBackOnTakeBack) {
    const auto dictionary = wordsOf({"あい", "い"});
    // The colour that ties a group together. The shapes capture it by reference, which holds
    // because they run inside this test.
    const int G = 0x112233;
    // The half turn about (0.5, 1.0) sends (x, y) to (1 - x, 2 - y): あ goes from (0, 0) to (1, 2)
    // and い from (1, 0) to (0, 2), so the bottom row reads いあ and the top row is left as holes.
    // Taking back turns them up again and leaves holes in the bottom row, where there had been two
    // empty squares.
    const MoveCase cases[] = {
        {"an arrow slides its group into the holes",
         {"あ_..", "____"},
         [&](State& s) { group(s, 0, 0, 1, G, CELL_RIGHT); },
         1,
         0,
         CELL_RIGHT,
         true,
         {".あい.", "____"},
         {"あ_..", "____"}},
        {"a slide blocked by another colour does not happen",
         {"あ_う", "___"},
         [&](State& s) { group(s, 0, 0, 1, G, CELL_RIGHT); },
         1,
         0,
         0,
         false,
         {"あいう", "___"},
         {"あ_う", "___"}},
        {"a slide off the board does not happen",
         {"_あ_", "___"},
         [&](State& s) { group(s, 0, 1, 2, G, CELL_RIGHT); },
         2,
         0,
         0,
         false,
         {"_あい", "___"},
         {"_あ_", "___"}},
        {"a half turn carries the group over other squares, which it overwrites and does not give back",
         {"あ_", "..", "__"},
         [&](State& s) { group(s, 0, 0, 1, G, CELL_I1, 0.5f, 1.0f); },
         1,
         0,
         CELL_I1,
         true,
         {"..", "..", "いあ"},
         {"あ_", "..", ".."}},
    };
    for (const MoveCase& c : cases) {
        // A need of 9 keeps the stage from being cleared by the drop, because a cleared stage
        // would hold the move back, as the next test shows.
        const Position before = positionOf({c.rows, {"い"}, needs(9)}, c.shape);
        const Rules::DropResult result = Rules::drop(before, dictionary.get(), {0, mojiOf("い"), c.x, c.y});
        // Stops the test on a refusal, since the history read below would then be empty and back()
        // on it undefined.
        ASSERT_TRUE(result.accepted) << c.name;
        EXPECT_EQ(result.move.kind, c.kind) << c.name;
        EXPECT_EQ(result.moveMade, c.made) << c.name;
        EXPECT_EQ(mojiRows(result.after), c.after) << c.name;
        // A move that was made is not enough for this flag: its kind must also be a slide, so the
        // half turn is expected to leave it unset.
        EXPECT_EQ(result.after.history.back().arrowMoved, c.made && isSlideType(c.kind)) << c.name;
        EXPECT_EQ(mojiRows(Rules::takeBack(result.after)), c.takenBack) << c.name;
    }
}

// The same slide as in the first move case, but あい brings the need from 1 to 0 before the group's
// turn comes. The move is still reported while the characters stay in columns 0 and 1.
TEST(Rules, AMoveLeftWhenTheWordsClearTheStageIsNotMade) {
    const auto dictionary = wordsOf({"あい"});
    const Position before =
        positionOf({{"あ_..", "...."}, {"い"}, needs(1)}, [](State& s) { group(s, 0, 0, 1, 7, CELL_RIGHT); });
    const Rules::DropResult result = Rules::drop(before, dictionary.get(), {0, mojiOf("い"), 1, 0});
    ASSERT_TRUE(result.accepted);
    EXPECT_TRUE(result.after.isCleared());
    EXPECT_EQ(result.move.kind, CELL_RIGHT) << "reported, so that the screen can queue it";
    EXPECT_FALSE(result.moveMade);
    EXPECT_EQ(mojiRows(result.after), (std::vector<std::string>{"あい..", "...."}));
    EXPECT_FALSE(result.after.history.back().arrowMoved);
}

TEST(Rules, TakeBackWithNothingFiledOnlyClearsStuck) {
    Position p = positionOf({{"あ_"}, {"い"}, needs(1)});
    p.stuck = true;
    const Position back = Rules::takeBack(p);
    EXPECT_FALSE(back.stuck);
    // Makes p the expected value: apart from the flag cleared here, taking back with an empty
    // history must leave everything as it was.
    p.stuck = false;
    EXPECT_TRUE(samePosition(back, p));
}

// With あ at (0, 0), the squares that can complete a word are (1, 0) to its right and (0, 1) below
// it. The big square touches neither side of あ, so no drop on it is listed.
TEST(Rules, LegalDropsListSquaresInReadingOrderOncePerSlotAndSkipTwinPieces) {
    const auto dictionary = wordsOf({"あい", "いあ", "あう"});
    // Row 0: あ, empty, a 2 x 2 big square at (2, 0); row 1: empty, empty, the square.
    const Position p =
        positionOf({{"あ___", "____"}, {"い", "う", "い"}, needs(9)}, [](State& s) { makeBig(s, 2, 0, 2); });
    // Writes a drop as hand@x,y followed by w and its word count; 1@0,1 w1 is the second piece
    // dropped at (0, 1), making one word.
    auto listed = [&](bool distinct) {
        std::vector<std::string> out;
        for (const Rules::LegalDrop& d : Rules::legalDrops(p, dictionary.get(), distinct)) {
            out.push_back(std::to_string(d.hand) + "@" + std::to_string(d.x) + "," + std::to_string(d.y) +
                          " w" + std::to_string(d.words));
        }
        return out;
    };
    // Squares are the outer order and hands the inner one. Hand 2 holds い like hand 0, so with
    // distinct set it is left out: two squares times two different pieces give 4 drops, against 6
    // below.
    EXPECT_EQ(listed(true), (std::vector<std::string>{"0@1,0 w1", "1@1,0 w1", "0@0,1 w1", "1@0,1 w1"}));
    EXPECT_EQ(listed(false), (std::vector<std::string>{"0@1,0 w1", "1@1,0 w1", "2@1,0 w1", "0@0,1 w1",
                                                       "1@0,1 w1", "2@0,1 w1"}));
    // Tokoroten 1: only the first piece left can be picked.
    Position first = p;
    first.tokoroten = 1;
    // Hand 0 still fits both squares, which leaves 2 of the 4 drops.
    EXPECT_EQ(Rules::legalDrops(first, dictionary.get(), true).size(), 2u);
    EXPECT_FALSE(Rules::isPickable(first, 1));
}

} // namespace
