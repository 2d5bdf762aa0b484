#pragma once

#include "Sequence/Base.h"

#include <memory>

namespace Sequence {

class ScreenServices;

// A mode of one screen (free mode, the tutorial): the screen, made on the mode's services and drawn by the
// view the maker gives (none: nothing is drawn), runs under the mode's parent; a successor of the family
// replaces it, and anything else is handed up to the root and ends the mode.
template <class ModeParent, class ModeChild, class Screen, class View>
class OneScreenMode : public Child {
public:
    using ViewMaker = std::unique_ptr<View> (*)(ScreenServices& services, const Screen& screen);

    // resume: back from one of the mode's games, on the selection stored before it.
    OneScreenMode(bool resume, ScreenServices& services, ViewMaker makeView)
        : mChild(std::make_unique<Screen>(resume, services, makeView)) {}

    using Child::update;
    Base* update(Parent*) override { return step(); }
    // The same step for callers without a root (tests).
    Base* step() { return stepFamily(static_cast<ModeParent*>(this), mChild); }

    ModeChild* child() { return mChild.get(); }

private:
    std::unique_ptr<ModeChild> mChild;
};

} // namespace Sequence
