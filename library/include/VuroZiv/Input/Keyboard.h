#pragma once

namespace VuroZiv::Input {

// The keyboard snapshot of the current frame, by the framework's key codes: 'a'-'z' (the same keys as
// 'A'-'Z'), '0'-'9', ' ', '+', ',', '-', '.', and the special keys below. Other codes are never down.
// Queries have no side effects.
class Keyboard {
public:
    enum Key {
        KEY_RETURN = 128,
        KEY_TAB = 129,
        KEY_ESC = 130,
        KEY_SHIFT = 131,
        KEY_CONTROL = 132,
        KEY_ALT = 133,
        KEY_F1 = 134,
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12 = 145,
        KEY_UP = 146,
        KEY_DOWN = 147,
        KEY_LEFT = 148,
        KEY_RIGHT = 149,
        KEY_NUM0 = 150,
        KEY_NUM1,
        KEY_NUM2,
        KEY_NUM3,
        KEY_NUM4,
        KEY_NUM5,
        KEY_NUM6,
        KEY_NUM7,
        KEY_NUM8,
        KEY_NUM9 = 159,
    };

    // Down in this frame's snapshot.
    bool isOn(int key) const;
    // Down in this frame's snapshot and up in the previous one.
    bool isTriggered(int key) const;

    // The virtual key (Input/VirtualKey.h) a key code reads; 0 for codes outside the table.
    static int virtualKey(int key);
};

} // namespace VuroZiv::Input
