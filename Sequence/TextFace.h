#pragma once

#include <VuroZiv/Moji.h>

#include <string>

namespace Sequence {

// The one face every text of the game is drawn in, as the font module takes its name (Shift-JIS).
inline const std::string& textFace() {
    static const std::string face = VuroZiv::Moji::toCp932("ＭＳ ゴシック");
    return face;
}

} // namespace Sequence
