#pragma once

#include "GAME/Cell.h"
#include "Sequence/SpriteCell.h"

#include <cstdint>

class SpriteDrawer;

// Board geometry by size class and the drawing of one board square, shared by the game screens and the
// stage previews of the menus.
namespace BoardCells {

constexpr int AREA_WIDTH = 530; // the board is centred in this area of the screen
constexpr int AREA_HEIGHT = 400;
constexpr int AREA_X = 110;
constexpr int AREA_Y = 20;

// Cell size in pixels for a size class (1, 2 or 3).
int cellSize(int sizeClass);
// The character tile of the panel picture for a square of n cells (1 = a plain square): n cells of the class
// wide; the plain tile for a square larger than any tile of the picture, stretched when drawn.
SpriteCell tile(int sizeClass, int n);
// The glyph cell of a moji code in the character picture; an empty cell for a code it has no glyph of.
SpriteCell glyphCell(int moji);
// The mark of a square's type in the marks picture.
SpriteCell markCell(int type);

// The screen origin of a board of width x height cells: cell (x, y) lies at (originX + cs * x, originY + cs *
// y).
struct Origin {
    int x = 0;
    int y = 0;
};
Origin boardOrigin(int width, int height, int cellSize);

// The drawers one square uses: shadow (untextured), marks, tiles and glyphs.
struct Drawers {
    SpriteDrawer* shadow;
    SpriteDrawer* found;
    SpriteDrawer* panel;
    SpriteDrawer* moji;
};

// One square, the cell (cellX, cellY) of its board, at (x, y) on the screen, cellSize pixels a cell (the
// class's own size on the game screen, smaller in a preview; the tiles come from the class's pictures either
// way). An empty square is its shadow and its marked tile; a square with a character adds the character tile
// and the glyph. A big square is drawn whole from its origin; its other cells and the cells without a square
// draw nothing. A highlighted glyph is yellow and, for 0 <= bounce <= 30, jumps. angle turns the shadow and
// the marked tile (degrees, counter-clockwise); the tile and glyph stay upright.
void drawSquare(const Drawers& drawers, int sizeClass, const Cell& cell, int cellX, int cellY, int x, int y,
                int cellSize, bool highlighted = false, int bounce = -1, double angle = 0.0);
// Side in pixels of a square drawn cellSize pixels a cell: a big square is n cells wide.
int squareSide(const Cell& cell, int cellSize);

} // namespace BoardCells
