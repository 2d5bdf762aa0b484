#pragma once

#include "Sequence/Base.h"

#include <memory>

namespace Sequence {

class ScreenServices;
class Title;

// The title's picture, drawn from what the title shows this frame. The title runs without one in tests.
class TitleView {
public:
    virtual ~TitleView() = default;
    virtual void draw(const Title&) {}
};

// The screen between the modes: the logo with flying characters, a press-a-key caption, then the menu of
// story, free, tutorial and exit, with the completion percentage beside the story and free items.
class Title : public Child {
public:
    enum Item { ITEM_STORY, ITEM_FREE, ITEM_TUTORIAL, ITEM_EXIT };
    using ViewMaker = std::unique_ptr<TitleView> (*)(ScreenServices& services);

    // After loading: the caption, and the title voice. On the root's services, drawn.
    Title();
    // Back from a mode: the menu at once with the cursor on the given item, silently. On the root's services,
    // drawn.
    explicit Title(int cursor);
    // On the given services: the caption for a negative item, else the menu on that item; without a view
    // maker nothing is drawn.
    Title(int item, ScreenServices& services, ViewMaker makeView = nullptr);
    ~Title() override;
    using Child::update;
    Base* update(Parent* parent) override;
    // The same step for callers without a root (tests).
    Base* step();
    const char* name() const override { return "Sequence::Title"; }

    int cursor() const { return mCursor; }
    bool isMenuShown() const { return mMenuShown != 0; }
    // True while this frame shows the press-a-key caption (also in the frame Space opens the menu).
    bool isCaptionShown() const { return mCaptionShown; }
    int selection() const { return mSelection; }
    int countdown() const { return mCountdown; }
    unsigned frameCount() const { return mFrameCount; }
    int storyPercent() const { return mStoryPercent; }
    int freePercent() const { return mFreePercent; }
    // The first menu screen after a failed save says that the progress is not being kept.
    bool isNotSavedShown() const { return mNotSavedShown; }

private:
    void handleMenuKeys();
    Base* startModeWhenReady();

    ScreenServices* mServices;
    int mCursor;
    int mMenuShown;
    bool mCaptionShown = false;
    unsigned mFrameCount = 0;
    int mStoryPercent = 0;
    int mFreePercent = 0;
    bool mNotSavedShown = false;
    int mCountdown = 0;
    int mSelection = -1;
    std::unique_ptr<TitleView> mView;
};

} // namespace Sequence
