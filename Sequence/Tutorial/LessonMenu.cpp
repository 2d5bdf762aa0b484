#include "Sequence/Tutorial/LessonMenu.h"

#include "GAME/SoundSink.h"
#include "GAME/Sounds.h"

namespace Sequence::Tutorial {

LessonMenu::LessonMenu(int lesson) : mLesson(lesson) {}

void LessonMenu::advance() {
    ++mFrameCount;
    mFade += mFade > 0 ? -1 : mFade < 0 ? 1 : 0;
}

bool LessonMenu::handleKeys(const MenuKeys& keys, bool canPlay, SoundSink& sound) {
    if (keys.up) {
        sound.playSe(Se::MENU_MOVE);
        mLesson = mLesson == 0 ? kLessonNumber - 1 : mLesson - 1;
    } else if (keys.down) {
        sound.playSe(Se::MENU_MOVE);
        mLesson = mLesson == kLessonNumber - 1 ? 0 : mLesson + 1;
    } else if (keys.back) {
        sound.playSe(Se::BACK);
        mExit = Exit::TITLE;
        mFade = -20;
    } else if (keys.confirm && canPlay) {
        sound.playSe(Se::DECIDE);
        mExit = Exit::GAME;
        mFade = -20;
        return true;
    }
    return false;
}

} // namespace Sequence::Tutorial
