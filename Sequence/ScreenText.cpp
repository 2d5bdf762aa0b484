#include "Sequence/ScreenText.h"

namespace Sequence {

ScreenText::ScreenText() = default;
ScreenText::~ScreenText() = default;

void ScreenText::add(int x, int y, std::string_view text, std::uint32_t color) {
    mQueued.push_back({x, y, std::string(text), color});
}

void ScreenText::draw() {
    // TODO(fonts): hand the lines to the string renderer once the font module is in.
    mDrawn.swap(mQueued);
    mQueued.clear();
}

} // namespace Sequence
