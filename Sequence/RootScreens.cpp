// The title and the modes' menus as the game runs them: on the root's services, drawn.
#include "Sequence/DrawnTitleView.h"
#include "Sequence/Free/DrawnSeriesSelectView.h"
#include "Sequence/Free/Parent.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Title.h"
#include "Sequence/Tutorial/DrawnLessonView.h"
#include "Sequence/Tutorial/Parent.h"

namespace Sequence {

Title::Title() : Title(-1, rootScreenServices(), &makeDrawnTitleView) {}

Title::Title(int cursor) : Title(cursor, rootScreenServices(), &makeDrawnTitleView) {}

Free::Parent::Parent(bool resume)
    : Parent(resume, rootScreenServices(), &Sequence::Free::makeDrawnSeriesSelectView) {}

Tutorial::Parent::Parent(bool resume)
    : Parent(resume, rootScreenServices(), &Sequence::Tutorial::makeDrawnLessonView) {}

} // namespace Sequence
