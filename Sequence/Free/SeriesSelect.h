#pragma once

#include "Sequence/Free/Parent.h"
#include "Sequence/Free/SelectMenu.h"
#include "Sequence/Stage/SelectedStage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Sequence {
class ScreenServices;
struct StageEntry;
} // namespace Sequence

namespace Sequence::Free {

class SeriesSelect;

// The picture of the series and stage select, drawn from the screen's state; told when the menu opens or
// closes the grid or changes the series, so that it can change its sheets. The screen runs without one in
// tests.
class SeriesSelectView {
public:
    virtual ~SeriesSelectView() = default;
    virtual void changed(SelectMenu::Event) {}
    virtual void draw(const SeriesSelect&) {}
};

// Free mode's one screen: the list of nine series, and the card grid of the chosen series with the selected
// stage's details and board. A chosen stage is played as a free game and comes back here on the same card.
class SeriesSelect : public Child {
public:
    using ViewMaker = std::unique_ptr<SeriesSelectView> (*)(ScreenServices& services,
                                                            const SeriesSelect& screen);

    // resume: back from a free game, on the card stored in the services' selection. Without a view maker
    // nothing is drawn.
    SeriesSelect(bool resume, ScreenServices& services, ViewMaker makeView = nullptr);
    ~SeriesSelect() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Free::SeriesSelect"; }

    const SelectMenu& menu() const { return mMenu; }
    int unlockLevel() const { return mUnlockLevel; }
    bool isSeriesCleared(int series) const { return mSeriesCleared[static_cast<std::size_t>(series)]; }
    const StageEntry* selectedEntry() const { return mSelected.get(); }
    int stageCount() const { return static_cast<int>(mEntries.size()); }
    // The series' stages in list order, and whether each may be played.
    const StageEntry& entry(int index) const { return *mEntries[static_cast<std::size_t>(index)]; }
    bool isStageUnlocked(int index) const { return mUnlocked[static_cast<std::size_t>(index)] != 0; }
    ScreenServices& services() const { return *mServices; }
    // The first menu screen after a failed save says that the progress is not being kept.
    bool isNotSavedShown() const { return mNotSavedShown; }

private:
    void takeSeries();
    void selectStage();

    ScreenServices* mServices;
    unsigned mRepeat[4] = {};
    SelectMenu mMenu;
    int mUnlockLevel = 0;
    bool mNotSavedShown = false;
    std::array<bool, SelectMenu::SERIES_NUMBER> mSeriesCleared{};
    std::vector<StageEntry*> mEntries;   // the series' stages in list order
    std::vector<std::uint8_t> mUnlocked; // one flag per stage
    std::unique_ptr<SeriesSelectView> mView;
    SelectedStage mSelected; // after the view, so that the preview goes before the view's pictures
};

} // namespace Sequence::Free
