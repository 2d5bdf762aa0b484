#pragma once

// The platform layer's key numbers: one byte of the 256-entry keyboard snapshot each. The platform maps its
// own key symbols (layout-aware: the key that types 'A' is VKEY_A on any layout) to these.
namespace VuroZiv::Input {

enum VirtualKey {
    VKEY_NONE = 0, // never down
    VKEY_TAB = 9,
    VKEY_RETURN = 13,
    VKEY_SHIFT = 16,
    VKEY_CONTROL = 17,
    VKEY_ALT = 18,
    VKEY_ESCAPE = 27,
    VKEY_SPACE = 32,
    VKEY_LEFT = 37,
    VKEY_UP = 38,
    VKEY_RIGHT = 39,
    VKEY_DOWN = 40,
    VKEY_0 = 48,       // '0' ... '9' are 48 ... 57
    VKEY_A = 65,       // 'A' ... 'Z' are 65 ... 90
    VKEY_NUMPAD0 = 96, // ... 105
    VKEY_F1 = 112,     // ... F12 = 123
    VKEY_PLUS = 187,   // the plus/equals key of the main block
    VKEY_COMMA = 188,
    VKEY_MINUS = 189,
    VKEY_PERIOD = 190,
};

} // namespace VuroZiv::Input
