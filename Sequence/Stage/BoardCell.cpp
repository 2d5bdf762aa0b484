/*
 * Draws one board square as up to four layered pictures, mark, tile and glyph lying over a shadow.
 * drawBoardCell settles whether the square draws at all, asks the helpers where its mark, piece
 * tile and character lie in their sheets, and hands each piece to its own drawer. A big square is
 * drawn once, from its origin cell, at n times the cell size.
 */
#include "Sequence/Stage/BoardCell.h"

#include "Sequence/SpriteDrawer.h"

#include <cstdint>

namespace Sequence {

namespace {

struct Mark {
    int x, y;
};

// The table is indexed by the cell type, so its order must follow the type values. A type outside
// the table gets the same corner as a block.
Mark markOf(int type) {
    static constexpr Mark kMarks[CELL_TYPE_COUNT] = {
        {240, 240}, {240, 240}, {160, 240},                                  // nothing, block, star
        {0, 3},     {80, 0},    {160, 0},   {240, 0},                        // arrows
        {0, 83},    {80, 83},   {160, 83},  {240, 83},                       // R1-R4
        {0, 160},   {80, 160},  {160, 160}, {240, 160}, {0, 240}, {80, 240}, // L1-L4, I1, I2
    };
    return type >= 0 && type < CELL_TYPE_COUNT ? kMarks[type] : Mark{240, 240};
}

// The piece tile of a square of n x n cells in the tile sheet: its top-left corner and its side.
struct Tile {
    int x, y, size;
};

// Class 1 with n = 3 gives the corner (900, 540) and the side 60 * 3 = 180. A side without a big
// tile, such as n = 7 in class 1, falls back to the plain one-cell tile, and a class outside 1 to
// 3 is clamped to the nearest.
Tile tileOf(int sizeClass, int n) {
    struct ClassTiles {
        int cellSize;
        int plainX, plainY;
        int bigY;
        int bigX[7]; // n = 2 ... 8; -1 where the class has no such tile
    };
    static constexpr ClassTiles kClasses[3] = {
        {60, 1200, 540, 540, {1080, 900, 660, 360, 0, -1, -1}},
        {40, 1400, 218, 218, {1320, 1200, 1040, 840, 600, 320, 0}},
        {27, 945, 0, 0, {891, 810, 702, 567, 405, 216, 0}},
    };
    const ClassTiles& c = kClasses[(sizeClass < 1 ? 1 : sizeClass > 3 ? 3 : sizeClass) - 1];
    if (n >= 2 && n <= 8 && c.bigX[n - 2] >= 0) {
        return {c.bigX[n - 2], c.bigY, c.cellSize * n};
    }
    return {c.plainX, c.plainY, c.cellSize};
}

} // namespace

// Codes count from 0x829E in rows of 16: 0x82B0 is 18 past it, so column 2, row 1. The two
// characters outside the hiragana run take the cells just after its last one, 0x82F1, which lands
// at column 3, row 5.
void mojiCell(int moji, int& column, int& row) {
    if (moji == 0x8394) { // the voiced u of katakana
        column = 4;
        row = 5;
    } else if (moji == 0x815B) { // the long-vowel bar
        column = 5;
        row = 5;
    } else {
        const int i = moji - 0x829E;
        column = i % 16;
        row = i / 16;
    }
}

void drawBoardCell(const BoardCellDrawers& drawers, const Cell& cell, int column, int row, int x, int y,
                   int cellSize, int sizeClass) {
    if (cell.type == CELL_NOTHING) {
        return;
    }
    const bool big = cell.jumbo > 0;
    if (big && (cell.jumboX != column || cell.jumboY != row)) {
        return;
    }
    const int n = big ? cell.jumbo : 1;
    const int h = cellSize * n;
    const Mark mark = markOf(cell.type);
    const std::uint32_t g = static_cast<std::uint32_t>(cell.color) | 0xFF000000u;
    drawTile(drawers.shadow, x, y, 0, 0, h, h + 4, 0, 0, true, 0.0, 0);
    drawTile(drawers.found, x, y, mark.x, mark.y, h, h + 4, 80, 80, false, 0.0, g);
    if (cell.moji == 0) {
        return;
    }
    const Tile tile = tileOf(sizeClass, n);
    drawSprite(g, drawers.panel, x, y - 3, tile.x, tile.y, h, h + 2, tile.size, tile.size + 2);
    int glyphColumn = 0;
    int glyphRow = 0;
    mojiCell(cell.moji, glyphColumn, glyphRow);
    drawSprite(0, drawers.moji, x, y - 3, glyphColumn * 194, glyphRow * 194, h, h, 194, 194);
}

} // namespace Sequence
