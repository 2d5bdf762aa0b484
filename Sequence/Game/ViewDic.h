#pragma once

#include "Sequence/Game/Parent.h"

namespace Sequence::Game {

// The words found in this stage, one selected with its reading and meaning. The music is turned down while
// it shows; leaving goes back to where the game stands: clear, time-up or play.
class ViewDic : public Child {
public:
    explicit ViewDic(Parent* parent);
    ~ViewDic() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Game::ViewDic"; }

private:
    Parent* mParent;
};

} // namespace Sequence::Game
