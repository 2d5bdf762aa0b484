#pragma once

#include "Sequence/Base.h"

#include <memory>

namespace Sequence::Free {

class Parent;
// A screen of this mode.
class Child : public FamilyChild<Parent> {};

// Free mode: runs its one screen, the series and stage select.
class Parent : public Sequence::Child {
public:
    // resume: back from a free game, on the card that was played.
    explicit Parent(bool resume);
    ~Parent() override;
    using Sequence::Child::update;
    Base* update(Sequence::Parent* parent) override;
    const char* name() const override { return "Sequence::Free::Parent"; }

    Free::Child* child() { return mChild.get(); }

private:
    std::unique_ptr<Free::Child> mChild;
};

} // namespace Sequence::Free
