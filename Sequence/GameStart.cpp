#include "Sequence/GameStart.h"

#include "Sequence/ModeParents.h"

#include <VuroZiv/Trace.h>

#include <string>

namespace Sequence {

Base* startGame(int mode, int stageNumber) {
    if (VuroZiv::Trace::isEnabled()) {
        VuroZiv::Trace::line("play " + std::to_string(mode) + " " + std::to_string(stageNumber));
    }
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
}

} // namespace Sequence
