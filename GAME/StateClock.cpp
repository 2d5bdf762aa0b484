#include "GAME/SoundSink.h"
#include "GAME/State.h"

bool State::isTimeUp() {
    const int t = mTimeLimit;
    if (t == 0) {
        return true;
    }
    const unsigned n = mIdleFrames;
    if (n % 60 == 59 && t > 0) {
        // The extra frame keeps the tick from repeating while the counter stands still during a display.
        ++mIdleFrames;
        --mTimeLimit;
        return false;
    }
    if (n % 60 == 2 && n != mLastWarning) {
        // Once per counted second: the counter stands still while words or a move are shown.
        mLastWarning = n;
        if (t == 30) {
            playSe(Se::THIRTY_SECONDS);
            playSe(Se::VOICE_NOT_MUCH_TIME);
        } else if (t == 10) {
            playSe(Se::TEN_SECONDS);
        } else if (t >= 1 && t <= 9) {
            playSe(Se::COUNTDOWN);
        }
    }
    return false;
}
