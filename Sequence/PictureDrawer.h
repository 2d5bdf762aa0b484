#pragma once

#include "Sequence/HeldPicture.h"

#include <memory>

class SpriteDrawer;

namespace Sequence {

// A screen's drawer on a picture of the table that it holds for as long as the drawer lives; the drawer goes
// before the picture is let go.
class PictureDrawer {
public:
    PictureDrawer();
    PictureDrawer(ScreenServices& services, int index);
    PictureDrawer(PictureDrawer&&) noexcept;
    PictureDrawer& operator=(PictureDrawer&&) noexcept;
    ~PictureDrawer();

    SpriteDrawer& operator*() const { return *mDrawer; }
    SpriteDrawer* operator->() const { return mDrawer.get(); }
    explicit operator bool() const { return mDrawer != nullptr; }
    int index() const { return mPicture.index(); }

    // Takes the picture again if a screen before let it go.
    void refresh() const { mPicture.refresh(); }
    // Leaves the picture in the table for the screen that follows.
    void handOver() { mPicture.handOver(); }
    void reset();

private:
    HeldPicture mPicture;
    std::unique_ptr<SpriteDrawer> mDrawer; // after the picture, so that it goes first
};

} // namespace Sequence
