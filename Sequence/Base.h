#pragma once

#include <VuroZiv/Assert.h>

#include <memory>

// Every screen is a sequence: each frame its update returns the sequence that runs next frame, itself to stay
// or a newly made successor that then replaces it (after the successor has been constructed).
namespace Sequence {

class Parent;

class Base {
public:
    Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    virtual ~Base() = default;

    // The generic update, for callers that hold only a Base parent: checks the parent's type and forwards to
    // the typed update of the screen's family.
    virtual Base* update(Base* parent) = 0;
    // The class name as the harness trace prints it, e.g. "Sequence::Game::Play".
    virtual const char* name() const = 0;
};

// A screen of a mode: runs under ParentType and is driven by it.
template <class ParentType>
class FamilyChild : public Base {
public:
    Base* update(Base* parent) override {
        auto* typed = dynamic_cast<ParentType*>(parent);
        VZ_ASSERT(typed && "Sequence : a screen runs under the wrong parent.");
        return update(typed);
    }
    virtual Base* update(ParentType* parent) = 0;
};

// A top-level screen, run by the root.
class Child : public Base {
public:
    // The root is not a sequence, so nothing can hand a top-level screen a Base parent.
    Base* update(Base*) override {
        VZ_HALT("\"Sequence::Child : a top-level screen runs under the root only.\"");
    }
    virtual Base* update(Parent* parent) = 0;
};

// Reports a screen that has become current to the harness trace ("screen Sequence::Title").
void traceScreen(const Base& screen);

// The step every mode parent runs: its current child's update; a child of the family replaces the old one
// (after it was made); anything else is a top-level screen that the root puts in place of the whole mode.
template <class ChildType, class ParentType>
Base* stepFamily(ParentType* parent, std::unique_ptr<ChildType>& child) {
    Base* next = child->update(parent);
    if (next == child.get()) {
        return parent;
    }
    if (auto* sibling = dynamic_cast<ChildType*>(next)) {
        child.reset(sibling);
        traceScreen(*sibling);
        return parent;
    }
    return next;
}

} // namespace Sequence
