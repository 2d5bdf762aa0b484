#include "GAME/KeySnapshot.h"

bool isKeyRepeated(const KeySnapshot& keys, int key, unsigned counters[4]) {
    const int index = key - KeySnapshot::KEY_UP;
    if (index < 0 || index > 3) {
        return keys.isTriggered(key); // only the cursor keys repeat
    }
    if (keys.isTriggered(key)) {
        return true;
    }
    unsigned& n = counters[index];
    if (!keys.isOn(key)) {
        n = 0;
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (i != index) {
            counters[i] = 0;
        }
    }
    if (n >= 1000) {
        n = 31; // keeps the three-frame rhythm without overflowing
    }
    ++n;
    return n > 30 && n % 3 == 0;
}

bool isBackTriggered(const KeySnapshot& keys) {
    return keys.isTriggered('x') || keys.isTriggered(KeySnapshot::KEY_ESC);
}
