#include "Sequence/Title.h"

#include "Sequence/Parent.h"
#include "Sequence/SpriteDrawer.h"

#include <VuroZiv/Framework.h>

namespace Sequence {

Title::Title() : Title(0) {}

Title::Title(int cursor)
    : mCursor(cursor), mDrawer(std::make_unique<SpriteDrawer>(Parent::instance()->textureBank().get(1))) {}

Title::~Title() {
    mDrawer.reset();
    Parent::instance()->textureBank().release(1);
}

Base* Title::update(Parent*) {
    const VuroZiv::Framework framework = VuroZiv::Framework::instance();
    fillScreenRect(*mDrawer, framework.width(), framework.height(), 0xFFFFFFFFu);
    drawSprite(0, *mDrawer, 125, 250, 0, 220, 471, 40, 471, 40, 0xFFFFFFFFu, 0.0f);
    mDrawer->draw();
    return this;
}

} // namespace Sequence
