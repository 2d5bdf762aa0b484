/*
 * Looks for a clearing sequence by recursion: solve starts the clock, and search expands a
 * position through Rules::legalDrops and Rules::drop while mPath holds the drops made so far. A
 * branch ends when its key was met before, when too few pieces are left, or when time is out. The
 * node count, seen keys, path and timeout flag are shared by all levels and are not reset by
 * solve, so an object serves one run.
 */
#include "GAME/Solver.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// FNV-1a style mixing (xor, then multiply), taking a whole 64-bit value at a time; the order of
// the add calls affects the result.
struct KeyHash {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    }
};

} // namespace

Solver::Solver(const Position& start, const Dictionary& dictionary, double limitSeconds)
    : mStartPosition(start), mDictionary(dictionary), mLimit(limitSeconds) {}

std::uint64_t Solver::positionKey(const Position& state) {
    KeyHash key;
    for (const Cell& c : state.cells) {
        key.add(static_cast<std::uint32_t>(c.moji) | static_cast<std::uint64_t>(c.type) << 32);
        key.add(static_cast<std::uint32_t>(c.color) | static_cast<std::uint64_t>(c.jumbo) << 32);
    }
    std::vector<std::uint64_t> left;
    for (const Hand& piece : state.hands) {
        if (!piece.used) {
            // The low bit keeps infinite pieces apart from ordinary ones: moji 5 gives 11 when
            // infinite, else 10.
            left.push_back(static_cast<std::uint64_t>(piece.moji) << 1 | (piece.infinite ? 1 : 0));
        }
    }
    if (state.tokoroten == 0) {
        std::sort(left.begin(), left.end()); // without tokoroten the order of the list does not matter
    }
    key.add(0xFFFFFFFFull);
    for (std::uint64_t v : left) {
        key.add(v);
    }
    key.add(static_cast<std::uint32_t>(state.clearType.number));
    return key.h;
}

Solver::Result Solver::solve() {
    mStart = std::chrono::steady_clock::now();
    Result result;
    // A start that is already cleared counts as solved with no moves and no nodes.
    result.solved = mStartPosition.isCleared() || search(mStartPosition);
    result.timedOut = mTimedOut;
    result.moves = mPath;
    result.nodes = mNodes;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    return result;
}

bool Solver::outOfTime() {
    if (mTimedOut) {
        return true;
    }
    // The clock is read only at every 64th node to keep the check cheap, so even a tiny limit lets
    // 63 nodes through. Once set, the flag stays set.
    if ((mNodes & 63) == 0) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
        mTimedOut = spent > mLimit;
    }
    return mTimedOut;
}

// Counting bounds that no order of drops can beat.
bool Solver::isHopeless(const Position& position) {
    const int kind = position.clearType.type;
    if (kind != ClearType::FILL_BOARD && kind != ClearType::FILL_STARS) {
        return false;
    }
    for (const Hand& piece : position.hands) {
        if (piece.infinite && !piece.used) {
            return false;
        }
    }
    const BoardView board = position.board();
    int empty = 0;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const Cell& c = board.cell(x, y);
            if (kind == ClearType::FILL_STARS) {
                empty += (c.type == CELL_STAR && c.moji == 0) ? 1 : 0;
            } else if (board.isEmptySquare(x, y) && board.slotOf(x, y) == CellPosition{x, y}) {
                ++empty;
            }
        }
    }
    // A drop spends one piece and fills one slot, so 5 empty slots against 4 pieces are given up.
    return empty > position.remainingHands;
}

// Squares with few choices first (a square that must be filled is best filled while it still can be), stars
// before plain squares when stars are asked for, and drops that count for the condition before others.
void Solver::order(const Position& position, std::vector<Rules::LegalDrop>& moves) {
    std::vector<int> choices(static_cast<std::size_t>(position.width * position.height), 0);
    for (const Rules::LegalDrop& m : moves) {
        ++choices[static_cast<std::size_t>(m.x + m.y * position.width)];
    }
    const int kind = position.clearType.type;
    // Tuples compare from the left and the smallest goes first, so negated fields put larger
    // values first. For FILL_STARS, a star with 2 options (0, 2, ...) precedes a plain square with
    // 1 option (1, 1, ...).
    auto rank = [&](const Rules::LegalDrop& m) {
        const int options = choices[static_cast<std::size_t>(m.x + m.y * position.width)];
        const bool star = position.cell(m.x, m.y).type == CELL_STAR;
        switch (kind) {
        case ClearType::FILL_BOARD:
            return std::make_tuple(0, options, -m.words, -m.longest);
        case ClearType::FILL_STARS:
            return std::make_tuple(star ? 0 : 1, options, -m.words, -m.longest);
        default:
            return std::make_tuple(-m.hits, -m.words, -m.longest, options);
        }
    };
    // Being stable, the sort leaves ties in the order of legalDrops, which keeps runs repeatable.
    std::stable_sort(moves.begin(), moves.end(),
                     [&](const Rules::LegalDrop& a, const Rules::LegalDrop& b) { return rank(a) < rank(b); });
}

bool Solver::search(const Position& position) {
    ++mNodes;
    if (outOfTime()) {
        return false;
    }
    // The key is stored before the position is expanded, so a second arrival by another order of
    // drops stops here.
    if (!mSeen.insert(positionKey(position)).second || isHopeless(position)) {
        return false;
    }
    std::vector<Rules::LegalDrop> moves = Rules::legalDrops(position, &mDictionary, true, &mSearch);
    order(position, moves);
    for (const Rules::LegalDrop& m : moves) {
        const Rules::DropResult result =
            Rules::drop(position, &mDictionary,
                        {m.hand, position.hands[static_cast<std::size_t>(m.hand)].moji, m.x, m.y}, &mSearch);
        if (!result.accepted) {
            continue;
        }
        mPath.push_back(m);
        if (result.after.isCleared() || search(result.after)) {
            return true;
        }
        // Each level removes its own drop on failure, so mPath is empty again when the whole
        // search fails or times out.
        mPath.pop_back();
        if (mTimedOut) {
            return false;
        }
    }
    return false;
}
