/*
 * Stops the music and runs the time-up menu, returning a new screen once an item is chosen and
 * itself until then.
 */
#include "Sequence/Game/TimeUp.h"

#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "Sequence/Game/Ready.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/View.h"
#include "Sequence/Game/ViewDic.h"

namespace Sequence::Game {

namespace {
// The order differs from the pause menu's: here 1 leaves and 2 retries.
enum { ITEM_DICTIONARY, ITEM_LEAVE, ITEM_RETRY };
} // namespace

TimeUp::TimeUp(Parent* parent, bool withSounds) {
    Services& services = parent->services();
    services.stopBgm();
    // Play passes true; ViewDic passes false on the way back, so the voice is not heard a second
    // time.
    if (withSounds) {
        services.effects().playSe(Se::TIME_UP);
        services.effects().playSe(Se::VOICE_GAME_OVER);
    }
}

Base* TimeUp::update(Parent* parent) {
    State& state = parent->state();
    Services& services = parent->services();
    Base* next = this;
    switch (state.updateTimeUp(services.keys())) {
    case ITEM_DICTIONARY:
        services.effects().playSe(Se::DECIDE);
        next = new ViewDic(parent);
        break;
    case ITEM_LEAVE:
        services.effects().playSe(Se::DECIDE);
        next = parent->makeReturnSequence();
        break;
    case ITEM_RETRY:
        services.effects().playSe(Se::DECIDE);
        // Ready makes the fresh state in its first update, so the drawing below still shows the
        // old one.
        next = new Ready();
        break;
    default:
        break;
    }
    parent->view().drawTimeUp(state);
    return next;
}

} // namespace Sequence::Game
