#pragma once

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

// The stage's picture in its series' sheet of 86 x 76 cells: the number's last digit is the column, the one
// before it the row.
void thumbCell(int stageNumber, int& srcX, int& srcY);
// The cell (0 ... 15) of the 4-column character sheet beside a stage, or -1 for none.
int characterCell(int series, const StageEntry& entry);
// Whether the grid hides rows above or below its five.
bool rowsHiddenAbove(int scroll);
bool rowsHiddenBelow(int count, int scroll);

// The highest difficulty that may be played, from the story's progress: 0 (EASY) ... 4 (EXTRA).
int unlockLevel(const SaveData& save);
// A stage of unknown difficulty is always open.
bool isUnlocked(const StageEntry& entry, int unlockLevel);

} // namespace Sequence::Free
