// Menu input of the screens that interrupt or end play: pause, time-up, clear and the dictionary view.
#include "GAME/KeySnapshot.h"
#include "GAME/ListWindow.h"
#include "GAME/MenuCursor.h"
#include "GAME/SoundSink.h"
#include "GAME/State.h"

#include <utility>

// Returns -1 while the menu stays open, otherwise the chosen item. Leaving by back gives 0, the
// same answer as confirming the first item, and either way out puts the cursor back to 0 for the
// next opening.
int State::menuStep(const KeySnapshot& keys, int& cursor, const MenuCursor& menu, bool backLeaves) {
    ++mScreenFrame;
    MenuKeys menuKeys = menuKeysOf(keys);
    // Clear and time-up pass false, so there the back key is dropped and only a confirmed item
    // ends the menu.
    menuKeys.back = menuKeys.back && backLeaves;
    switch (menu.step(cursor, menuKeys)) {
    case MenuCursor::Action::MOVED:
        playSe(Se::MENU_MOVE);
        return -1;
    case MenuCursor::Action::BACK:
        cursor = 0;
        return 0;
    case MenuCursor::Action::CONFIRM:
        return std::exchange(cursor, 0);
    default:
        return -1;
    }
}

int State::updatePause(const KeySnapshot& keys) {
    return menuStep(keys, mMenuIndex, {PAUSE_ITEMS, MenuCursor::Ends::STOP, MenuCursor::Axis::VERTICAL},
                    true);
}

int State::updateClear(const KeySnapshot& keys) {
    return menuStep(keys, mMenuIndex, {CLEAR_ITEMS, MenuCursor::Ends::STOP, MenuCursor::Axis::HORIZONTAL},
                    false);
}

int State::updateTimeUp(const KeySnapshot& keys) {
    return menuStep(keys, mTimeUpIndex, {TIME_UP_ITEMS, MenuCursor::Ends::STOP, MenuCursor::Axis::HORIZONTAL},
                    false);
}

// Returns 0 when the player leaves and -1 otherwise. A direction wins over back: back is looked at
// only in a frame without an up or down step, and up wins over down.
int State::updateViewDic(const KeySnapshot& keys) {
    ++mScreenFrame;
    const int n = static_cast<int>(mFoundEntries.size());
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

    if (ListWindow{mDicIndex, mDicRow, mDicScroll}.step(d, n, DIC_ROWS)) {
        playSe(Se::MENU_MOVE);
    }
    return -1;
}
