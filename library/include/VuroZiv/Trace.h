#pragma once

#include <string_view>

// Event lines of a scripted run, one per event, on standard output: "F <frame> <text>". Screens, the sound
// table and the game state report through here; in the game itself tracing is off and every call returns at
// once.
namespace VuroZiv::Trace {

void enable(bool on);
bool isEnabled();

// The per-frame game state lines ("F <n> game ...") are wanted as well.
void enableGame(bool on);
bool isGameEnabled();

// The running frame the lines belong to (the frame loop sets it; frames count from 0).
void setFrame(unsigned frame);
unsigned frame();

// Writes "F <frame> <text>" and a line feed when tracing is on.
void line(std::string_view text);

// Called with the text of every line written while tracing is on (after it is written), so that a test
// program can act on events, such as a screen change. One observer; nullptr removes it.
using Observer = void (*)(std::string_view text);
void setObserver(Observer observer);

} // namespace VuroZiv::Trace
