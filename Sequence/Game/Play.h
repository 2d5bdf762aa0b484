#pragma once

#include "Sequence/Game/Parent.h"

namespace Sequence::Game {

// The puzzle itself: clear and time tests first, then pause or the dictionary on their keys, then one frame
// of the rules and its picture.
class Play : public Child {
public:
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Game::Play"; }
};

} // namespace Sequence::Game
