#pragma once

#include <VuroZiv/Input/Keyboard.h>

// The keyboard as the rules see it in one frame: the framework's input module provides the real one, tools
// and tests feed their own. Key codes are the framework's: letters as their characters, special keys from
// 128.
class KeySnapshot {
public:
    using Keyboard = VuroZiv::Input::Keyboard;
    static constexpr int KEY_RETURN = Keyboard::KEY_RETURN;
    static constexpr int KEY_ESC = Keyboard::KEY_ESC;
    static constexpr int KEY_UP = Keyboard::KEY_UP;
    static constexpr int KEY_DOWN = Keyboard::KEY_DOWN;
    static constexpr int KEY_LEFT = Keyboard::KEY_LEFT;
    static constexpr int KEY_RIGHT = Keyboard::KEY_RIGHT;

    virtual ~KeySnapshot() = default;
    virtual bool isOn(int key) const = 0;        // held down this frame
    virtual bool isTriggered(int key) const = 0; // went down this frame
};

// X, or Escape, which steps back wherever X does.
bool isBackTriggered(const KeySnapshot& keys);

// Cursor-key auto-repeat: true on the frame the key goes down, 33 frames later, then every third frame.
// `counters` holds one counter per cursor key (up, down, left, right), owned by the caller.
bool isKeyRepeated(const KeySnapshot& keys, int key, unsigned counters[4]);
