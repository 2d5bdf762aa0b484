#include "GAME/BoardCellDrawer.h"

#include "Sequence/SpriteDrawer.h"

#include <cmath>
#include <numbers>

namespace BoardCells {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t YELLOW = 0xFFFFFF00u;
constexpr int MOJI_VU = 0x8394;    // ヴ
constexpr int MOJI_DASH = 0x815B;  // ー
constexpr int MOJI_FIRST = 0x829E; // one before the first hiragana

struct ClassGeometry {
    int cellSize;
    Tile plain;
    int bigY;
    int maxN;
    Tile big[9]; // index n; x and size
};

// Big squares of n cells take tiles n cells wide from one row of the panel picture.
const ClassGeometry CLASSES[3] = {
    {60,
     {1200, 540, 60},
     540,
     6,
     {{}, {}, {1080, 540, 120}, {900, 540, 180}, {660, 540, 240}, {360, 540, 300}, {0, 540, 360}}},
    {40,
     {1400, 218, 40},
     218,
     8,
     {{},
      {},
      {1320, 218, 80},
      {1200, 218, 120},
      {1040, 218, 160},
      {840, 218, 200},
      {600, 218, 240},
      {320, 218, 280},
      {0, 218, 320}}},
    {27,
     {945, 0, 27},
     0,
     8,
     {{},
      {},
      {891, 0, 54},
      {810, 0, 81},
      {702, 0, 108},
      {567, 0, 135},
      {405, 0, 162},
      {216, 0, 189},
      {0, 0, 216}}},
};

const ClassGeometry& geometry(int sizeClass) {
    const int i = sizeClass < 1 ? 0 : sizeClass > 3 ? 2 : sizeClass - 1;
    return CLASSES[i];
}

} // namespace

int cellSize(int sizeClass) {
    return geometry(sizeClass).cellSize;
}

Tile tile(int sizeClass, int n) {
    const ClassGeometry& g = geometry(sizeClass);
    if (n >= 2 && n <= g.maxN) {
        return g.big[n];
    }
    return g.plain; // also for a square larger than any tile of the picture
}

void glyphCell(int moji, int& srcX, int& srcY) {
    int column = 0;
    int row = 0;
    if (moji == MOJI_VU) {
        column = 4;
        row = 5;
    } else if (moji == MOJI_DASH) {
        column = 5;
        row = 5;
    } else {
        const int i = moji - MOJI_FIRST;
        column = ((i % 16) + 16) % 16;
        row = i < 0 ? 0 : i / 16;
    }
    srcX = column * GLYPH_CELL;
    srcY = row * GLYPH_CELL;
}

void markCell(int type, int& srcX, int& srcY) {
    struct Mark {
        int x, y;
    };
    static constexpr Mark MARKS[CELL_TYPE_COUNT] = {
        {240, 240},                                    // NOTHING (never drawn)
        {240, 240},                                    // BLOCK
        {160, 240},                                    // STAR
        {0, 3},     {80, 0},   {160, 0},   {240, 0},   // arrows
        {0, 83},    {80, 83},  {160, 83},  {240, 83},  // R1 ... R4
        {0, 160},   {80, 160}, {160, 160}, {240, 160}, // L1 ... L4
        {0, 240},   {80, 240},                         // I1, I2
    };
    const Mark m = type >= 0 && type < CELL_TYPE_COUNT ? MARKS[type] : Mark{240, 240};
    srcX = m.x;
    srcY = m.y;
}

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
    const Tile t = tile(sizeClass, cell.jumbo >= 2 ? cell.jumbo : 1);
    const int h = squareSide(cell, cellSize);
    const std::uint32_t g = static_cast<std::uint32_t>(cell.color) | 0xFF000000u;
    int markX = 0;
    int markY = 0;
    markCell(cell.type, markX, markY);
    drawTile(*drawers.shadow, x, y, 0, 0, h, h + 4, h, h + 4, true, angle, 0);
    drawTile(*drawers.found, x, y, markX, markY, h, h + 4, MARK_CELL, MARK_CELL, false, angle, g);
    if (cell.moji == 0) {
        return;
    }
    drawSprite(g, *drawers.panel, x, y - 3, t.x, t.y, h, h + 2, t.size, t.size + 2, WHITE);
    int r = h;
    int k = 0;
    if (highlighted && bounce >= 0 && bounce <= 30) {
        const double theta = bounce * std::numbers::pi / 15.0;
        const double scale = std::abs(std::sin(theta)) * (1.0 - theta / std::numbers::pi * 0.5) * 0.7 + 1.0;
        r = static_cast<int>(h * scale);
        k = static_cast<int>((scale * h - h) * 0.5);
    }
    int glyphX = 0;
    int glyphY = 0;
    glyphCell(cell.moji, glyphX, glyphY);
    drawSprite(0, *drawers.moji, x - k, y - k - 3, glyphX, glyphY, r, r, GLYPH_CELL, GLYPH_CELL,
               highlighted ? YELLOW : WHITE);
}

} // namespace BoardCells
