#pragma once

#include "Sequence/SpriteCell.h"

#include <cstdint>
#include <vector>

struct ClearType;
class SpriteDrawer;

namespace Sequence::Free {

// One picture of the clear-condition sentence under the detail panel.
struct SentencePiece {
    enum Sheet { CLEARCOND, PANEL, MOJI };
    Sheet sheet;
    int x, y;
    SpriteCell cell;
    int width, height; // on the screen
    std::uint32_t color;
    bool backdrop; // an opaque backing under a piece tile
};

// The sentence that tells a stage's clear condition, word pictures, numbers and object tiles left to right
// from x = 17. A type outside 1 ... 6 gives no sentence.
std::vector<SentencePiece> clearSentence(const ClearType& clear);
// Queues the sentence's pieces on the drawers of their sheets.
void drawClearSentence(const ClearType& clear, SpriteDrawer& clearCond, SpriteDrawer& panel,
                       SpriteDrawer& moji);

} // namespace Sequence::Free
