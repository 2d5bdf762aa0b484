/*
 * Runs the pause menu in place of the rules: State::update() is not called from here. The
 * constructor lowers the music and the destructor restores it, so no way out has to do so itself.
 * A choice plays its sound and returns a new screen; other results keep this one.
 */
#include "Sequence/Game/Pause.h"

#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "Sequence/Game/Play.h"
#include "Sequence/Game/Ready.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/View.h"
#include "Sequence/SaveData.h"

namespace Sequence::Game {

namespace {
// Follows the results of updatePause(): 0 resumes, 1 retries, 2 leaves, 3 goes to the title.
enum { ITEM_RESUME, ITEM_RETRY, ITEM_LEAVE, ITEM_TITLE };
// In hundredths of a decibel, so 10 dB down.
constexpr int QUIET_MUSIC = -1000;
} // namespace

Pause::Pause(Parent* parent) : mParent(parent) {
    Services& services = parent->services();
    services.effects().playSe(Se::DECIDE);
    if (services.isBgmPlaying()) {
        services.setBgmVolume(QUIET_MUSIC);
    }
}

Pause::~Pause() {
    Services& services = mParent->services();
    if (services.isBgmPlaying()) {
        services.setBgmVolume(0);
    }
}

Base* Pause::update(Parent* parent) {
    State& state = parent->state();
    Services& services = parent->services();
    Base* next = this;
    switch (state.updatePause(services.keys())) {
    case ITEM_RESUME:
        services.effects().playSe(Se::BACK);
        next = new Play();
        break;
    case ITEM_RETRY:
        services.effects().playSe(Se::DECIDE);
        next = new Ready(); // a new state and the music from its start
        break;
    case ITEM_LEAVE:
        services.effects().playSe(Se::DECIDE);
        services.stopBgm();
        next = parent->makeReturnSequence();
        break;
    case ITEM_TITLE:
        services.effects().playSe(Se::DECIDE);
        services.stopBgm();
        next = services.makeTitle(0);
        break;
    default:
        break;
    }
    // Still the old state even on a retry, since Ready replaces it only in its own first update.
    parent->view().drawPause(state, services.saveData().getScore(state.mStageNumber));
    return next;
}

} // namespace Sequence::Game
