#include <VuroZiv/Input/KeyRepeat.h>
#include <VuroZiv/Input/Manager.h>

namespace VuroZiv::Input {

bool isKeyRepeated(int key, unsigned counters[4]) {
    if (key < Keyboard::KEY_UP || key > Keyboard::KEY_RIGHT) {
        return false;
    }
    const Keyboard keyboard = Manager::keyboard();
    const int mine = key - Keyboard::KEY_UP;
    if (keyboard.isTriggered(key)) {
        return true;
    }
    if (!keyboard.isOn(key)) {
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

} // namespace VuroZiv::Input
