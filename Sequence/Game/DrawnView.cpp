#include "Sequence/Game/DrawnView.h"

#include "GAME/StateDrawer.h"
#include "Sequence/Game/GameFonts.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/TextureBank.h"

namespace Sequence::Game {

namespace {

// Entries of the texture table.
enum Picture {
    DUMMY = 0,
    BACKGROUND = 15,
    BALLOON = 16,
    HOLDER = 17,
    HOLDER_BG = 18,
    FOUND = 19,
    PANEL = 20,
    MOJI = 21,
    DIC = 22,
    CLEAR_COND = 23,
    PAUSE = 24,
    SELECTOR = 25,
    WALL = 26,
    PORTRAIT = 27,
};

// Given back when a state goes; the next one reads them again. Panel, glyphs, clear panel and selector stay.
constexpr int RELEASED[] = {BACKGROUND, BALLOON, HOLDER, HOLDER_BG, FOUND, WALL, PORTRAIT, DIC, PAUSE};

GamePictures picturesOf(TextureBank& t) {
    GamePictures p{};
    p.wall = &t.get(WALL);
    p.background = &t.get(BACKGROUND);
    p.holderBg = &t.get(HOLDER_BG);
    p.dummy = &t.get(DUMMY);
    p.found = &t.get(FOUND);
    p.panel = &t.get(PANEL);
    p.moji = &t.get(MOJI);
    p.holder = &t.get(HOLDER);
    p.clearCond = &t.get(CLEAR_COND);
    p.portrait = &t.get(PORTRAIT);
    p.dic = &t.get(DIC);
    p.balloon = &t.get(BALLOON);
    p.pause = &t.get(PAUSE);
    p.selector = &t.get(SELECTOR);
    return p;
}

} // namespace

DrawnView::DrawnView(TextureBank& textures) : mTextures(textures) {
    GameTextLayers texts = makeGameTexts();
    mDrawer =
        std::make_unique<StateDrawer>(picturesOf(textures), std::move(texts.text), std::move(texts.overlay));
}

DrawnView::~DrawnView() {
    mDrawer.reset(); // the drawers go before the pictures they draw from
    for (int index : RELEASED) {
        mTextures.release(index);
    }
}

void DrawnView::drawReady(const State& state, int music) {
    const std::string* credit = music >= 0 && hasSound() ? &sound().credit(music) : nullptr;
    mDrawer->drawReady(state, credit);
}

void DrawnView::drawPlay(State& state) {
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
