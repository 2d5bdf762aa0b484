#pragma once

#include "Sequence/Game/Parent.h"

namespace Sequence::Game {

// The time ran out: dictionary, leave to the mode, or retry. There is no way back into play.
class TimeUp : public Child {
public:
    TimeUp(Parent* parent, bool withSounds);
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Game::TimeUp"; }
};

} // namespace Sequence::Game
