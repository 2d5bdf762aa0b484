#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace VuroZiv::Platform {

// The width a message box's lines are broken at, in columns: a character of the Latin range takes one, a
// Japanese one two. SDL's boxes never break a line themselves, so a folder name in a fault would otherwise
// run off the screen; at the box font's 6 to 7 pixels a column this fits a screen of 640 pixels.
constexpr int BOX_COLUMNS = 80;

// The text with every line longer than the width broken: after the last space where one lies in the second
// half of the line, else after the last '/', ',' or before a Japanese character, else at the width itself.
// Line breaks already in the text stay; a UTF-8 sequence is never cut.
std::string wrapBoxText(std::string_view text, int columns = BOX_COLUMNS);

// Makes showBoxUntilSignalled() return when one of SIGHUP, SIGTERM or SIGINT arrives: handler is called from
// the signal handler (it must be async-signal-safe) and the box is closed. Installed once per process.
void catchTerminationSignals(void (*handler)(int));

// Shows SDL's error box with the wrapped text in a process of its own and waits until it is closed or a
// termination signal arrives (which closes it). False when no box could be shown.
bool showBoxUntilSignalled(const char* caption, const char* text, SDL_Window* owner);

} // namespace VuroZiv::Platform
