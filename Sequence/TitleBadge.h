#pragma once

#include <vector>

namespace Sequence {

// One digit of the title's completion badge: where it goes and which digit it is.
struct BadgeDigit {
    int x;
    int digit;
};

// The digits of a percentage from the last one leftwards, 18 pixels apart, placed so that the number stays
// centred on anchorX whatever its length. Nothing for 0 (no badge is shown then).
std::vector<BadgeDigit> badgeDigits(int percent, int anchorX);

} // namespace Sequence
