#pragma once

#include "Sequence/Game/Parent.h"

namespace Sequence::Game {

// The pause menu: resume, retry, leave to the mode, title. The music is turned down while it shows.
class Pause : public Child {
public:
    explicit Pause(Parent* parent);
    ~Pause() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Game::Pause"; }

private:
    Parent* mParent;
};

} // namespace Sequence::Game
