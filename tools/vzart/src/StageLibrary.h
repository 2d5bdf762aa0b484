// The boards of the stage files found under a folder, read just far enough to draw their miniatures.
// Stage files are Pxml text in CP932, read with the game's own Pxml reader and walked like the game walks them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VzArt {

struct BoardCell {
    int type = 0; // 0 NOTHING, 1 BLOCK, 2 STAR, 3..6 arrows, 7..16 turning squares
    int moji = 0; // two-byte code, 0 when empty
    uint32_t colour = 0;
    int jumbo = 0;
    int originX = -1, originY = -1;
};

struct Board {
    int number = 0;
    int width = 0;
    int height = 0;
    std::vector<BoardCell> cells; // row-major
    BoardCell& at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
    const BoardCell& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

// Reads one stage file's text; throws std::runtime_error when it has no usable board.
Board parseStage(const std::string& bytes, int numberFromName);

class StageLibrary {
public:
    // Every file named stg<number>.txt in the folder or below it (a missing folder gives an empty library).
    // A file that cannot be read as a board is reported on stderr and left out.
    static StageLibrary load(const std::string& folder);
    const Board* find(int number) const;
    const std::vector<std::string>& inputs() const { return mInputs; }

private:
    std::map<int, Board> mBoards;
    std::vector<std::string> mInputs;
};

} // namespace VzArt
