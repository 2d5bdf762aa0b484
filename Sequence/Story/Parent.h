#pragma once

#include "Sequence/Base.h"

#include <memory>

namespace Sequence {
class ScreenServices;
}

namespace Sequence::Story {

class Parent;
class StoryBoard;
class StoryView;

// A screen of this mode.
class Child : public FamilyChild<Parent> {};

// Story mode: the chapter screen with its dialogue scenes, then the clear illustrations. Its screens share
// one chapter-screen state and one view.
class Parent : public Sequence::Child {
public:
    // resume: back from a story game, on the grid cell that was played. Runs on the root's services and
    // draws through the picture table.
    explicit Parent(bool resume);
    // Makes the mode's view once the chapter-screen state exists.
    using ViewMaker = std::unique_ptr<StoryView> (*)(ScreenServices& services, const StoryBoard& board);
    // On the given services; without a view maker the mode draws nothing (runs without a window).
    Parent(bool resume, ScreenServices& services, ViewMaker makeView = nullptr);
    ~Parent() override;
    using Sequence::Child::update;
    Base* update(Sequence::Parent* parent) override;
    // The same step for callers without a root (tests).
    Base* step();
    const char* name() const override { return "Sequence::Story::Parent"; }

    Story::Child* child() { return mChild.get(); }
    StoryBoard& board() { return *mBoard; }
    StoryView& view() { return *mView; }
    ScreenServices& services() { return *mServices; }

private:
    ScreenServices* mServices;
    std::unique_ptr<StoryBoard> mBoard;
    std::unique_ptr<StoryView> mView;
    std::unique_ptr<Story::Child> mChild;
};

} // namespace Sequence::Story
