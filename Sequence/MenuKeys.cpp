#include "Sequence/MenuKeys.h"

#include <VuroZiv/Input/KeyRepeat.h>
#include <VuroZiv/Input/Manager.h>

namespace Sequence {

MenuKeys readMenuKeys(unsigned repeatCounters[4]) {
    using Key = VuroZiv::Input::Keyboard;
    const Key keyboard = VuroZiv::Input::Manager::keyboard();
    MenuKeys keys;
    keys.up = VuroZiv::Input::isKeyRepeated(Key::KEY_UP, repeatCounters);
    keys.down = VuroZiv::Input::isKeyRepeated(Key::KEY_DOWN, repeatCounters);
    keys.left = VuroZiv::Input::isKeyRepeated(Key::KEY_LEFT, repeatCounters);
    keys.right = VuroZiv::Input::isKeyRepeated(Key::KEY_RIGHT, repeatCounters);
    keys.confirm = keyboard.isTriggered('z') || keyboard.isTriggered(Key::KEY_RETURN);
    keys.back = keyboard.isTriggered('x') || keyboard.isTriggered(Key::KEY_ESC);
    return keys;
}

} // namespace Sequence
