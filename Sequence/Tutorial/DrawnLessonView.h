#pragma once

#include "Sequence/Tutorial/Tutorial.h"

namespace Sequence::Tutorial {

// The lesson list drawn on the tutorial and selector pictures of the table.
std::unique_ptr<LessonView> makeDrawnLessonView(ScreenServices& services, const Tutorial& screen);

} // namespace Sequence::Tutorial
