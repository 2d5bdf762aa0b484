#pragma once

#include "Sequence/Story/Parent.h"

namespace Sequence::Story {

// A reward picture with its caption: shown after a fade from black, its caption turns at the first
// confirmation, and the second fades it out to the title. Seen once (its viewed flag).
class ClearIllust : public Child {
public:
    // n: 1 after the last chapter's ending, 2 when every story stage is cleared.
    ClearIllust(int n, ScreenServices& services);
    ~ClearIllust() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Story::ClearIllust"; }

    int number() const { return mNumber; }
    int confirmations() const { return mConfirmations; }
    int fade() const { return mFade; } // 20 -> 0 fading in, -20 -> 0 fading out
    bool isLeaving() const { return mConfirmations >= 2; }

private:
    int mNumber;
    ScreenServices* mServices;
    int mConfirmations = 0;
    int mFade = 20;
    bool mOpened = false;
};

} // namespace Sequence::Story
