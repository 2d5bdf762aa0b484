#pragma once

#include "GAME/MenuKeys.h"

namespace Sequence {

using ::MenuKeys;

// Reads this frame's keyboard. With counters (up, down, left, right; owned by the screen) held cursor keys
// repeat; without, a cursor key counts only on the frame it goes down.
MenuKeys readMenuKeys(unsigned* repeatCounters);

} // namespace Sequence
