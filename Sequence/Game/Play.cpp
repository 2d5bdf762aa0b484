#include "Sequence/Game/Play.h"

#include "GAME/KeySnapshot.h"
#include "GAME/State.h"
#include "Sequence/Game/Clear.h"
#include "Sequence/Game/Pause.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/TimeUp.h"
#include "Sequence/Game/View.h"
#include "Sequence/Game/ViewDic.h"

namespace Sequence::Game {

Base* Play::update(Parent* parent) {
    State& state = parent->state();
    const KeySnapshot& keys = parent->services().keys();
    Base* next = this;
    // A clear wins over everything, even a pause pressed in the frame the last word finished.
    if (state.isCleared()) {
        next = new Clear(parent, true);
    } else if (state.isTimeUp()) {
        next = new TimeUp(parent, true);
    } else if (keys.isTriggered('p') || keys.isTriggered(' ') || keys.isTriggered(KeySnapshot::KEY_ESC)) {
        next = new Pause(parent);
    } else if (keys.isTriggered('d')) {
        next = new ViewDic(parent);
    }
    // The frame that switches screens still plays and draws.
    state.update(keys);
    state.advanceDisplayedScore();
    parent->view().drawPlay(state);
    return next;
}

} // namespace Sequence::Game
