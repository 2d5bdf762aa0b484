#pragma once

#include "Sequence/Game/Parent.h"

namespace Sequence::Game {

// The stage is cleared: the score is offered to the save data and written; the menu offers the dictionary
// or the way back to the mode. A new best is announced a while later, unless the player has left.
class Clear : public Child {
public:
    static constexpr int VOICE_DELAY = 300;

    Clear(Parent* parent, bool withSounds);
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Game::Clear"; }
    bool isNewBest() const { return mNewBest; }

private:
    bool mNewBest = false;
    int mVoiceCountdown = 0;
};

} // namespace Sequence::Game
