/*
 * Translates SDL's keyboard into virtual key codes. readSdlKeyboard goes through the scancodes
 * held down, asks SDL for the keycode of each in the current layout, and marks the key that
 * virtualKeyFromSdlKey finds.
 */
#include <VuroZiv/Input/PlatformKeys.h>
#include <VuroZiv/Input/VirtualKey.h>

#include <SDL.h>

namespace VuroZiv::Input {

int virtualKeyFromSdlKeycode(std::int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return VKEY_A + (keycode - SDLK_a);
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return VKEY_0 + (keycode - SDLK_0);
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
        return VKEY_F1 + (keycode - SDLK_F1);
    }
    // SDL numbers the keypad 1 to 9 and then 0, so 0 has its own case below; keypad 5 gives
    // VKEY_NUMPAD0 + 5.
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) {
        return VKEY_NUMPAD0 + 1 + (keycode - SDLK_KP_1);
    }
    switch (keycode) {
    case SDLK_KP_0:
        return VKEY_NUMPAD0;
    case SDLK_SPACE:
        return VKEY_SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VKEY_RETURN;
    case SDLK_TAB:
        return VKEY_TAB;
    case SDLK_ESCAPE:
        return VKEY_ESCAPE;
    // Left and right modifiers are folded into one key.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VKEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VKEY_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VKEY_ALT;
    case SDLK_UP:
        return VKEY_UP;
    case SDLK_DOWN:
        return VKEY_DOWN;
    case SDLK_LEFT:
        return VKEY_LEFT;
    case SDLK_RIGHT:
        return VKEY_RIGHT;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return VKEY_PLUS;
    case SDLK_COMMA:
        return VKEY_COMMA;
    case SDLK_MINUS:
        return VKEY_MINUS;
    case SDLK_PERIOD:
        return VKEY_PERIOD;
    default:
        return VKEY_NONE;
    }
}

int virtualKeyFromSdlKey(int scancode, std::int32_t keycode) {
    // The layout decides first, so a letter follows its label rather than its place. The physical
    // position serves only when the keycode is not known here, as with a layout of non-Latin
    // letters.
    if (const int byLayout = virtualKeyFromSdlKeycode(keycode); byLayout != VKEY_NONE) {
        return byLayout;
    }
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return VKEY_A + (scancode - SDL_SCANCODE_A);
    }
    // The digit row runs 1 ... 9, 0 in scancode order.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return VKEY_0 + 1 + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return VKEY_0;
    }
    return VKEY_NONE;
}

// Sets entries but clears none, so the caller must pass a zeroed array. Several scancodes may
// share an entry, and holding one of them is enough to set it. SDL refreshes its state as events
// are pumped.
void readSdlKeyboard(std::uint8_t keys[256]) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (state[scancode]) {
            const int virtualKey =
                virtualKeyFromSdlKey(scancode, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
            if (virtualKey != VKEY_NONE) {
                keys[virtualKey] = 1;
            }
        }
    }
}

} // namespace VuroZiv::Input
