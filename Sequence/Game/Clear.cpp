/*
 * Settles a cleared stage: the constructor records the score, then update runs the clear menu each
 * frame. update takes the menu's answer from State, picks the next sequence or stays, counts down
 * to the high-score voice and draws the screen last, even in the frame that leaves.
 */
#include "Sequence/Game/Clear.h"

#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/View.h"
#include "Sequence/Game/ViewDic.h"
#include "Sequence/SaveData.h"

namespace Sequence::Game {

namespace {
// The order matters: the values 0 and 1 are matched against the number State::updateClear returns.
enum { ITEM_DICTIONARY, ITEM_LEAVE };
} // namespace

Clear::Clear(Parent* parent, bool withSounds) {
    Services& services = parent->services();
    const State& state = parent->state();
    SaveData& save = services.saveData();
    // Offered again on every return from the dictionary (no longer a new best then); written each time.
    mNewBest = save.setScore(state.mStageNumber, state.mScore);
    save.save();
    services.stopBgm();
    // Without sounds the countdown stays 0, so the high-score voice is left out too.
    if (withSounds) {
        services.effects().playSe(Se::STAGE_CLEAR);
        services.effects().playSe(Se::VOICE_STAGE_CLEAR);
        mVoiceCountdown = VOICE_DELAY;
    }
}

Base* Clear::update(Parent* parent) {
    State& state = parent->state();
    Services& services = parent->services();
    Base* next = this;
    switch (state.updateClear(services.keys())) {
    case ITEM_DICTIONARY:
        services.effects().playSe(Se::DECIDE);
        next = new ViewDic(parent);
        break;
    case ITEM_LEAVE:
        services.effects().playSe(Se::DECIDE);
        services.stopSe();
        next = parent->makeReturnSequence();
        break;
    default:
        break;
    }
    if (mVoiceCountdown > 0) {
        --mVoiceCountdown;
        // Counting from 300, this is reached in the 299th update; the countdown then stops at 0,
        // so the voice plays once.
        if (mVoiceCountdown == 1 && mNewBest) {
            services.effects().playSe(Se::VOICE_HIGH_SCORE);
        }
    }
    parent->view().drawClear(state);
    return next;
}

} // namespace Sequence::Game
