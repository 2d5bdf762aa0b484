/*
 * Turns menu keys into a lesson choice or an exit, with mFade timing both ends: it runs from 20 to
 * 0 on entry and from -20 to 0 on leaving.
 */
#include "Sequence/Tutorial/LessonMenu.h"

#include "GAME/MenuCursor.h"
#include "GAME/SoundSink.h"
#include "GAME/Sounds.h"

namespace Sequence::Tutorial {

LessonMenu::LessonMenu(int lesson) : mLesson(lesson) {}

void LessonMenu::advance() {
    ++mFrameCount;
    // Steps towards 0 from either side and rests there.
    mFade += mFade > 0 ? -1 : mFade < 0 ? 1 : 0;
}

bool LessonMenu::handleKeys(const MenuKeys& keys, bool canPlay, SoundSink& sound) {
    static constexpr MenuCursor LESSONS{LESSON_NUMBER, MenuCursor::Ends::WRAP, MenuCursor::Axis::VERTICAL};
    switch (LESSONS.step(mLesson, keys)) {
    case MenuCursor::Action::MOVED:
        sound.playSe(Se::MENU_MOVE);
        return false;
    case MenuCursor::Action::BACK:
        sound.playSe(Se::BACK);
        mExit = Exit::TITLE;
        // Blocks further keys at once; leaveNow() reports the exit after 20 calls of advance().
        mFade = -20;
        return false;
    case MenuCursor::Action::CONFIRM:
        // A missing lesson is refused silently and the menu stays open.
        if (!canPlay) {
            return false;
        }
        sound.playSe(Se::DECIDE);
        mExit = Exit::GAME;
        mFade = -20;
        return true;
    default:
        return false;
    }
}

} // namespace Sequence::Tutorial
