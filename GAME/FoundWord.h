#pragma once

#include "GAME/CellPosition.h"
#include "GAME/DictionaryEntry.h"

#include <vector>

// A word completed by a placement, waiting in the queue to be shown.
struct FoundWord {
    DictionaryEntry entry;
    std::vector<CellPosition> positions; // the word's characters in reading order (origins for big squares)
    int score = 0;
    int clearHit = 0; // 0 or 1
};
