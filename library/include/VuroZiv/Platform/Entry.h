#pragma once

#include <VuroZiv/Platform/Layer.h>

#include <string>

namespace VuroZiv::Platform {

// The process entry: window state, the game's configure(), the window, the managers, the frame loop and the
// orderly shutdown. Returns the process exit code: 0 after an orderly end, 1 after a failure (shown in a box
// naming what failed, or on standard error when there is no window to own one).
int run(Layer& layer, std::string commandLine);

// Texts of the two fatal-error boxes (UTF-8).
extern const char* const FAILURE_CAPTION;
extern const char* const START_FAILURE_TEXT;
extern const char* const RUN_FAILURE_TEXT;

// Told of every manager as it is created and destroyed ("threads", "files", "sound", "input", "graphics",
// "debugtext"), so that tests can check the start order and its exact reverse.
using ManagerObserver = void (*)(const char* name, bool created);
void setManagerObserver(ManagerObserver observer);

} // namespace VuroZiv::Platform
