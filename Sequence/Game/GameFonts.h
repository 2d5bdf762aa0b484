#pragma once

#include "GAME/GameText.h"

#include <memory>

namespace Sequence::Game {

// The two text layers of the game screens (the screen's and the overlays'), on the game's four fonts (17, 23,
// 28 and 20 pixels), which they share.
struct GameTextLayers {
    std::unique_ptr<GameText> text;
    std::unique_ptr<GameText> overlay;
};
GameTextLayers makeGameTexts();

} // namespace Sequence::Game
