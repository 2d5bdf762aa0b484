#include "Sequence/MenuFade.h"

#include <cmath>

namespace Sequence {

std::uint32_t menuGlowColor(unsigned frameCount) {
    // An integer added to the whole colour word: the swing runs through the green and blue bytes.
    const int swing = static_cast<int>(30960.0 * std::sin(frameCount / 10.0));
    return 0xFFFF7E00u + static_cast<std::uint32_t>(swing);
}

int menuCursorSwing(unsigned frameCount) {
    return static_cast<int>(18.0 * std::sqrt(std::fabs(std::sin(frameCount / 10.0))));
}

} // namespace Sequence
