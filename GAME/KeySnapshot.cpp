#include "GAME/KeySnapshot.h"

#include <VuroZiv/Input/KeyRepeat.h>

bool isKeyRepeated(const KeySnapshot& keys, int key, unsigned counters[4]) {
    if (key < KeySnapshot::KEY_UP || key > KeySnapshot::KEY_RIGHT) {
        return keys.isTriggered(key); // only the cursor keys repeat; the others act when they go down
    }
    return VuroZiv::Input::isKeyRepeated(keys, key, counters);
}

bool isBackTriggered(const KeySnapshot& keys) {
    return keys.isTriggered('x') || keys.isTriggered(KeySnapshot::KEY_ESC);
}
