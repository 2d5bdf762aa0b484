#pragma once

namespace Sequence {

class ScreenServices;
struct StageEntry;

// The stage a menu has selected, whose board preview is kept built while it stays selected and let go when
// the selection moves on or the menu goes.
class SelectedStage {
public:
    explicit SelectedStage(ScreenServices& services) : mServices(&services) {}
    SelectedStage(const SelectedStage&) = delete;
    SelectedStage& operator=(const SelectedStage&) = delete;
    ~SelectedStage() { select(nullptr); }

    // Selects the entry, or none; the preview of the entry left goes, the selected one's is built if it is
    // not.
    void select(StageEntry* entry);
    StageEntry* get() const { return mEntry; }

private:
    ScreenServices* mServices;
    StageEntry* mEntry = nullptr;
};

} // namespace Sequence
