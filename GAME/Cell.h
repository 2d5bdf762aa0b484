#pragma once

// One square of the board. Every field is a plain 32-bit value so that moving a group is a swap of records.
struct Cell {
    int type = 0;  // CellType
    int moji = 0;  // character standing here (0 = empty); in a big square only the origin holds it
    int color = 0; // fill colour (RGB) and identity of the group that slides or turns together
    int jumbo = 0; // size n of the big n x n square the cell belongs to; 0 = none
    int jumboX = -1;
    int jumboY = -1;
    float centerX = -1.0f; // turning centre in cell units
    float centerY = -1.0f;

    friend bool operator==(const Cell&, const Cell&) = default;
};

enum CellType {
    CELL_NOTHING = 0, // no square at all
    CELL_BLOCK = 1,
    CELL_STAR = 2,
    CELL_RIGHT = 3, // the arrows slide the colour group by one cell
    CELL_UP = 4,
    CELL_LEFT = 5,
    CELL_DOWN = 6,
    CELL_R1 = 7, // R: quarter turn clockwise, L: counter-clockwise, I: half turn; the digit is the drawing
    CELL_R2 = 8,
    CELL_R3 = 9,
    CELL_R4 = 10,
    CELL_L1 = 11,
    CELL_L2 = 12,
    CELL_L3 = 13,
    CELL_L4 = 14,
    CELL_I1 = 15,
    CELL_I2 = 16,
    CELL_TYPE_COUNT = 17,
};

inline bool isSlideType(int type) {
    return type >= CELL_RIGHT && type <= CELL_DOWN;
}
inline bool isTurnType(int type) {
    return type >= CELL_R1 && type <= CELL_I2;
}
