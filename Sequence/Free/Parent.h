#pragma once

#include "Sequence/OneScreenMode.h"

namespace Sequence::Free {

class Parent;
class SeriesSelect;
class SeriesSelectView;
// A screen of this mode.
class Child : public FamilyChild<Parent> {};

// Free mode: runs its one screen, the series and stage select.
class Parent : public OneScreenMode<Parent, Free::Child, SeriesSelect, SeriesSelectView> {
public:
    // resume: back from a free game, on the card that was played. On the root's services, drawn.
    explicit Parent(bool resume);
    Parent(bool resume, ScreenServices& services, ViewMaker makeView = nullptr);
    const char* name() const override { return "Sequence::Free::Parent"; }
};

} // namespace Sequence::Free
