/*
 * Ties a sprite drawer to the picture whose texture it is built on, and lets the drawer go first
 * on reset, move assignment and destruction.
 */
#include "Sequence/PictureDrawer.h"

#include "Sequence/SpriteDrawer.h"

namespace Sequence {

PictureDrawer::PictureDrawer() = default;

PictureDrawer::PictureDrawer(ScreenServices& services, int index)
    : mPicture(services, index), mDrawer(std::make_unique<SpriteDrawer>(mPicture.texture())) {}

PictureDrawer::PictureDrawer(PictureDrawer&&) noexcept = default;

PictureDrawer& PictureDrawer::operator=(PictureDrawer&& other) noexcept {
    if (this != &other) {
        // A memberwise move would replace the picture first, while the old drawer still stood on
        // its texture.
        reset();
        mPicture = std::move(other.mPicture);
        mDrawer = std::move(other.mDrawer);
    }
    return *this;
}

PictureDrawer::~PictureDrawer() {
    reset();
}

void PictureDrawer::reset() {
    mDrawer.reset();
    mPicture.reset();
}

} // namespace Sequence
