#pragma once

// The piece selector: the list cursor over the unused pieces and the board cursor of a grabbed piece.
struct Holder {
    static constexpr int ROWS = 8; // rows of the visible window

    int held = 0;  // moji of the grabbed piece; 0 = nothing grabbed
    int row = 0;   // cursor row in the visible window, 0 ... 7
    int index = 0; // cursor position in the list of unused pieces
    int cursorX = 0;
    int cursorY = 0;
    unsigned repeat[4] = {}; // auto-repeat counters of up, down, left, right
};
