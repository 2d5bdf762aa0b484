// The solver on boards small enough to check by hand: the way it finds must clear the stage when replayed,
// and a stage without one is searched to the end.
#include "GameTestSupport.h"

#include "GAME/Rules.h"
#include "GAME/Solver.h"

using namespace GameTest;

namespace {

// Builds a position that is cleared by filling the board. The order of the pieces sets the hand
// numbers that the solver's moves refer to.
Position fillBoardPosition(const std::vector<std::string>& rows, const std::vector<const char*>& pieces) {
    State state(0, nullptr, nullptr, State::NoStage{});
    fillBoard(state, rows, static_cast<int>(pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        state.mHands[static_cast<int>(i)].moji = mojiOf(pieces[i]);
    }
    state.mClearType.type = ClearType::FILL_BOARD;
    return state.position();
}

TEST(Solver, FindsAWayThatClearsAndSearchesAStageWithoutOneToTheEnd) {
    const auto dictionary = wordsOf({"あい", "あう", "うい", "いえ"});
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<const char*> pieces;
        bool solvable;
        bool backtracks;
    };
    // In the second case い at (1, 0) makes あい, but the other い at (2, 0) would need いい or あいい,
    // which are not words, so one square stays empty.
    const Case cases[] = {
        // い is tried first and leads two drops deep (あいえ) to a dead end; あういえ fills the board.
        {"drops that lead nowhere are taken back", {"あ___"}, {"い", "う", "え"}, true, true},
        {"no order fills the board", {"あ__"}, {"い", "い"}, false, false},
    };
    for (const Case& c : cases) {
        const Position start = fillBoardPosition(c.rows, c.pieces);
        // The limit is generous for boards this small. With timedOut expected false, an unsolved
        // result means that the search ran out of drops, not of time.
        Solver solver(start, *dictionary, 60.0);
        const Solver::Result result = solver.solve();
        EXPECT_EQ(result.solved, c.solvable) << c.name;
        EXPECT_FALSE(result.timedOut) << c.name;
        EXPECT_GE(result.nodes, 1) << c.name;
        if (c.backtracks) {
            // The solution has three moves, one for each empty square, so a search that met the
            // dead end must count more nodes than that.
            EXPECT_GT(result.nodes, static_cast<long>(result.moves.size()))
                << c.name << ": searched beyond its way";
        }
        // Replays the moves through the rules themselves. Each move refers to the position left by
        // the one before, so p has to be replaced after every drop.
        Position p = start;
        for (const Rules::LegalDrop& m : result.moves) {
            ASSERT_TRUE(Rules::isPickable(p, m.hand)) << c.name;
            Rules::DropResult r = Rules::drop(
                p, dictionary.get(), {m.hand, p.hands[static_cast<std::size_t>(m.hand)].moji, m.x, m.y});
            ASSERT_TRUE(r.accepted) << c.name;
            p = std::move(r.after);
        }
        // Without a solution there are no moves to replay, p is still the start, and the start is
        // not cleared.
        EXPECT_EQ(p.isCleared(), c.solvable) << c.name;
        EXPECT_EQ(result.moves.empty(), !c.solvable) << c.name;
    }
}

// Both positions hold the same board and the same two pieces in exchanged slots. With a tokoroten
// of 1 just the first piece left can be picked, so the slots then decide which games are possible
// and the keys must differ.
TEST(Solver, PositionsThatLeadToTheSameGamesShareAKey) {
    const Position a = fillBoardPosition({"あ__"}, {"う", "い"});
    const Position swapped = fillBoardPosition({"あ__"}, {"い", "う"});
    EXPECT_EQ(Solver::positionKey(a), Solver::positionKey(swapped)) << "without tokoroten the order is free";
    Position ordered = a;
    ordered.tokoroten = 1;
    Position orderedSwapped = swapped;
    orderedSwapped.tokoroten = 1;
    EXPECT_NE(Solver::positionKey(ordered), Solver::positionKey(orderedSwapped)) << "with it, it is not";
    Position filled = a;
    // Changes one cell and leaves the pieces alone, which shows that the board is part of the key.
    filled.cell(1, 0).moji = mojiOf("い");
    EXPECT_NE(Solver::positionKey(a), Solver::positionKey(filled));
}

} // namespace
