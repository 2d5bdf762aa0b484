#pragma once

#include "Sequence/Base.h"

namespace Sequence::Tutorial {

class Parent;
// A screen of this mode.
class Child : public FamilyChild<Parent> {};

// The mode's parent. A stand-in until the mode's screens are built: it goes straight back to the title's
// menu with this mode's item highlighted.
class Parent : public Sequence::Child {
public:
    explicit Parent(int resume);
    using Sequence::Child::update;
    Base* update(Sequence::Parent* parent) override;
    const char* name() const override { return "Sequence::Tutorial::Parent"; }
};

} // namespace Sequence::Tutorial
