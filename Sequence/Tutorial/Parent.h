#pragma once

#include "Sequence/Base.h"

#include <memory>

namespace Sequence::Tutorial {

class Parent;
// A screen of this mode.
class Child : public FamilyChild<Parent> {};

// The tutorial mode: runs its one screen, the lesson list.
class Parent : public Sequence::Child {
public:
    // resume: back from a tutorial game, on the lesson that was played.
    explicit Parent(bool resume);
    ~Parent() override;
    using Sequence::Child::update;
    Base* update(Sequence::Parent* parent) override;
    const char* name() const override { return "Sequence::Tutorial::Parent"; }

    Tutorial::Child* child() { return mChild.get(); }

private:
    std::unique_ptr<Tutorial::Child> mChild;
};

} // namespace Sequence::Tutorial
