#pragma once

#include "GAME/GameText.h"

#include <memory>

namespace Sequence::Game {

// A text layer of the game screens on the game's four fonts (17, 23, 28 and 20 pixels).
std::unique_ptr<GameText> makeGameText();

} // namespace Sequence::Game
