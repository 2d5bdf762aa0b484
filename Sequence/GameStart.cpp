#include "Sequence/GameStart.h"

#include <VuroZiv/Trace.h>

// VZ_SEQUENCE_HAS_GAME is set by the build once the game screens are part of it.
#ifdef VZ_SEQUENCE_HAS_GAME
#include "Sequence/Game/Parent.h"
#else
#include "Sequence/ModeParents.h"
#endif

#include <string>

namespace Sequence {

Base* startGame(int mode, int stageNumber) {
    if (VuroZiv::Trace::isEnabled()) {
        VuroZiv::Trace::line("play " + std::to_string(mode) + " " + std::to_string(stageNumber));
    }
#ifdef VZ_SEQUENCE_HAS_GAME
    return new Game::Parent(mode, stageNumber);
#else
    // Until the game screens are in, a chosen stage comes straight back to its mode, as a finished game
    // would.
    switch (mode) {
    case GAME_MODE_FREE:
        return new Free::Parent(true);
    case GAME_MODE_TUTORIAL:
        return new Tutorial::Parent(true);
    default:
        return new Story::Parent(true);
    }
#endif
}

} // namespace Sequence
