#pragma once

#include "Sequence/Base.h"

#include <VuroZiv/Random.h>

#include <array>
#include <memory>

class SpriteDrawer;

namespace Sequence {

// A small character thrown up from the bottom edge of the title, falling back under gravity.
class TitleFlyer {
public:
    TitleFlyer(VuroZiv::Random& random, SpriteDrawer& drawer);
    // Moves one frame and draws; true once it has fallen below the screen (then nothing is drawn).
    bool advanceAndDraw();

private:
    int mKind;
    int mX = 325;
    int mY = 750;
    bool mMovingRight = true;
    int mAge = 0;
    float mScale = 1.3f;
    float mSpin;
    float mSpeed;
    float mLaunchAngle;
    SpriteDrawer* mDrawer;
};

// The screen between the modes: the logo with flying characters, a press-a-key caption, then the menu of
// story, free, tutorial and exit, with the completion percentage beside the story and free items.
class Title : public Child {
public:
    enum Item { ITEM_STORY, ITEM_FREE, ITEM_TUTORIAL, ITEM_EXIT };

    // After loading: the caption, and the title voice.
    Title();
    // Back from a mode: the menu at once with the cursor on the given item, silently.
    explicit Title(int cursor);
    ~Title() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Title"; }

    int cursor() const { return mCursor; }
    bool isMenuShown() const { return mMenuShown != 0; }
    int selection() const { return mSelection; }
    int countdown() const { return mCountdown; }

private:
    Title(int cursor, int menuShown);
    void handleMenuKeys();
    Base* startModeWhenReady();
    void drawBadge();

    int mCursor;
    int mMenuShown;
    unsigned mFrameCount = 0;
    int mStoryPercent = 0;
    int mFreePercent = 0;
    std::array<std::unique_ptr<TitleFlyer>, 10> mFlyers;
    std::unique_ptr<SpriteDrawer> mDrawer;
    VuroZiv::Random mRandom;
    int mCountdown = 0;
    int mSelection = -1;
};

} // namespace Sequence
