#pragma once

#include <cstdint>
#include <string_view>

// How the platform backends name keys: the SDL form reads the keyboard by SDL key symbols, the scripted form
// by the names of key scripts.
namespace VuroZiv::Input {

// The virtual key of an SDL key symbol (SDL_Keycode); 0 for keys the framework does not know.
int virtualKeyFromSdlKeycode(std::int32_t keycode);
// The virtual key of a physical key (SDL_Scancode) that types `keycode` on the current layout: by what it
// types where the framework knows that symbol (a Latin letter moves with the layout, as on AZERTY), by its
// position on the letter and digit rows otherwise (Cyrillic, Greek), so that every layout reaches every key.
int virtualKeyFromSdlKey(int scancode, std::int32_t keycode);
// The virtual key a game pad button (SDL_GameControllerButton) stands for; 0 for buttons the game leaves
// alone.
int virtualKeyFromPadButton(int button);
// The cursor key a left-stick axis (SDL_GameControllerAxis) at this value stands for: past half way on either
// side; 0 inside that, and for every other axis.
int virtualKeyFromPadStick(int axis, int value);

// The keyboard as SDL sees it now, as 256 virtual-key states (1 = down). Needs SDL's video subsystem.
void readSdlKeyboard(std::uint8_t keys[256]);

// The virtual key of a key-script name: a-z, 0-9, space, return, tab, escape, shift, control, alt, f1-f12,
// up, down, left, right, num0-num9. 0 for any other name.
int virtualKeyFromScriptName(std::string_view name);
// The pad control (Input/PadControl.h) of a key-script name after "pad:": a, b, x, y, back, start, guide,
// lb, rb, up, down, left, right (the d-pad), stick-up, stick-down, stick-left, stick-right. PAD_NONE for any
// other name.
int padControlFromScriptName(std::string_view name);

} // namespace VuroZiv::Input
