#pragma once

#include "GAME/Cell.h"

#include <vector>

namespace VuroZiv::Pxml {
class Document;
}

namespace Sequence {

// The squares of one stage as its preview shows them: the board of the stage file and nothing else.
struct ThumbBoard {
    static constexpr int kMaxWidth = 19;
    static constexpr int kMaxHeight = 14;

    int width = 0;
    int height = 0;
    std::vector<Cell> cells; // row by row

    const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
    Cell& at(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
    // 3 for the largest boards, 2 for middle ones, 1 for the small ones.
    int sizeClass() const { return (width > 13 || height > 10) ? 3 : (width > 6 || height > 5) ? 2 : 1; }
};

// Reads the board of a stage document (text or binary). A board without a size, or whose rows or cells do not
// match it, stops the program with a fatal assertion.
ThumbBoard readThumbBoard(const VuroZiv::Pxml::Document& document);
// The same from "data/stage/stg<number>.txt", waiting until it has been read.
ThumbBoard loadThumbBoard(int stageNumber);

} // namespace Sequence
