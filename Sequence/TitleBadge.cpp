/*
 * Splits a percentage into placed digits for the title's badge.
 */
#include "Sequence/TitleBadge.h"

#include <cmath>

namespace Sequence {

std::vector<BadgeDigit> badgeDigits(int percent, int anchorX) {
    std::vector<BadgeDigit> digits;
    if (percent <= 0) {
        return digits;
    }
    // For 85 this is 1: the 5 goes to anchorX + 9, the 8 to anchorX - 9.
    const int lastDigit = static_cast<int>(std::log10(percent));
    int x = anchorX + 9 * lastDigit;
    for (int value = percent; value > 0; value /= 10) {
        digits.push_back({x, value % 10});
        x -= 18;
    }
    return digits;
}

} // namespace Sequence
