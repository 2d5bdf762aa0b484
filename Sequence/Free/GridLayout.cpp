/*
 * Plain arithmetic behind the stage grid: where a card lies, which sheet cell depicts a stage, and
 * whether a stage may be played. A card's index and the scroll go through cardPlace to a column
 * and row, which cardPosition turns into pixels. unlockLevel condenses the save data into one
 * number, which isUnlocked compares with a stage's difficulty.
 */
#include "Sequence/Free/GridLayout.h"

#include "Sequence/Free/SelectMenu.h"
#include "Sequence/SaveData.h"
#include "Sequence/Stage/StageEntry.h"
#include "SpriteCells.h"

#include <algorithm>
#include <iterator>

namespace Sequence::Free {

CardPlace cardPlace(int index, int scroll) {
    const int slot = index + 4 * scroll; // place in the view, row 0 at the top
    const int first = scroll < 0 ? -4 : 0;
    // The row above the view is admitted only once the grid is scrolled; the upper bound admits
    // six rows, slots 0 to 23.
    if (slot < first || slot > 23) {
        return {false, 0, 0};
    }
    // Adding 4 before dividing keeps slots -4 to -1 from rounding toward zero into row 0: index 5
    // at scroll -2 is slot -3, which gives column 1, row -1.
    return {true, index % 4, (slot + 4) / 4 - 1};
}

void cardPosition(const CardPlace& place, double t, int& x, int& y) {
    x = static_cast<int>(93 * place.column + 57 + 359 * t);
    y = 95 + 83 * place.row;
}

SpriteCell thumbCell(int series, int stageNumber) {
    static constexpr SpriteFamily<100> CARDS[] = {
        Cells::sequence_thumbs_1::STG, Cells::sequence_thumbs_2::STG, Cells::sequence_thumbs_3::STG,
        Cells::sequence_thumbs_4::STG, Cells::sequence_thumbs_5::STG, Cells::sequence_thumbs_6::STG,
        Cells::sequence_thumbs_7::STG, Cells::sequence_thumbs_8::STG, Cells::sequence_thumbs_9::STG};
    static_assert(std::size(CARDS) == SelectMenu::SERIES_NUMBER);
    // A series out of range takes the nearest sheet, so the array index stays valid.
    const int i = series < 0                            ? 0
                  : series >= SelectMenu::SERIES_NUMBER ? SelectMenu::SERIES_NUMBER - 1
                                                        : series;
    return CARDS[i][stageNumber];
}

int characterCell(int series, const StageEntry& entry) {
    if (series == 7) {
        // The eighth series shows the stage's own character.
        return entry.chara >= 83 && entry.chara <= 123 ? entry.chara - 83 : -1;
    }
    // The tens digit: stage 123 gives 2.
    return entry.stageNumber() / 10 % 10;
}

SpriteCell characterSheetCell(int series, int number) {
    // A sheet past the eighth is cut like the eighth.
    return familyCell(std::min(series, 7), number, Cells::chara_free1::CHARA, Cells::chara_free2::CHARA,
                      Cells::chara_free3::CHARA, Cells::chara_free4::CHARA, Cells::chara_free5::CHARA,
                      Cells::chara_free6::CHARA, Cells::chara_free7::CHARA, Cells::chara_free8::CHARA);
}

bool rowsHiddenAbove(int scroll) {
    return scroll < 0;
}

bool rowsHiddenBelow(int count, int scroll) {
    // Rounds up to whole rows: 21 cards make 6, so a row is hidden at scroll 0 (6 > 5) but none at
    // -1 (6 > 6 fails).
    const int rows = (count + 3) / 4;
    return rows > 5 - scroll;
}

int unlockLevel(const SaveData& save) {
    if (save.isStoryCleared()) {
        return 4;
    }
    // The highest chapter comes first because the first match returns.
    for (const auto& [chapter, level] : {std::pair{5, 3}, std::pair{3, 2}, std::pair{1, 1}}) {
        if (save.clearedInChapter(chapter) >= 5) {
            return level;
        }
    }
    return 0;
}

bool isUnlocked(const StageEntry& entry, int level) {
    return difficultyIndex(entry) <= level;
}

} // namespace Sequence::Free
