#pragma once

#include "Sequence/Free/Parent.h"
#include "Sequence/Free/SelectMenu.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SpriteDrawer;

namespace Sequence {
class ScreenText;
struct StageEntry;
} // namespace Sequence

namespace Sequence::Free {

// Free mode's one screen: the list of nine series, and the card grid of the chosen series with the selected
// stage's details and board. A chosen stage is played as a free game and comes back here on the same card.
class SeriesSelect : public Child {
public:
    explicit SeriesSelect(bool resume);
    ~SeriesSelect() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Free::SeriesSelect"; }

    const SelectMenu& menu() const { return mMenu; }
    int unlockLevel() const { return mUnlockLevel; }
    const StageEntry* selectedEntry() const { return mSelected; }
    int stageCount() const { return static_cast<int>(mEntries.size()); }

private:
    void takeSeries();
    void selectStage();
    void openCharacterSheet();
    void closeCharacterSheet();
    void draw();
    void drawGrid(double t);
    void drawDetails();

    unsigned mRepeat[4] = {};
    SelectMenu mMenu;
    int mUnlockLevel = 0;
    std::array<bool, SelectMenu::kSeriesNumber> mSeriesCleared{};
    std::unique_ptr<SpriteDrawer> mBack;
    std::unique_ptr<SpriteDrawer> mFront;
    std::unique_ptr<SpriteDrawer> mSelector;
    std::unique_ptr<SpriteDrawer> mThumbs; // the sheet of the series shown
    int mThumbsEntry = -1;
    std::unique_ptr<SpriteDrawer> mChara; // the series' character sheet, while the grid is open
    int mCharaEntry = -1;
    std::unique_ptr<SpriteDrawer> mClearCond;
    std::unique_ptr<SpriteDrawer> mPanel;
    std::unique_ptr<SpriteDrawer> mMoji;
    std::unique_ptr<ScreenText> mText;
    std::vector<StageEntry*> mEntries;   // the series' stages in list order
    std::vector<std::uint8_t> mUnlocked; // one flag per stage
    StageEntry* mSelected = nullptr;
};

} // namespace Sequence::Free
