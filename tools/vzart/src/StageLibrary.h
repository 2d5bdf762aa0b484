// The boards of the stage files found under a folder, read just far enough to draw their miniatures. A board
// is read by the game's own stage-board reader, so a card shows exactly the board the game would load.
#pragma once

#include "GAME/StageBoard.h"

#include <map>
#include <string>
#include <vector>

namespace VzArt {

// Reads one stage file's text; throws std::runtime_error naming the fault when the game would not load its
// board.
StageBoard parseStage(const std::string& bytes);

class StageLibrary {
public:
    // Every file named stg<number>.txt in the folder or below it (a missing folder gives an empty library).
    // A file that cannot be read as a board is reported on stderr and left out.
    static StageLibrary load(const std::string& folder);
    const StageBoard* find(int number) const;
    const std::vector<std::string>& inputs() const { return mInputs; }

private:
    std::map<int, StageBoard> mBoards;
    std::vector<std::string> mInputs;
};

} // namespace VzArt
