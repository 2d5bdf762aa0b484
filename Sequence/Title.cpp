/*
 * Runs the title as three stages told apart by two members: the caption while mMenuShown is 0, the
 * menu while mSelection is negative, and then the wait for the chosen mode. Each step() advances
 * one stage's logic, draws, and returns the screen to run next, which is this one until the mode
 * is made. Confirming a mode requests its pictures and starts a countdown, so the loading goes on
 * behind it.
 */
#include "Sequence/Title.h"

#include "GAME/MenuCursor.h"
#include "GAME/SoundSink.h"
#include "GAME/Sounds.h"
#include "Sequence/GameStart.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Textures.h"

#include <span>

namespace Sequence {

namespace {

// Counted in steps, starting with the one after the confirmation.
constexpr int MODE_COUNTDOWN = 100;
// Four items; ITEM_EXIT has to stay the last for this count to hold.
constexpr MenuCursor MENU{Title::ITEM_EXIT + 1, MenuCursor::Ends::WRAP, MenuCursor::Axis::VERTICAL};

// The pictures each mode needs, requested when it is chosen and waited for before it starts (the board
// previews draw with the untextured dummy).
constexpr int STORY_TEXTURES[] = {Tex::STORY, Tex::SELECTOR, Tex::THUMBS_STORY, Tex::CLEAR_COND, Tex::PANEL,
                                  Tex::MOJI,  Tex::FOUND,    Tex::STORY_CHARA,  Tex::DUMMY};
// Only the first series' thumbnail sheet and character are asked for here.
constexpr int FREE_TEXTURES[] = {Tex::FREE, Tex::SELECTOR, Tex::THUMBS_1,     Tex::CLEAR_COND, Tex::PANEL,
                                 Tex::MOJI, Tex::FOUND,    Tex::FREE_CHARA_1, Tex::DUMMY};
constexpr int TUTORIAL_TEXTURES[] = {Tex::TUTORIAL, Tex::SELECTOR, Tex::PANEL,
                                     Tex::MOJI,     Tex::FOUND,    Tex::DUMMY};

// The same list serves the request and the later wait, so no picture is waited for that was not
// requested.
std::span<const int> modeTextures(int mode) {
    switch (mode) {
    case Title::ITEM_STORY:
        return STORY_TEXTURES;
    case Title::ITEM_FREE:
        return FREE_TEXTURES;
    default:
        return TUTORIAL_TEXTURES;
    }
}

// Indexed by the cursor. Exit has no voice, so handleMenuKeys() must leave before reading this for
// it.
constexpr int MODE_VOICE[] = {Se::VOICE_STORY_MODE, Se::VOICE_FREE_MODE, Se::VOICE_TUTORIAL};
// The title's items are the modes' numbers.
static_assert(int{Title::ITEM_STORY} == int{GAME_MODE_STORY} &&
              int{Title::ITEM_FREE} == int{GAME_MODE_FREE} &&
              int{Title::ITEM_TUTORIAL} == int{GAME_MODE_TUTORIAL});

} // namespace

// A negative item starts at the caption with the cursor on story; otherwise the menu is open from
// the first frame.
Title::Title(int item, ScreenServices& services, ViewMaker makeView)
    : mServices(&services), mCursor(item < 0 ? ITEM_STORY : item), mMenuShown(item < 0 ? 0 : 1),
      mView(makeView ? makeView(services) : std::make_unique<TitleView>()) {
    SaveData& save = services.saveData();
    mStoryPercent = save.storyPercent();
    mFreePercent = save.freePercent();
    mNotSavedShown = save.takeNotSavedNotice();
    if (item < 0) {
        services.effects().playSe(Se::TITLE_VOICE);
    }
    services.prepareMenus();
}

Title::~Title() = default;

void Title::handleMenuKeys() {
    SoundSink& sound = mServices->effects();
    switch (MENU.step(mCursor, mServices->menuKeys(nullptr))) {
    case MenuCursor::Action::MOVED:
        sound.playSe(Se::MENU_MOVE);
        break;
    case MenuCursor::Action::BACK:
        sound.playSe(Se::BACK);
        // Back to the caption, with the cursor reset for the next opening.
        mMenuShown = 0;
        mCursor = ITEM_STORY;
        break;
    case MenuCursor::Action::CONFIRM:
        sound.playSe(Se::DECIDE);
        mCountdown = MODE_COUNTDOWN;
        if (mCursor == ITEM_EXIT) {
            mServices->requestEnd();
            // mSelection stays -1, so no mode is started.
            break;
        }
        sound.playSe(MODE_VOICE[mCursor]);
        for (int index : modeTextures(mCursor)) {
            mServices->requestPicture(index);
        }
        // From the next step on, this sends control to startModeWhenReady() and the menu keys are
        // no longer read.
        mSelection = mCursor;
        break;
    default:
        break;
    }
}

Base* Title::startModeWhenReady() {
    if (mCountdown > 0) {
        --mCountdown;
    }
    // Once at 0 the countdown stays there, so the picture check below is repeated each step until
    // it passes.
    if (mCountdown != 0) {
        return this;
    }
    mServices->stopSe();
    for (int index : modeTextures(mSelection)) {
        if (!mServices->isPictureReady(index)) {
            return this; // the screen stays black until the pictures are in
        }
    }
    return mServices->makeMode(mSelection, false);
}

Base* Title::update(Parent*) {
    return step();
}

Base* Title::step() {
    ++mFrameCount;
    // Taken before the keys are read, so the frame in which Space opens the menu still shows the
    // caption.
    mCaptionShown = !mMenuShown;
    Base* result = this;
    if (!mMenuShown) {
        if (mServices->menuKeys(nullptr).space) {
            mMenuShown = 1;
            mServices->effects().playSe(Se::DECIDE);
        }
    } else if (mSelection < 0) {
        handleMenuKeys();
    } else {
        result = startModeWhenReady();
    }
    // Also runs in the step that makes the next mode, so that frame is still drawn.
    mView->draw(*this);
    return result;
}

} // namespace Sequence
