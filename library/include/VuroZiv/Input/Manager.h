#pragma once

#include <VuroZiv/Input/Keyboard.h>

namespace VuroZiv::Input {

// The input module: two 256-key snapshots, swapped every frame. The framework creates it after the window and
// updates it at the start of every running frame, before the game's update.
class Manager {
public:
    // A second manager is the "!gManagerImpl" assertion.
    static void create(void* windowHandle);
    static void destroy();
    static bool exists();
    static Manager instance() { return Manager(); }

    // Takes this frame's snapshot: the platform's key states while the window is active, all keys up
    // otherwise (and when no platform layer is installed). The pointer modifier maps window pixels to logical
    // pixels (logical = (window + offset) * scale).
    static void update(float pointerScale, float pointerOffsetX, float pointerOffsetY);

    static Keyboard keyboard() { return Keyboard(); }
    // +1 or -1 when the wheel turned before this frame, else 0.
    static int wheel();
};

} // namespace VuroZiv::Input
