#pragma once

#include <string>

// How a fault anywhere in the process reaches the one place that ends the run: the main thread's frame. A
// thread other than the main one never ends the run itself; it keeps its fault here, and the main thread
// raises it at its next frame. Every fault also leaves one line naming what failed, which the failure box
// shows under its fixed text.
namespace VuroZiv::RunFailure {

// The line for the fault being handled: call inside a catch block. An assertion gives its "file:line : text",
// any other exception what it says of itself.
std::string describeCurrentException();

// Sets the line naming what failed; the first one set since clear() is kept (the cause, not its echoes).
void describe(const std::string& line);
std::string description();
void clear();

// On a thread other than the main one, inside a catch block: keeps the fault (the first one wins) for the
// main thread. where names the thread ("loader", "sound").
void keepFromThread(const char* where) noexcept;
// On the main thread: throws EXCEPTION_ASSERTION when a thread kept a fault, after describing it.
void raiseKept();
bool hasKept();

} // namespace VuroZiv::RunFailure
