// The mode as the game runs it: the root's services and the drawn view.
#include "Sequence/ScreenServices.h"
#include "Sequence/Story/DrawnStoryView.h"
#include "Sequence/Story/Parent.h"

namespace Sequence::Story {

Parent::Parent(bool resume) : Parent(resume, rootScreenServices(), &makeDrawnStoryView) {}

} // namespace Sequence::Story
