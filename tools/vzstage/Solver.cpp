#include "Solver.h"

#include "GAME/State.h"

#include <algorithm>
#include <vector>

Solver::Solver(State& state, double limitSeconds) : mState(state), mLimit(limitSeconds) {}

Solver::Result Solver::solve() {
    mStart = std::chrono::steady_clock::now();
    Result result;
    result.solved = mState.isCleared() || search();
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
    if ((mNodes & 63) == 0) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
        mTimedOut = spent > mLimit;
    }
    return mTimedOut;
}

// Counting bounds that no order of drops can beat.
bool Solver::isHopeless() const {
    const int kind = mState.mClearType.type;
    if (kind != ClearType::FILL_BOARD && kind != ClearType::FILL_STARS) {
        return false;
    }
    for (int h = 0; h < mState.mHands.size(); ++h) {
        if (mState.mHands[h].infinite && !mState.mHands[h].used) {
            return false;
        }
    }
    int empty = 0;
    for (int y = 0; y < mState.mHeight; ++y) {
        for (int x = 0; x < mState.mWidth; ++x) {
            const Cell& c = mState.cell(x, y);
            if (kind == ClearType::FILL_STARS) {
                empty += (c.type == CELL_STAR && c.moji == 0) ? 1 : 0;
            } else if (mState.isEmptySquare(x, y) && mState.slotOf(x, y) == CellPosition{x, y}) {
                ++empty;
            }
        }
    }
    return empty > mState.mRemainingHands;
}

// Squares with few choices first (a square that must be filled is best filled while it still can be), stars
// before plain squares when stars are asked for, and drops that count for the condition before others.
void Solver::order(std::vector<StageMove>& moves) const {
    std::vector<int> choices(static_cast<std::size_t>(mState.mWidth * mState.mHeight), 0);
    for (const StageMove& m : moves) {
        ++choices[static_cast<std::size_t>(m.x + m.y * mState.mWidth)];
    }
    const int kind = mState.mClearType.type;
    auto rank = [&](const StageMove& m) {
        const int options = choices[static_cast<std::size_t>(m.x + m.y * mState.mWidth)];
        const bool star = mState.cell(m.x, m.y).type == CELL_STAR;
        switch (kind) {
        case ClearType::FILL_BOARD:
            return std::make_tuple(0, options, -m.words, -m.longest);
        case ClearType::FILL_STARS:
            return std::make_tuple(star ? 0 : 1, options, -m.words, -m.longest);
        default:
            return std::make_tuple(-m.hits, -m.words, -m.longest, options);
        }
    };
    std::stable_sort(moves.begin(), moves.end(),
                     [&](const StageMove& a, const StageMove& b) { return rank(a) < rank(b); });
}

bool Solver::search() {
    ++mNodes;
    if (outOfTime()) {
        return false;
    }
    if (!mSeen.insert(positionKey(mState)).second || isHopeless()) {
        return false;
    }
    std::vector<StageMove> moves = legalMoves(mState, true);
    order(moves);
    std::vector<Cell> before(mState.mCells.begin(), mState.mCells.end());
    for (const StageMove& m : moves) {
        if (!playMove(mState, m.hand, m.x, m.y)) {
            continue;
        }
        mPath.push_back(m);
        if (mState.isCleared() || search()) {
            return true;
        }
        mPath.pop_back();
        mState.undo();
        // A turn that carried squares off the board, or a slide whose way back is blocked, cannot be undone
        // in full: the board is put back as it was.
        if (!std::equal(before.begin(), before.end(), mState.mCells.begin())) {
            std::copy(before.begin(), before.end(), mState.mCells.begin());
        }
        if (mTimedOut) {
            return false;
        }
    }
    return false;
}
