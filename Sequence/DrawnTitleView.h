#pragma once

#include "Sequence/Title.h"

namespace Sequence {

// The title's picture on the title picture of the table: the logo, the flying characters, the caption or the
// menu with its badge, and the fade.
std::unique_ptr<TitleView> makeDrawnTitleView(ScreenServices& services);

} // namespace Sequence
