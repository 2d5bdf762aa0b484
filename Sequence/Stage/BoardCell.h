#pragma once

#include "GAME/Cell.h"

class SpriteDrawer;

namespace Sequence {

// The four pictures a board square is drawn from, in their layer order.
struct BoardCellDrawers {
    SpriteDrawer& shadow; // untextured shapes only
    SpriteDrawer& found;  // square marks
    SpriteDrawer& panel;  // piece tiles
    SpriteDrawer& moji;   // glyphs
};

// Draws the square at (column, row) of a board at the screen position (x, y) with cells of cellSize pixels,
// taking the piece tiles of the board's size class (1, 2 or 3). Nothing squares and the parts of a big square
// other than its origin draw nothing; the origin draws the whole big square.
void drawBoardCell(const BoardCellDrawers& drawers, const Cell& cell, int column, int row, int x, int y,
                   int cellSize, int sizeClass);

// The glyph cell of a character in the 16-column glyph sheet.
void mojiCell(int moji, int& column, int& row);

} // namespace Sequence
