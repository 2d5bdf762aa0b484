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

// Starts making the next game's fonts on a thread of its own (their faces opened, their first glyph pages
// cleared: about 10 ms), for the next makeGameTexts to take; called when a game is decided. Nothing happens
// when a set is made or being made already.
void prepareGameFonts();
// Lets a prepared set go (waiting for it if it is being made): the game's release, before the managers go.
void dropPreparedGameFonts();

} // namespace Sequence::Game
