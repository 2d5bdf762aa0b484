/*
 * Runs the reward picture one frame at a time: fade in, two confirmations, fade out, then the
 * title. The picture is requested on construction, the view opens it at the first update, and the
 * end of the fade-out records it as viewed and saves.
 */
#include "Sequence/Story/ClearIllust.h"

#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Story/Pictures.h"
#include "Sequence/Story/StoryBoard.h"
#include "Sequence/Story/StoryView.h"

namespace Sequence::Story {

namespace {

int picture(int n) {
    return n == 2 ? Tex::ILLUST_2 : Tex::ILLUST_1;
}

} // namespace

// Any number other than 2 counts as 1, so the picture and the viewed index agree.
ClearIllust::ClearIllust(int n, ScreenServices& services) : mNumber(n == 2 ? 2 : 1), mServices(&services) {
    services.requestPicture(picture(mNumber));
}

ClearIllust::~ClearIllust() {
    mServices->releasePicture(picture(mNumber));
}

Base* ClearIllust::update(Parent* parent) {
    StoryView& view = parent->view();
    if (!mOpened) {
        view.openIllust(mNumber);
        mOpened = true;
    }
    // Steps towards 0 from either side: 20 counts down on entry, and -20 counts up on leaving.
    if (mFade != 0) {
        mFade += mFade > 0 ? -1 : 1;
    }
    if (isLeaving() && mFade == 0) {
        // The view lets go of its drawer before the picture under it is released.
        view.closeIllust();
        mServices->releasePicture(picture(mNumber));
        SaveData& save = mServices->saveData();
        // Picture 1 sets flag 9 and picture 2 sets flag 10.
        save.viewed[8 + mNumber] = true;
        save.save();
        return mServices->makeTitle(-1);
    }
    // Confirmations during a fade are ignored, so the caption cannot turn before the picture is
    // fully shown.
    if (mFade == 0 && !isLeaving() && mServices->menuKeys(parent->board().repeat).confirm) {
        if (++mConfirmations == 2) {
            mFade = -20;
        }
    }
    view.drawIllust(*this);
    return this;
}

} // namespace Sequence::Story
