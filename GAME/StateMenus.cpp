// Menu input of the screens that interrupt or end play: pause, time-up, clear and the dictionary view.
#include "GAME/KeySnapshot.h"
#include "GAME/SoundSink.h"
#include "GAME/State.h"

#include <algorithm>
#include <utility>

namespace {

bool isDecide(const KeySnapshot& keys) {
    return keys.isTriggered('z') || keys.isTriggered(KeySnapshot::KEY_RETURN);
}

} // namespace

int State::menuStep(const KeySnapshot& keys, int& cursor, int lastItem, int previousKey, int nextKey,
                    bool backLeaves) {
    ++mScreenFrame;
    if (keys.isTriggered(previousKey)) {
        if (cursor > 0) {
            --cursor;
            playSe(Se::MENU_MOVE);
        }
        return -1;
    }
    if (keys.isTriggered(nextKey)) {
        if (cursor < lastItem) {
            ++cursor;
            playSe(Se::MENU_MOVE);
        }
        return -1;
    }
    if (backLeaves && isBackTriggered(keys)) {
        cursor = 0;
        return 0;
    }
    if (isDecide(keys)) {
        return std::exchange(cursor, 0);
    }
    return -1;
}

int State::updatePause(const KeySnapshot& keys) {
    return menuStep(keys, mMenuIndex, PAUSE_ITEMS - 1, KeySnapshot::KEY_UP, KeySnapshot::KEY_DOWN, true);
}

int State::updateClear(const KeySnapshot& keys) {
    return menuStep(keys, mMenuIndex, CLEAR_ITEMS - 1, KeySnapshot::KEY_LEFT, KeySnapshot::KEY_RIGHT, false);
}

int State::updateTimeUp(const KeySnapshot& keys) {
    return menuStep(keys, mTimeUpIndex, TIME_UP_ITEMS - 1, KeySnapshot::KEY_LEFT, KeySnapshot::KEY_RIGHT,
                    false);
}

int State::updateViewDic(const KeySnapshot& keys) {
    ++mScreenFrame;
    const int n = static_cast<int>(mFoundEntries.size());
    const int last = n - 1;
    const int maxRow = n == 0 ? 0 : std::min(DIC_ROWS - 1, last);

    int d = 0;
    if (isKeyRepeated(keys, KeySnapshot::KEY_UP, mRepeat)) {
        d = -1;
    } else if (isKeyRepeated(keys, KeySnapshot::KEY_DOWN, mRepeat)) {
        d = 1;
    }
    if (d == 0) {
        if (isBackTriggered(keys)) {
            mMenuIndex = 0;
            return 0;
        }
        return -1;
    }

    const bool atListEnd = (mDicIndex == 0 && d < 0) || (mDicIndex == last && d > 0);
    if ((mDicRow == 0 && d < 0) || (mDicRow == maxRow && d > 0)) {
        if (!atListEnd && n != 0) {
            mDicScroll -= d;
        }
    } else {
        mDicRow += d;
    }
    if (n != 0 && !atListEnd) {
        playSe(Se::MENU_MOVE);
        mDicIndex += d;
    }
    return -1;
}
