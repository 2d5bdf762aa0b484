#pragma once

#include "Sequence/Settings.h"

#include <string>

namespace Sequence {

// The settings the game runs with and the file they go back to when it ends. The game's entry gives them
// before the framework starts; without them (the scripted driver) the game runs on the defaults and reads
// and writes no file.
void usePlayerSettings(const Settings& settings, const std::string& path);

} // namespace Sequence
