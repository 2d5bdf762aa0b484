/*
 * Turns one board cell into up to four drawing calls and supplies the pixel sizes, picture cells
 * and screen origin these need. Whatever depends on a size class comes from one table; drawSquare
 * fetches its tile, mark and glyph from the lookups above it and passes them to the caller's
 * drawers. The glyph map is built on the first glyph lookup and kept.
 */
#include "GAME/BoardCellDrawer.h"

#include "Sequence/SpriteDrawer.h"

#include "SpriteCells.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>

namespace BoardCells {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t YELLOW = 0xFFFFFF00u;

namespace panel = Cells::game_panel;
namespace marks = Cells::game_found;

// Tiles of one size class. Entries of big outside 2 ... maxN stay empty, so an index has to be
// checked against maxN first.
struct ClassGeometry {
    int cellSize;
    SpriteCell plain;
    int maxN;
    SpriteCell big[9]; // index n
};

// Big squares of n cells take tiles n cells wide from one row of the panel picture.
constexpr ClassGeometry CLASSES[3] = {
    {60,
     panel::TILE_1,
     6,
     {{},
      {},
      panel::TILE_1_BIG2,
      panel::TILE_1_BIG3,
      panel::TILE_1_BIG4,
      panel::TILE_1_BIG5,
      panel::TILE_1_BIG6}},
    {40,
     panel::TILE_2,
     8,
     {{},
      {},
      panel::TILE_2_BIG2,
      panel::TILE_2_BIG3,
      panel::TILE_2_BIG4,
      panel::TILE_2_BIG5,
      panel::TILE_2_BIG6,
      panel::TILE_2_BIG7,
      panel::TILE_2_BIG8}},
    {27,
     panel::TILE_3,
     8,
     {{},
      {},
      panel::TILE_3_BIG2,
      panel::TILE_3_BIG3,
      panel::TILE_3_BIG4,
      panel::TILE_3_BIG5,
      panel::TILE_3_BIG6,
      panel::TILE_3_BIG7,
      panel::TILE_3_BIG8}},
};

// Clamps instead of failing: class 0 reads the first entry, class 5 the third.
const ClassGeometry& geometry(int sizeClass) {
    const int i = sizeClass < 1 ? 0 : sizeClass > 3 ? 2 : sizeClass - 1;
    return CLASSES[i];
}

// The glyph cells of the character picture by character code, read from their catalogue ids "moji-<code>".
std::map<int, SpriteCell> glyphCells() {
    std::map<int, SpriteCell> cells;
    for (const NamedSpriteCell& named : Cells::ALL) {
        if (named.cell.picture == Cells::game_moji::MOJI_829F.picture && named.id.starts_with("moji-")) {
            // Hexadecimal digits follow the five characters of the prefix: "moji-829F" becomes key
            // 0x829F. strtol needs a terminated string, hence the copy.
            const std::string code(named.id.substr(5));
            cells.emplace(static_cast<int>(std::strtol(code.c_str(), nullptr, 16)), named.cell);
        }
    }
    return cells;
}

} // namespace

int cellSize(int sizeClass) {
    return geometry(sizeClass).cellSize;
}

SpriteCell tile(int sizeClass, int n) {
    const ClassGeometry& g = geometry(sizeClass);
    // Class 1 stops at 6, so n = 7 gets the plain tile there but a tile of its own in class 2.
    if (n >= 2 && n <= g.maxN) {
        return g.big[n];
    }
    return g.plain; // also for a square larger than any tile of the picture
}

SpriteCell glyphCell(int moji) {
    static const std::map<int, SpriteCell> CELLS = glyphCells();
    const auto it = CELLS.find(moji);
    return it == CELLS.end() ? SpriteCell{Cells::game_moji::MOJI_829F.picture, 0, 0, 0, 0} : it->second;
}

SpriteCell markCell(int type) {
    // Indexed by CellType, so the entries must keep the order of that enum.
    static constexpr SpriteCell MARKS[CELL_TYPE_COUNT] = {
        marks::MARK_BLOCK, // NOTHING (never drawn)
        marks::MARK_BLOCK, marks::MARK_STAR, marks::MARK_RIGHT, marks::MARK_UP,
        marks::MARK_LEFT,  marks::MARK_DOWN, marks::MARK_R1,    marks::MARK_R2,
        marks::MARK_R3,    marks::MARK_R4,   marks::MARK_L1,    marks::MARK_L2,
        marks::MARK_L3,    marks::MARK_L4,   marks::MARK_I1,    marks::MARK_I2,
    };
    return type >= 0 && type < CELL_TYPE_COUNT ? MARKS[type] : marks::MARK_BLOCK;
}

// Half the spare room goes in front of the board: 10 x 8 cells of 40 pixels start at ((530 - 400)
// / 2 + 110, (400 - 320) / 2 + 20) = (175, 60).
Origin boardOrigin(int width, int height, int cs) {
    return {(AREA_WIDTH - width * cs) / 2 + AREA_X, (AREA_HEIGHT - height * cs) / 2 + AREA_Y};
}

int squareSide(const Cell& cell, int cellSize) {
    return cell.jumbo >= 2 ? cellSize * cell.jumbo : cellSize;
}

void drawSquare(const Drawers& drawers, int sizeClass, const Cell& cell, int cellX, int cellY, int x, int y,
                int cellSize, bool highlighted, int bounce, double angle) {
    if (cell.type == CELL_NOTHING) {
        return;
    }
    if (cell.jumbo >= 2 && (cell.jumboX != cellX || cell.jumboY != cellY)) {
        return; // the origin draws the whole big square
    }
    const SpriteCell t = tile(sizeClass, cell.jumbo >= 2 ? cell.jumbo : 1);
    const int h = squareSide(cell, cellSize);
    // The cell's colour is plain RGB, so full alpha is added here.
    const std::uint32_t g = static_cast<std::uint32_t>(cell.color) | 0xFF000000u;
    // The shadow's drawer has no picture: only its rectangle counts.
    drawTile(*drawers.shadow, x, y, 0, 0, h, h + 4, h, h + 4, true, angle, 0);
    drawTile(*drawers.found, x, y, h, h + 4, markCell(cell.type), false, angle, g);
    if (cell.moji == 0) {
        return;
    }
    drawSprite(g, *drawers.panel, x, y - 3, h, h + 2, t, WHITE);
    int r = h;
    int k = 0;
    if (highlighted && bounce >= 0 && bounce <= 30) {
        // Two hops, the second lower: theta runs from 0 to 2 pi, |sin| peaks twice and the damping
        // falls from 1 to 0. Bounce 5 gives 0.866 * 0.833 * 0.7 + 1 = 1.505, so a 40 pixel glyph
        // is drawn 60 wide.
        const double theta = bounce * std::numbers::pi / 15.0;
        const double scale = std::abs(std::sin(theta)) * (1.0 - theta / std::numbers::pi * 0.5) * 0.7 + 1.0;
        r = static_cast<int>(h * scale);
        // Half the growth, 10 pixels in that case, moves the corner back so that the glyph grows
        // around its centre.
        k = static_cast<int>((scale * h - h) * 0.5);
    }
    drawSprite(0, *drawers.moji, x - k, y - k - 3, r, r, glyphCell(cell.moji), highlighted ? YELLOW : WHITE);
}

} // namespace BoardCells
