#pragma once

#include <VuroZiv/Input/Keyboard.h>

namespace VuroZiv::Input {

// Cursor-key auto-repeat for menus and lists: true on the frame the key goes down, again 33 frames later and
// then every third frame while it stays held. The caller owns four counters (up, down, left, right), all 0 at
// first; holding one cursor key clears the others. key is one of KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT; any
// other key never repeats and answers false.
//
// keys is any snapshot that answers isOn and isTriggered by the framework's key codes: the keyboard itself,
// or a snapshot that rules and tests feed.
template <class Keys>
bool isKeyRepeated(const Keys& keys, int key, unsigned counters[4]) {
    if (key < Keyboard::KEY_UP || key > Keyboard::KEY_RIGHT) {
        return false;
    }
    const int mine = key - Keyboard::KEY_UP;
    if (keys.isTriggered(key)) {
        return true;
    }
    if (!keys.isOn(key)) {
        counters[mine] = 0;
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (i != mine) {
            counters[i] = 0;
        }
    }
    // Wrapping to 31 keeps the three-frame rhythm: 1000 is 1 past a multiple of 3, as 31 is.
    if (counters[mine] >= 1000) {
        counters[mine] = 31;
    }
    ++counters[mine];
    return counters[mine] > 30 && counters[mine] % 3 == 0;
}

// The same on this frame's keyboard.
bool isKeyRepeated(int key, unsigned counters[4]);

} // namespace VuroZiv::Input
