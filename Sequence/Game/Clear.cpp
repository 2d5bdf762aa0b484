#include "Sequence/Game/Clear.h"

#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/View.h"
#include "Sequence/Game/ViewDic.h"
#include "Sequence/SaveData.h"

namespace Sequence::Game {

namespace {
enum { SE_DECIDE = 1, SE_STAGE_CLEAR = 16, SE_HIGH_SCORE = 19, SE_CLEAR_VOICE = 40 };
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
    if (withSounds) {
        services.effects().playSe(SE_STAGE_CLEAR);
        services.effects().playSe(SE_CLEAR_VOICE);
        mVoiceCountdown = VOICE_DELAY;
    }
}

Base* Clear::update(Parent* parent) {
    State& state = parent->state();
    Services& services = parent->services();
    Base* next = this;
    switch (state.updateClear(services.keys())) {
    case ITEM_DICTIONARY:
        services.effects().playSe(SE_DECIDE);
        next = new ViewDic(parent);
        break;
    case ITEM_LEAVE:
        services.effects().playSe(SE_DECIDE);
        services.stopSe();
        next = parent->makeReturnSequence();
        break;
    default:
        break;
    }
    if (mVoiceCountdown > 0) {
        --mVoiceCountdown;
        if (mVoiceCountdown == 1 && mNewBest) {
            services.effects().playSe(SE_HIGH_SCORE);
        }
    }
    parent->view().drawClear(state);
    return next;
}

} // namespace Sequence::Game
