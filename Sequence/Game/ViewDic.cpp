/*
 * Shows the found words with the music lowered for as long as the object lives, and on closing
 * works out the next screen from the state instead of remembering where it came from.
 */
#include "Sequence/Game/ViewDic.h"

#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "Sequence/Game/Clear.h"
#include "Sequence/Game/Play.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/TimeUp.h"
#include "Sequence/Game/View.h"

namespace Sequence::Game {

namespace {
constexpr int QUIET_MUSIC = -1000;
} // namespace

ViewDic::ViewDic(Parent* parent) : mParent(parent) {
    Services& services = parent->services();
    if (services.isBgmPlaying()) {
        services.setBgmVolume(QUIET_MUSIC);
    }
}

ViewDic::~ViewDic() {
    Services& services = mParent->services();
    if (services.isBgmPlaying()) {
        services.setBgmVolume(0);
    }
}

Base* ViewDic::update(Parent* parent) {
    State& state = parent->state();
    Services& services = parent->services();
    Base* next = this;
    // 0 closes the list; any other value keeps it open.
    if (state.updateViewDic(services.keys()) == 0) {
        services.effects().playSe(Se::BACK);
        // Back to where the game stands. Time is asked for without running the clock: it stands still here.
        if (state.isCleared()) {
            // Cleared is tested before time, as in Play, so a stage that is both goes to Clear.
            next = new Clear(parent, false);
        } else if (state.isTimeOver()) {
            // This constructor stops the music while the present screen still lives; the
            // destructor's test for playing music comes later.
            next = new TimeUp(parent, false);
        } else {
            next = new Play();
        }
    }
    parent->view().drawViewDic(state);
    return next;
}

} // namespace Sequence::Game
