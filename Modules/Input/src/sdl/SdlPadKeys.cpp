/*
 * Lets a controller act as a keyboard by mapping its buttons and left stick to virtual keys. Each
 * function takes SDL's number for the control and gives one key, or VKEY_NONE where nothing is
 * bound.
 */
#include <VuroZiv/Input/PadControl.h>
#include <VuroZiv/Input/PlatformKeys.h>
#include <VuroZiv/Input/VirtualKey.h>

#include <SDL.h>

namespace VuroZiv::Input {

// Spot checks at build time: if the two numberings drift apart at one of these points, the build
// stops.
static_assert(int{PAD_A} == int{SDL_CONTROLLER_BUTTON_A} &&
                  int{PAD_START} == int{SDL_CONTROLLER_BUTTON_START} &&
                  int{PAD_RIGHT} == int{SDL_CONTROLLER_BUTTON_DPAD_RIGHT} &&
                  int{PAD_BUTTON_COUNT} == int{SDL_CONTROLLER_BUTTON_MISC1},
              "pad controls number the buttons as SDL does");

namespace {

// Half the stick's travel: a resting stick drifts well inside it, a deliberate push passes it.
constexpr int STICK_THRESHOLD = 16384;

} // namespace

int virtualKeyFromPadButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        // Letters are written as distances from A: 'Z' - 'A' is 25, so this is the Z key.
        return VKEY_A + ('Z' - 'A');
    case SDL_CONTROLLER_BUTTON_B:
        return VKEY_A + ('X' - 'A');
    case SDL_CONTROLLER_BUTTON_Y:
        return VKEY_A + ('D' - 'A');
    case SDL_CONTROLLER_BUTTON_START:
        return VKEY_A + ('P' - 'A');
    case SDL_CONTROLLER_BUTTON_BACK:
        return VKEY_SPACE;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return VKEY_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return VKEY_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return VKEY_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return VKEY_RIGHT;
    default:
        return VKEY_NONE;
    }
}

// The threshold itself counts as a push: 16384 on the x axis gives VKEY_RIGHT, 16383 gives
// VKEY_NONE.
int virtualKeyFromPadStick(int axis, int value) {
    const bool low = value <= -STICK_THRESHOLD;
    const bool high = value >= STICK_THRESHOLD;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        return low ? VKEY_LEFT : high ? VKEY_RIGHT : VKEY_NONE;
    }
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) { // SDL's y grows downwards
        return low ? VKEY_UP : high ? VKEY_DOWN : VKEY_NONE;
    }
    return VKEY_NONE;
}

} // namespace VuroZiv::Input
