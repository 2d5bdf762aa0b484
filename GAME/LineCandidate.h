#pragma once

#include "GAME/CellPosition.h"

// One line of the board read through the placed character, as the word search collects it.
struct LineCandidate {
    // Lines of a board (at most 19 x 14 cells) hold at most 19 characters.
    static constexpr int MAX_CHARACTERS = 20;

    char text[2 * MAX_CHARACTERS]; // two bytes per character
    CellPosition positions[MAX_CHARACTERS];
    int count = 0;  // characters
    int offset = 0; // bytes in front of the placed character

    bool isFull() const { return count == MAX_CHARACTERS; }
};
