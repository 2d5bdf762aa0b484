#pragma once

#include "Sequence/Story/StoryView.h"

#include <memory>

namespace Sequence {
class ScreenServices;
}

namespace Sequence::Story {

// Story mode's view on the game's picture table and fonts.
std::unique_ptr<StoryView> makeDrawnStoryView(ScreenServices& services, const StoryBoard& board);

} // namespace Sequence::Story
