/*
 * Keeps a preview built for the selected entry alone: a change releases the old entry's preview
 * before the new one's is ensured, and selecting the same entry again only ensures it.
 */
#include "Sequence/Stage/SelectedStage.h"

#include "Sequence/ScreenServices.h"

namespace Sequence {

void SelectedStage::select(StageEntry* entry) {
    if (entry != mEntry) {
        if (mEntry) {
            mServices->releaseThumbnail(*mEntry);
        }
        mEntry = entry;
    }
    if (mEntry) {
        mServices->ensureThumbnail(*mEntry);
    }
}

} // namespace Sequence
