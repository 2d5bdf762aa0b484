#pragma once

#include "GAME/Cell.h"

#include <cstddef>
#include <vector>

// Cell size class of a board: 3 for the largest boards, 2 for middle ones, 1 for the small ones.
constexpr int boardSizeClass(int width, int height) {
    return (width > 13 || height > 10) ? 3 : (width > 6 || height > 5) ? 2 : 1;
}

// The squares of a stage file's board: its size and its cells, row by row.
struct StageBoard {
    // The board area of the screen holds 19 x 14 cells.
    static constexpr int MAX_WIDTH = 19;
    static constexpr int MAX_HEIGHT = 14;

    int width = 0;
    int height = 0;
    std::vector<Cell> cells;

    bool isOnBoard(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
    Cell& at(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
    int sizeClass() const { return boardSizeClass(width, height); }
};
