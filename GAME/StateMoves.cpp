// The squares that move their whole colour group: arrows slide it by one cell, turning squares turn it.
#include "GAME/State.h"

namespace {

// One cell along the arrow, with y growing downward; a kind that is no arrow gives 0, 0.
void slideStep(int kind, int& dx, int& dy) {
    dx = kind == CELL_RIGHT ? 1 : kind == CELL_LEFT ? -1 : 0;
    dy = kind == CELL_DOWN ? 1 : kind == CELL_UP ? -1 : 0;
}

// The type a turning square takes when its group turns with it.
int turnedType(int moveKind, int type) {
    // Both tables are indexed by type minus CELL_R1 and hold raw type numbers, so they depend on
    // the order and the values of the cell types.
    static constexpr int CLOCKWISE[] = {8, 9, 10, 7, 14, 11, 12, 13, 16, 15};
    static constexpr int COUNTER_CLOCKWISE[] = {10, 7, 8, 9, 12, 13, 14, 11, 16, 15};
    if (!isTurnType(type)) {
        return type;
    }
    const bool clockwise = moveKind >= CELL_R1 && moveKind <= CELL_R4;
    return (clockwise ? CLOCKWISE : COUNTER_CLOCKWISE)[type - CELL_R1];
}

// Truncated toward zero; a centre so far off (or not a number) that the result has no int lands off the
// board.
int toCell(float v) {
    constexpr float LIMIT = 1.0e9f;
    // Written as a negated range because every comparison with a NaN is false, so a NaN lands here
    // too. The limit keeps the cast below within the range of a 32-bit int.
    if (!(v > -LIMIT && v < LIMIT)) {
        return -1;
    }
    return static_cast<int>(v);
}

// Turns a position about the centre: a quarter clockwise on the screen up to CELL_R4, a quarter
// counter-clockwise up to CELL_L4, else a half turn. About centre (2, 2), the square (3, 2) goes
// to (2, 3), (2, 1) or (1, 2).
void turnPosition(int kind, float cx, float cy, int& x, int& y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    float nx = 0.0f;
    float ny = 0.0f;
    if (kind <= CELL_R4) {
        nx = cy - fy + cx;
        ny = fx - cx + cy;
    } else if (kind <= CELL_L4) {
        nx = fy - cy + cx;
        ny = cx - fx + cy;
    } else {
        nx = 2 * cx - fx;
        ny = 2 * cy - fy;
    }
    x = toCell(nx);
    y = toCell(ny);
}

} // namespace

// Checks whether the whole colour group of the arrow at x, y can move one cell, and leaves the
// direction and the cells for slideGroup. Cells are appended, so the queue must be empty on entry.
// The group is every cell of that colour, adjacent or not.
bool State::slideTest(int x, int y, bool reverse) {
    if (!isOnBoard(x, y)) {
        return false; // the square was turned off the board
    }
    int k = cell(x, y).type;
    if (!isSlideType(k)) {
        return false;
    }
    if (reverse) {
        // Indexed from CELL_RIGHT, so the arrow types must stay in the order right, up, left,
        // down.
        static constexpr int OPPOSITE[] = {CELL_LEFT, CELL_DOWN, CELL_RIGHT, CELL_UP};
        k = OPPOSITE[k - CELL_RIGHT];
    }
    mMoveKind = k;
    int dx = 0;
    int dy = 0;
    slideStep(k, dx, dy);
    const int g = cell(x, y).color;
    // The far cells first, so that every cell moves into a hole or a place already vacated.
    const bool fromFar = k == CELL_RIGHT || k == CELL_DOWN;
    for (int i = 0; i < mWidth; ++i) {
        const int cx = fromFar ? mWidth - 1 - i : i;
        for (int j = 0; j < mHeight; ++j) {
            const int cy = fromFar ? mHeight - 1 - j : j;
            if (cell(cx, cy).color != g) {
                continue;
            }
            const int nx = cx + dx;
            const int ny = cy + dy;
            // A neighbour of the same colour does not block, since it moves as well. One blocked
            // cell cancels the move of the whole group.
            if (!isOnBoard(nx, ny) || (cell(nx, ny).type != CELL_NOTHING && cell(nx, ny).color != g)) {
                mMoveQueue.clear();
                return false;
            }
            mMoveQueue.push_back({cx, cy});
        }
    }
    return true;
}

void State::slideGroup(int& x, int& y) {
    if (!isSlideType(mMoveKind)) {
        return;
    }
    int dx = 0;
    int dy = 0;
    slideStep(mMoveKind, dx, dy);
    for (const CellPosition& p : mMoveQueue) {
        // The swap brings the hole back to the place just left, which works only in the queue's
        // order. With cells at columns 2 and 3 moving right, 3 goes to 4 first and leaves the hole
        // that 2 then takes.
        std::swap(cell(p.x, p.y), cell(p.x + dx, p.y + dy));
    }
    mMoveQueue.clear();
    x += dx;
    y += dy;
}

// Unlike slideTest, looks at no target cell: a turning square on the board always gets its group
// queued.
bool State::turnTest(int x, int y, bool reverse) {
    if (!isOnBoard(x, y)) {
        return false;
    }
    int k = cell(x, y).type;
    if (!isTurnType(k)) {
        return false;
    }
    if (reverse) {
        // Only the range of the kind sets the direction of the turn, so the first type of the
        // other range will do. A half turn is its own reverse and stays.
        if (k <= CELL_R4) {
            k = CELL_L1;
        } else if (k <= CELL_L4) {
            k = CELL_R1;
        }
    }
    mMoveKind = k;
    mMoveCenterX = cell(x, y).centerX;
    mMoveCenterY = cell(x, y).centerY;
    const int g = cell(x, y).color;
    for (int cy = 0; cy < mHeight; ++cy) {
        for (int cx = 0; cx < mWidth; ++cx) {
            if (cell(cx, cy).color == g) {
                mMoveQueue.push_back({cx, cy});
            }
        }
    }
    return true;
}

void State::turnGroup(int& x, int& y) {
    if (!isTurnType(mMoveKind)) {
        return;
    }
    // The whole group is lifted before any cell is put down, because a target may be the place of
    // a member not yet moved.
    std::vector<Cell> lifted;
    lifted.reserve(mMoveQueue.size());
    for (const CellPosition& p : mMoveQueue) {
        lifted.push_back(cell(p.x, p.y));
        cell(p.x, p.y) = Cell();
    }
    for (std::size_t i = 0; i < lifted.size(); ++i) {
        int nx = mMoveQueue[i].x;
        int ny = mMoveQueue[i].y;
        turnPosition(mMoveKind, mMoveCenterX, mMoveCenterY, nx, ny);
        // A cell turned off the board is dropped; one that lands on the board replaces what was
        // there.
        if (isOnBoard(nx, ny)) {
            Cell turned = lifted[i];
            turned.type = turnedType(mMoveKind, turned.type);
            cell(nx, ny) = turned;
        }
    }
    mMoveQueue.clear();
    // The caller's square follows its group and may end off the board, which slideTest and
    // turnTest check first.
    turnPosition(mMoveKind, mMoveCenterX, mMoveCenterY, x, y);
}
