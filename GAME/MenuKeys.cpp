/*
 * Reads a key snapshot into the flags of a menu, with the caller's counters deciding whether held
 * cursor keys repeat.
 */
#include "GAME/MenuKeys.h"

#include "GAME/KeySnapshot.h"

namespace {

// All four cursor keys pass the same array start; which counter belongs to a key is left to
// isKeyRepeated.
bool cursorKey(const KeySnapshot& keys, int key, unsigned* repeatCounters) {
    return repeatCounters ? isKeyRepeated(keys, key, repeatCounters) : keys.isTriggered(key);
}

} // namespace

MenuKeys menuKeysOf(const KeySnapshot& keys, unsigned* repeatCounters) {
    MenuKeys menu;
    menu.up = cursorKey(keys, KeySnapshot::KEY_UP, repeatCounters);
    menu.down = cursorKey(keys, KeySnapshot::KEY_DOWN, repeatCounters);
    menu.left = cursorKey(keys, KeySnapshot::KEY_LEFT, repeatCounters);
    menu.right = cursorKey(keys, KeySnapshot::KEY_RIGHT, repeatCounters);
    menu.confirm = keys.isTriggered('z') || keys.isTriggered(KeySnapshot::KEY_RETURN);
    menu.back = isBackTriggered(keys);
    menu.space = keys.isTriggered(' ');
    return menu;
}
