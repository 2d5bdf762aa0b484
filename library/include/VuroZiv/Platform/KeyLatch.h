#pragma once

#include <array>
#include <cstdint>

namespace VuroZiv::Platform {

// Turns key events between two snapshots into what the game's once-a-frame snapshot must show: a key pressed
// and released before the snapshot still reads as down in it (and up in the next), and a key taken by a
// window chord (Alt+Enter's Return) reads as up until it is released.
class KeyLatch {
public:
    // A key went down (auto-repeat excluded).
    void press(int virtualKey);
    // A key went up.
    void release(int virtualKey);
    // The key went down as part of a chord the window handled: hidden from the game until it goes up.
    void swallow(int virtualKey);
    // Adds the presses latched since the last snapshot to the live key state and hides swallowed keys; the
    // latched presses are then forgotten.
    void apply(std::uint8_t keys[256]);

private:
    static std::size_t index(int virtualKey) { return static_cast<std::size_t>(virtualKey & 0xFF); }

    std::array<std::uint8_t, 256> mPressed{};
    std::array<std::uint8_t, 256> mSwallowed{};
};

} // namespace VuroZiv::Platform
