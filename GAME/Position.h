#pragma once

#include "GAME/Cell.h"
#include "GAME/CellPosition.h"
#include "GAME/ClearType.h"
#include "GAME/Hand.h"
#include "GAME/PlacementRecord.h"

#include <vector>

// The cells of a board as the rules read them; the slot of a cell is where its character is kept, the origin
// of its big square. It points into a board it does not own.
struct BoardView {
    const Cell* cells = nullptr;
    int width = 0;
    int height = 0;

    bool isOnBoard(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    const Cell& cell(int x, int y) const { return cells[x + y * width]; }
    CellPosition slotOf(int x, int y) const {
        const Cell& c = cell(x, y);
        return c.jumbo >= 1 ? CellPosition{c.jumboX, c.jumboY} : CellPosition{x, y};
    }
    int mojiAt(int x, int y) const {
        const CellPosition slot = slotOf(x, y);
        return cell(slot.x, slot.y).moji;
    }
    bool isEmptySquare(int x, int y) const;
    bool hasEmptySquare() const;
    // The clear condition judged on the board (the words shown do not enter into it).
    bool meets(const ClearType& clearType) const;
};

// A stage between two drops, as a value: what the rules need to say which drops are legal, what a drop does
// and how it is taken back. The play screen's State shows the way from one position to the next.
struct Position {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells; // row-major, (x, y) at x + y * width
    std::vector<Hand> hands;
    int tokoroten = 0; // N > 0: only the first N pieces left can be picked
    int remainingHands = 0;
    int score = 0;
    ClearType clearType;                  // its number counts the hits still needed
    std::vector<PlacementRecord> history; // newest at the back
    bool stuck = false;

    BoardView board() const { return {cells.data(), width, height}; }
    bool isOnBoard(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    Cell& cell(int x, int y) { return cells[static_cast<std::size_t>(x + y * width)]; }
    const Cell& cell(int x, int y) const { return cells[static_cast<std::size_t>(x + y * width)]; }
    bool isCleared() const { return board().meets(clearType); }
};
