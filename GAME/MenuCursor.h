#pragma once

#include "GAME/MenuKeys.h"

// The cursor of a menu of `count` items, 0 ... count - 1, and how one frame of keys acts on it: a cursor key
// of the menu's axis moves it one item, else X goes back, else Z or Enter confirms. Whether the cursor keys
// repeat while held is chosen where the keys are read (menuKeysOf); the menu plays its move sound on MOVED.
struct MenuCursor {
    enum class Ends { STOP, WRAP }; // at an end the cursor stays, or goes round to the other end
    enum class Axis { VERTICAL, HORIZONTAL };
    // What the frame's keys did: nothing, a cursor key moved the cursor, a cursor key took the frame but the
    // cursor stayed at an end, back, or confirm.
    enum class Action { NONE, MOVED, STAYED, BACK, CONFIRM };

    int count;
    Ends ends = Ends::WRAP;
    Axis axis = Axis::VERTICAL;

    Action step(int& cursor, const MenuKeys& keys) const;
    // One item back (d < 0) or on (d > 0); true when the cursor moved.
    bool move(int& cursor, int d) const;
};
