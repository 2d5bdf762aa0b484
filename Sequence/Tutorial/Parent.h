#pragma once

#include "Sequence/OneScreenMode.h"

namespace Sequence::Tutorial {

class Parent;
class Tutorial;
class LessonView;
// A screen of this mode.
class Child : public FamilyChild<Parent> {};

// The tutorial mode: runs its one screen, the lesson list.
class Parent : public OneScreenMode<Parent, Sequence::Tutorial::Child, Tutorial, LessonView> {
public:
    // resume: back from a tutorial game, on the lesson that was played. On the root's services, drawn.
    explicit Parent(bool resume);
    Parent(bool resume, ScreenServices& services, ViewMaker makeView = nullptr);
    const char* name() const override { return "Sequence::Tutorial::Parent"; }
};

} // namespace Sequence::Tutorial
