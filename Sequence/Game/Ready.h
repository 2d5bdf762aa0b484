#pragma once

#include "Sequence/Game/Parent.h"

namespace Sequence::Game {

// The stage's first 121 frames: the state is made in the first, the ready voice plays at count 5, the last
// hands over to play.
class Ready : public Child {
public:
    static constexpr int COUNT = 120;
    static constexpr int VOICE_COUNT = 5;

    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Game::Ready"; }
    int count() const { return mCount; }

private:
    int mCount = 0;
    bool mStarted = false;
};

} // namespace Sequence::Game
