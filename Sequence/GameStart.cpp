/*
 * Traces the start, as in "play 1 101", and returns a newly allocated stage screen for the caller
 * to take over.
 */
#include "Sequence/GameStart.h"

#include "Sequence/Game/Parent.h"

#include <VuroZiv/Trace.h>

#include <string>

namespace Sequence {

Base* startGame(int mode, int stageNumber) {
    if (VuroZiv::Trace::isEnabled()) {
        VuroZiv::Trace::line("play " + std::to_string(mode) + " " + std::to_string(stageNumber));
    }
    return new Game::Parent(mode, stageNumber);
}

} // namespace Sequence
