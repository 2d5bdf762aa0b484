#include "Sequence/Loading.h"

#include "GAME/Dictionary.h"
#include "Sequence/FirstScreen.h"
#include "Sequence/Parent.h"
#include "Sequence/SpriteDrawer.h"
#include "Sequence/Stage/StageList.h"
#include "Sequence/Textures.h"
#include "Sequence/Title.h"
#include "SpriteCells.h"

#include <VuroZiv/Framework.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace Sequence {

namespace {

std::function<Child*()>& firstScreen() {
    static std::function<Child*()> factory;
    return factory;
}

// The first screen's pictures, read while the loading screen runs: the title's unless a harness option chose
// another first screen.
std::vector<int>& pictures() {
    static std::vector<int> list{Tex::TITLE};
    return list;
}

std::function<void()>& preparation() {
    static std::function<void()> prepare;
    return prepare;
}
} // namespace

void setFirstScreen(std::function<Child*()> factory, std::span<const int> pictures,
                    std::function<void()> prepare) {
    firstScreen() = std::move(factory);
    Sequence::pictures().assign(pictures.begin(), pictures.end());
    preparation() = std::move(prepare);
}

void prepareFirstScreen() {
    for (int picture : pictures()) {
        Parent::instance()->textureBank().request(picture);
    }
    if (preparation()) {
        preparation()();
    }
}

Child* makeFirstScreen() {
    return firstScreen() ? firstScreen()() : new Title();
}

Loading::Loading() : mStageListFile(VuroZiv::FileIO::InFile::create(STAGE_LIST_FILE)) {}
Loading::~Loading() = default;

Base* Loading::update(Parent* parent) {
    if (!mLoaded) {
        // The first frame waits for the loading picture; the dictionary is left alone in this frame.
        mDrawer = std::make_unique<SpriteDrawer>(parent->textureBank().get(Tex::LOADING));
        prepareFirstScreen();
        mLoaded = true;
    } else if (parent->dictionary().loadStep()) {
        mDone = true;
    }
    if (mDone) {
        loadStageList(&parent->stageList());
        parent->saveData().setStageList(&parent->stageList());
        // No other screen draws the loading picture.
        mDrawer.reset();
        parent->textureBank().release(Tex::LOADING);
        return makeFirstScreen();
    }
    draw(parent);
    return this;
}

void Loading::draw(Parent* parent) {
    const VuroZiv::Framework framework = VuroZiv::Framework::instance();
    fillScreenRect(*mDrawer, framework.width(), framework.height(), 0xFFFFFFFFu);
    mAngle = (mAngle + 1) % 360;
    if (mAngle == 180 || mAngle == 1) {
        mSpeed = static_cast<float>(parent->nextLoadingRandom() % 8 + 1) / 3.0f;
    }
    const double radians = mAngle * std::numbers::pi / 180.0;
    // A figure of eight centred on the bottom edge: the runner shows only while the sine term is negative.
    const int x = static_cast<int>(400 + 250 * mSpeed * std::cos(radians));
    const int y = static_cast<int>(600 + 200 * mSpeed * std::sin(2 * radians));
    drawSprite(0, *mDrawer, x, y, 100, 100, Cells::sequence_loading::FLYER_0, 0xFFFFFFFFu, 360.0f * mSpeed);
    drawSprite(0, *mDrawer, 125, 250, Cells::sequence_loading::LOADING_CAPTION);
    mDrawer->draw();
}

} // namespace Sequence
