/*
 * Draws the game screens by handing each call to one StateDrawer, set up with pictures from the
 * texture bank and two text layers. The constructor gathers these, and the destructor drops the
 * drawer before it gives back the pictures listed in RELEASED. The bank and the sound player are
 * only borrowed, so both must outlive the view.
 */
#include "Sequence/Game/DrawnView.h"

#include "GAME/StateDrawer.h"
#include "Sequence/Game/GameFonts.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/TextureBank.h"

namespace Sequence::Game {

namespace {

// Entries of the texture table.

// Given back when a state goes; the next one reads them again. Panel, glyphs, clear panel and selector stay.
constexpr int RELEASED[] = {Tex::BACKGROUND, Tex::BALLOON,  Tex::HOLDER, Tex::HOLDER_BG, Tex::FOUND,
                            Tex::WALL,       Tex::PORTRAIT, Tex::DIC,    Tex::PAUSE};

// The pointers refer to pictures the bank keeps, so a drawer built on them must be gone before
// their entries are released.
GamePictures picturesOf(TextureBank& t) {
    GamePictures p{};
    p.wall = &t.get(Tex::WALL);
    p.background = &t.get(Tex::BACKGROUND);
    p.holderBg = &t.get(Tex::HOLDER_BG);
    p.dummy = &t.get(Tex::DUMMY);
    p.found = &t.get(Tex::FOUND);
    p.panel = &t.get(Tex::PANEL);
    p.moji = &t.get(Tex::MOJI);
    p.holder = &t.get(Tex::HOLDER);
    p.clearCond = &t.get(Tex::CLEAR_COND);
    p.portrait = &t.get(Tex::PORTRAIT);
    p.dic = &t.get(Tex::DIC);
    p.balloon = &t.get(Tex::BALLOON);
    p.pause = &t.get(Tex::PAUSE);
    p.selector = &t.get(Tex::SELECTOR);
    return p;
}

} // namespace

DrawnView::DrawnView(TextureBank& textures, const SoundPlayer* sounds)
    : mTextures(textures), mSounds(sounds) {
    GameTextLayers texts = makeGameTexts();
    // Both text layers move into the drawer, so texts is empty afterwards.
    mDrawer =
        std::make_unique<StateDrawer>(picturesOf(textures), std::move(texts.text), std::move(texts.overlay));
}

// Members are destroyed only after this body has run, so without the reset the drawer would still
// exist while its pictures are released.
DrawnView::~DrawnView() {
    mDrawer.reset(); // the drawers go before the pictures they draw from
    for (int index : RELEASED) {
        mTextures.release(index);
    }
}

void DrawnView::drawReady(const State& state, int music) {
    // The credit is passed by address, not copied; a negative music number or a view without sound
    // gives null.
    const std::string* credit = music >= 0 && mSounds ? &mSounds->credit(music) : nullptr;
    mDrawer->drawReady(state, credit);
}

void DrawnView::drawPlay(const State& state) {
    mDrawer->drawPlay(state);
}
void DrawnView::drawPause(const State& state, int bestScore) {
    mDrawer->drawPause(state, bestScore);
}
void DrawnView::drawTimeUp(const State& state) {
    mDrawer->drawTimeUp(state);
}
void DrawnView::drawClear(const State& state) {
    mDrawer->drawClear(state);
}
void DrawnView::drawViewDic(const State& state) {
    mDrawer->drawViewDic(state);
}

} // namespace Sequence::Game
