#include "Sequence/Title.h"

#include "Sequence/ModeParents.h"
#include "Sequence/Parent.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/SpriteDrawer.h"
#include "Sequence/Textures.h"
#include "Sequence/TitleBadge.h"
#include "SpriteCells.h"

#include <VuroZiv/Framework.h>
#include <VuroZiv/Input/Manager.h>

#include <cmath>
#include <span>

namespace Sequence {

namespace {

using Key = VuroZiv::Input::Keyboard;
constexpr int kModeCountdown = 100;
constexpr SpriteCell kDigits[] = {Cells::sequence_title::DIGIT_0, Cells::sequence_title::DIGIT_1,
                                  Cells::sequence_title::DIGIT_2, Cells::sequence_title::DIGIT_3,
                                  Cells::sequence_title::DIGIT_4, Cells::sequence_title::DIGIT_5,
                                  Cells::sequence_title::DIGIT_6, Cells::sequence_title::DIGIT_7,
                                  Cells::sequence_title::DIGIT_8, Cells::sequence_title::DIGIT_9};

// The pictures each mode needs, requested when it is chosen and waited for before it starts.
constexpr int kStoryTextures[] = {Tex::STORY, Tex::SELECTOR, Tex::THUMBS_STORY, Tex::CLEAR_COND,
                                  Tex::PANEL, Tex::MOJI,     Tex::FOUND,        Tex::STORY_CHARA};
constexpr int kFreeTextures[] = {Tex::FREE,  Tex::SELECTOR, Tex::THUMBS_1, Tex::CLEAR_COND,
                                 Tex::PANEL, Tex::MOJI,     Tex::FOUND};
constexpr int kTutorialTextures[] = {Tex::TUTORIAL, Tex::SELECTOR, Tex::PANEL, Tex::MOJI, Tex::FOUND};

std::span<const int> modeTextures(int mode) {
    switch (mode) {
    case Title::ITEM_STORY:
        return kStoryTextures;
    case Title::ITEM_FREE:
        return kFreeTextures;
    default:
        return kTutorialTextures;
    }
}

constexpr int kModeVoice[] = {Se::VOICE_STORY_MODE, Se::VOICE_FREE_MODE, Se::VOICE_TUTORIAL};

void fill(SpriteDrawer& drawer, std::uint32_t color) {
    const VuroZiv::Framework framework = VuroZiv::Framework::instance();
    fillScreenRect(drawer, framework.width(), framework.height(), color);
}

} // namespace

TitleFlyer::TitleFlyer(VuroZiv::Random& random, SpriteDrawer& drawer) : mDrawer(&drawer) {
    if (random.getInt(15) == 0) {
        mScale = 2.0f;
        if (random.getInt(4) == 0) {
            mScale = 2.5f;
        }
    }
    mKind = random.getInt(3);
    mSpin = random.getFloat(-50.0f, 50.0f);
    mSpeed = random.getFloat(80.0f, 200.0f);
    mLaunchAngle = -random.getFloat(0.79f, 2.34f);
}

bool TitleFlyer::advanceAndDraw() {
    ++mAge;
    const float t = static_cast<float>(mAge) / 10.0f;
    const int step = static_cast<int>(std::cos(mLaunchAngle) * mSpeed / 10.0f);
    mY = static_cast<int>(750.0f + std::sin(mLaunchAngle) * mSpeed * t + 4.9f * t * t);
    mX += mMovingRight ? step : -step;
    if (mX > 700 || mX < -50) {
        mMovingRight = !mMovingRight;
    }
    if (mY > 750) {
        return true;
    }
    struct Look {
        float width, height;
        SpriteCell cell;
    };
    static constexpr Look kLooks[] = {{100, 100, Cells::sequence_title::FLYER_0},
                                      {120, 86, Cells::sequence_title::FLYER_1},
                                      {130, 90, Cells::sequence_title::FLYER_2}};
    const Look& look = kLooks[mKind];
    drawSprite(0, *mDrawer, mX, mY, static_cast<int>(mScale * look.width),
               static_cast<int>(mScale * look.height), look.cell, 0xFFFFFFFFu, mSpin * t);
    return false;
}

Title::Title() : Title(ITEM_STORY, 0) {
    sound().playSe(Se::TITLE_VOICE);
}

Title::Title(int cursor) : Title(cursor, 1) {}

Title::Title(int cursor, int menuShown)
    : mCursor(cursor), mMenuShown(menuShown),
      mDrawer(std::make_unique<SpriteDrawer>(Parent::instance()->textureBank().get(Tex::TITLE))),
      mRandom(static_cast<int>(static_cast<std::uint32_t>(VuroZiv::Framework::instance().calendarTime()))) {
    const SaveData& save = Parent::instance()->saveData();
    mStoryPercent = save.storyPercent();
    mFreePercent = save.freePercent();
}

Title::~Title() {
    Parent::instance()->textureBank().release(Tex::TITLE);
    mDrawer.reset();
}

void Title::handleMenuKeys() {
    const Key keyboard = VuroZiv::Input::Manager::keyboard();
    TextureBank& textures = Parent::instance()->textureBank();
    if (keyboard.isTriggered(Key::KEY_UP)) {
        sound().playSe(Se::MENU_MOVE);
        mCursor = mCursor - 1 < 0 ? ITEM_EXIT : mCursor - 1;
    } else if (keyboard.isTriggered(Key::KEY_DOWN)) {
        sound().playSe(Se::MENU_MOVE);
        mCursor = mCursor + 1 > ITEM_EXIT ? ITEM_STORY : mCursor + 1;
    } else if (keyboard.isTriggered('x') || keyboard.isTriggered(Key::KEY_ESC)) {
        sound().playSe(Se::BACK);
        mMenuShown = 0;
        mCursor = ITEM_STORY;
    } else if (keyboard.isTriggered('z') || keyboard.isTriggered(Key::KEY_RETURN)) {
        sound().playSe(Se::DECIDE);
        mCountdown = kModeCountdown;
        if (mCursor == ITEM_EXIT) {
            VuroZiv::Framework::instance().requestEnd();
            return;
        }
        sound().playSe(kModeVoice[mCursor]);
        for (int index : modeTextures(mCursor)) {
            textures.request(index);
        }
        mSelection = mCursor;
    }
}

Base* Title::startModeWhenReady() {
    if (mCountdown > 0) {
        --mCountdown;
    }
    if (mCountdown != 0) {
        return this;
    }
    sound().stopSe();
    for (int index : modeTextures(mSelection)) {
        if (!Parent::instance()->textureBank().isReady(index)) {
            return this; // the screen stays black until the pictures are in
        }
    }
    switch (mSelection) {
    case ITEM_STORY:
        return new Story::Parent(false);
    case ITEM_FREE:
        return new Free::Parent(0);
    default:
        return new Tutorial::Parent(0);
    }
}

void Title::drawBadge() {
    const int percent = mCursor == ITEM_STORY ? mStoryPercent : mCursor == ITEM_FREE ? mFreePercent : 0;
    if (percent <= 0) {
        return;
    }
    const double a = std::sin(mFrameCount / 20.0);
    const int dx = static_cast<int>(10 * std::cos(a));
    const int dy = static_cast<int>(10 * std::sin(a));
    const bool story = mCursor == ITEM_STORY;
    drawSprite(0, *mDrawer, dx + (story ? 525 : 520), dy + (story ? 305 : 355), Cells::sequence_title::BADGE);
    const int y = dy + (story ? 325 : 375);
    for (const BadgeDigit& d : badgeDigits(percent, dx + (story ? 563 : 558))) {
        drawSprite(0, *mDrawer, d.x, y, kDigits[d.digit]);
    }
}

Base* Title::update(Parent*) {
    ++mFrameCount;
    fill(*mDrawer, 0xFFFFFFFFu);
    for (auto& flyer : mFlyers) {
        if (flyer && flyer->advanceAndDraw()) {
            flyer.reset();
        } else if (!flyer) {
            flyer = std::make_unique<TitleFlyer>(mRandom, *mDrawer);
        }
    }
    drawSprite(0, *mDrawer, 115, 100, Cells::sequence_title::LOGO);
    if (!mMenuShown) {
        if (VuroZiv::Input::Manager::keyboard().isTriggered(' ')) {
            mMenuShown = 1;
            sound().playSe(Se::DECIDE);
        }
        drawSprite(0, *mDrawer, 120, 370, Cells::sequence_title::PRESS_KEY);
        mDrawer->draw();
        return this;
    }
    Base* result = this;
    if (mSelection < 0) {
        handleMenuKeys();
    } else {
        result = startModeWhenReady();
    }
    drawSprite(0, *mDrawer, 120, 346 + 50 * mCursor, Cells::sequence_title::CURSOR_BAR);
    drawBadge();
    struct Label {
        int y;
        SpriteCell cell;
    };
    static constexpr Label kLabels[] = {{350, Cells::sequence_title::MENU_STORY},
                                        {400, Cells::sequence_title::MENU_FREE},
                                        {450, Cells::sequence_title::MENU_TUTORIAL},
                                        {500, Cells::sequence_title::MENU_EXIT}};
    for (const Label& label : kLabels) {
        drawSprite(0, *mDrawer, 270, label.y, label.cell);
    }
    if (mCountdown < 20) {
        // An alpha of 256 wraps to 0 in the top byte, so the first faded frame covers nothing.
        const unsigned alpha = static_cast<unsigned>((20 - mCountdown) * 256 / 20);
        fill(*mDrawer, alpha << 24);
        if (mSelection >= 0 && mCountdown == 0) {
            fill(*mDrawer, 0xFF000000u);
        }
    }
    mDrawer->draw();
    return result;
}

} // namespace Sequence
