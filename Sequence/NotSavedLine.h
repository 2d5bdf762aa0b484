#pragma once

#include "Sequence/ScreenText.h"

#include <cstdint>
#include <string_view>

namespace Sequence {

// What the first menu screen after a failed save tells the player, once per run, for as long as that screen
// is open: 「セーブできませんでした。ディスクの空きをたしかめてください。」 (Shift-JIS).
inline constexpr std::string_view NOT_SAVED_TEXT =
    "\x83\x5A\x81\x5B\x83\x75\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42"
    "\x83\x66\x83\x42\x83\x58\x83\x4E\x82\xCC\x8B\xF3\x82\xAB\x82\xF0\x82\xBD\x82\xB5\x82\xA9\x82\xDF\x82\xC4"
    "\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42";

// The line at the foot of the screen (30 characters of 24 pixels), dark red on a pale shadow so that it
// reads on every menu's picture.
inline void addNotSavedLine(ScreenText& text) {
    constexpr int X = 40;
    constexpr int Y = 564;
    text.add(X + 2, Y + 2, NOT_SAVED_TEXT, 0xD0FFFFFFu);
    text.add(X, Y, NOT_SAVED_TEXT, 0xFFB0202Au);
}

} // namespace Sequence
