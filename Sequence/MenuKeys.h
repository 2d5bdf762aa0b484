#pragma once

namespace Sequence {

// One frame of a menu's keys: the cursor keys after auto-repeat, Z or Enter, and X or Escape.
struct MenuKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool confirm = false;
    bool back = false;
};

// Reads this frame's keyboard; the four counters (up, down, left, right) carry the auto-repeat from frame to
// frame and belong to the screen.
MenuKeys readMenuKeys(unsigned repeatCounters[4]);

} // namespace Sequence
