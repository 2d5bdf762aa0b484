#include "Sequence/Game/Ready.h"

#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "Sequence/Game/Play.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/View.h"

namespace Sequence::Game {

namespace {}

Base* Ready::update(Parent* parent) {
    if (!mStarted) {
        mStarted = true;
        parent->startStage();
    }
    State& state = parent->state();
    Base* next = this;
    if (mCount < COUNT) {
        ++state.mScreenFrame;
    } else {
        next = new Play();
    }
    // The hand-over frame still shows the ready picture; play takes input from its own first frame.
    parent->view().drawReady(state, parent->music());
    if (mCount == VOICE_COUNT) {
        parent->services().effects().playSe(Se::VOICE_READY);
    }
    ++mCount;
    return next;
}

} // namespace Sequence::Game
