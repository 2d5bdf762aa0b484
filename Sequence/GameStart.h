#pragma once

namespace Sequence {

class Base;

// The mode numbers a game is started with; a finished game goes back to its mode, resumed.
enum GameMode { GAME_MODE_STORY = 0, GAME_MODE_FREE = 1, GAME_MODE_TUTORIAL = 2 };

// The screen that plays one stage for a mode.
Base* startGame(int mode, int stageNumber);

} // namespace Sequence
