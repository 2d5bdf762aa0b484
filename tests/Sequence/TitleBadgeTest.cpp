/*
 * Pins the layout of badgeDigits: digits come units first, 18 apart, centred on the x passed in,
 * and 0 gives no digits.
 */
#include "Sequence/TitleBadge.h"

#include <gtest/gtest.h>

using Sequence::badgeDigits;

namespace {

TEST(TitleBadge, DigitsStayCentredWhateverTheLength) {
    EXPECT_TRUE(badgeDigits(0, 558).empty()); // no badge at 0 %
    const auto one = badgeDigits(7, 558);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 558);
    EXPECT_EQ(one[0].digit, 7);
    // 100: three digits, the middle one where a single digit would be.
    const auto hundred = badgeDigits(100, 558);
    ASSERT_EQ(hundred.size(), 3u);
    EXPECT_EQ(hundred[0].x, 576);
    EXPECT_EQ(hundred[0].digit, 0);
    EXPECT_EQ(hundred[1].x, 558);
    EXPECT_EQ(hundred[1].digit, 0);
    EXPECT_EQ(hundred[2].x, 540);
    EXPECT_EQ(hundred[2].digit, 1);
    // An even count straddles the centre: around 563 the units sit at 563 + 9 = 572 and the tens
    // at 563 - 9 = 554.
    const auto two = badgeDigits(42, 563);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].x, 572);
    EXPECT_EQ(two[1].x, 554);
}

} // namespace
