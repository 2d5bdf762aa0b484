/*
 * Maps key codes, which are either characters or KEY_ constants, to virtual key codes: ranges are
 * tried first, then a switch over the single keys. A code that matches nothing gives VKEY_NONE.
 */
#include <VuroZiv/Input/Keyboard.h>
#include <VuroZiv/Input/VirtualKey.h>

namespace VuroZiv::Input {

int Keyboard::virtualKey(int key) {
    // Both cases of a letter mean the same key: 'c' gives VKEY_A + 2.
    if (key >= 'a' && key <= 'z') {
        return key - 'a' + VKEY_A;
    }
    // Passed through unchanged, which relies on the virtual codes of letters and digits being
    // equal to their characters.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return key;
    }
    if (key >= KEY_F1 && key <= KEY_F12) {
        return VKEY_F1 + (key - KEY_F1);
    }
    if (key >= KEY_NUM0 && key <= KEY_NUM9) {
        return VKEY_NUMPAD0 + (key - KEY_NUM0);
    }
    switch (key) {
    case ' ':
        return VKEY_SPACE;
    case '+':
        return VKEY_PLUS;
    case ',':
        return VKEY_COMMA;
    case '-':
        return VKEY_MINUS;
    case '.':
        return VKEY_PERIOD;
    case KEY_RETURN:
        return VKEY_RETURN;
    case KEY_TAB:
        return VKEY_TAB;
    case KEY_ESC:
        return VKEY_ESCAPE;
    case KEY_SHIFT:
        return VKEY_SHIFT;
    case KEY_CONTROL:
        return VKEY_CONTROL;
    case KEY_ALT:
        return VKEY_ALT;
    case KEY_UP:
        return VKEY_UP;
    case KEY_DOWN:
        return VKEY_DOWN;
    case KEY_LEFT:
        return VKEY_LEFT;
    case KEY_RIGHT:
        return VKEY_RIGHT;
    default:
        return VKEY_NONE;
    }
}

} // namespace VuroZiv::Input
