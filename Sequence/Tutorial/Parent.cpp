/*
 * Sets up the tutorial mode by passing its arguments on to OneScreenMode.
 */
#include "Sequence/Tutorial/Parent.h"

#include "Sequence/Tutorial/Tutorial.h"

namespace Sequence::Tutorial {

Parent::Parent(bool resume, ScreenServices& services, ViewMaker makeView)
    : OneScreenMode(resume, services, makeView) {}

} // namespace Sequence::Tutorial
