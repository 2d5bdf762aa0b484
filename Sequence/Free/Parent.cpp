/*
 * Passes the resume flag, services and view maker straight on to OneScreenMode.
 */
#include "Sequence/Free/Parent.h"

#include "Sequence/Free/SeriesSelect.h"

namespace Sequence::Free {

Parent::Parent(bool resume, ScreenServices& services, ViewMaker makeView)
    : OneScreenMode(resume, services, makeView) {}

} // namespace Sequence::Free
