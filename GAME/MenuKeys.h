#pragma once

class KeySnapshot;

// One frame of a menu's keys: the four cursor keys (pressed, or repeating where the menu lets them repeat),
// Z or Enter, X or Escape, and Space.
struct MenuKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool confirm = false;
    bool back = false;
    bool space = false;
};

// The keys of a frame as a menu reads them. With counters (one per cursor key: up, down, left, right, owned
// by the caller) held cursor keys repeat; without, a cursor key counts only on the frame it goes down.
MenuKeys menuKeysOf(const KeySnapshot& keys, unsigned* repeatCounters = nullptr);
