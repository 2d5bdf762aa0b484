#pragma once

#include "Sequence/SpriteCell.h"

namespace Sequence {
class SaveData;
struct StageEntry;
} // namespace Sequence

namespace Sequence::Free {

// Where the cards of a series lie: 4 per row in list order, rows scrolled away at the top by -scroll. The row
// above the view and the sixth row are half hidden under the header and footer bars.
struct CardPlace {
    bool inView;
    int column; // u
    int row;    // v, -1 for the row above the view
};
CardPlace cardPlace(int index, int scroll);
// The card's top-left corner with the grid slid in by t (0 in the series list, 1 in the stage grid).
void cardPosition(const CardPlace& place, double t, int& x, int& y);

// The stage's card in the card sheet of series (0 ... 8); an empty cell for a stage the sheet has no card of.
SpriteCell thumbCell(int series, int stageNumber);
// The number of the cell of the series' character sheet shown beside a stage, or -1 for none.
int characterCell(int series, const StageEntry& entry);
// That cell of the character sheet of series (0 ... 7); an empty cell for a number the sheet has none of.
SpriteCell characterSheetCell(int series, int number);
// Whether the grid hides rows above or below its five.
bool rowsHiddenAbove(int scroll);
bool rowsHiddenBelow(int count, int scroll);

// The highest difficulty that may be played, from the story's progress: 0 (EASY) ... 4 (EXTRA).
int unlockLevel(const SaveData& save);
// A stage of unknown difficulty is always open.
bool isUnlocked(const StageEntry& entry, int unlockLevel);

} // namespace Sequence::Free
