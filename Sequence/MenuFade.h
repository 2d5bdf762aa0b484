#pragma once

#include <cstdint>

namespace Sequence {

// The black veil of a menu's fades: fade runs 20 -> 0 when the screen opens and -20 -> 0 when it leaves.
// An alpha of 256 wraps to 0 in the top byte, so the veil is gone in the frame the fade-in starts from.
inline std::uint32_t menuFadeColor(int fade, bool leaving) {
    if (leaving && fade == 0) {
        return 0xFF000000u; // the last frame before the next screen is opaque
    }
    const int alpha = leaving ? (fade + 20) * 256 / 20 : fade * 256 / 20;
    return static_cast<std::uint32_t>(alpha) << 24;
}

// The pulse of glows and cursors: the glow colour and the cursor's sideways swing.
std::uint32_t menuGlowColor(unsigned frameCount);
int menuCursorSwing(unsigned frameCount);

} // namespace Sequence
