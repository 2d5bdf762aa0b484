#pragma once

// The keyboard as the rules see it in one frame: the framework's input module provides the real one, tools
// and tests feed their own. Key codes are the framework's: letters as their characters, special keys from
// 128.
class KeySnapshot {
public:
    static constexpr int KEY_RETURN = 128;
    static constexpr int KEY_ESC = 130;
    static constexpr int KEY_UP = 146;
    static constexpr int KEY_DOWN = 147;
    static constexpr int KEY_LEFT = 148;
    static constexpr int KEY_RIGHT = 149;

    virtual ~KeySnapshot() = default;
    virtual bool isOn(int key) const = 0;        // held down this frame
    virtual bool isTriggered(int key) const = 0; // went down this frame
};

// X, or Escape, which steps back wherever X does.
bool isBackTriggered(const KeySnapshot& keys);

// Cursor-key auto-repeat: true on the frame the key goes down, 33 frames later, then every third frame.
// `counters` holds one counter per cursor key (up, down, left, right), owned by the caller.
bool isKeyRepeated(const KeySnapshot& keys, int key, unsigned counters[4]);
