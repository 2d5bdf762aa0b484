#pragma once

#include "Sequence/MenuKeys.h"

class SoundSink;

namespace Sequence::Tutorial {

// The tutorial's choice of lesson, free of drawing and files: the selected lesson, the fades and where the
// screen goes when it leaves.
class LessonMenu {
public:
    static constexpr int LESSON_NUMBER = 8;
    enum class Exit { NONE, TITLE, GAME };

    // A fresh menu starts on the first lesson; a resumed one on the lesson that was played.
    explicit LessonMenu(int lesson = 0);

    // The start of every frame: the frame count and one step of the fade.
    void advance();
    // True when the keys may be read this frame (not fading, not leaving).
    bool isWaitingForKeys() const { return mExit == Exit::NONE && mFade == 0; }
    // Once the fade-out has ended: where to go.
    Exit leaveNow() const { return mExit != Exit::NONE && mFade == 0 ? mExit : Exit::NONE; }
    // Reads one frame's keys; canPlay tells whether the selected lesson exists. True when a game was chosen
    // (the caller then requests the game's pictures).
    bool handleKeys(const MenuKeys& keys, bool canPlay, SoundSink& sound);

    int lesson() const { return mLesson; }
    int fade() const { return mFade; }
    unsigned frameCount() const { return mFrameCount; }
    Exit exit() const { return mExit; }

private:
    int mLesson;
    unsigned mFrameCount = 0;
    int mFade = 20;
    Exit mExit = Exit::NONE;
};

} // namespace Sequence::Tutorial
