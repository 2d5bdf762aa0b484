#include <VuroZiv/Random.h>

#include <gtest/gtest.h>

namespace {

// Expected values worked out separately from the recurrence (t = x ^ x << 11; w = w ^ w >> 19 ^ t ^ t >> 8).
TEST(Random, StepsFollowTheRecurrence) {
    struct Case {
        int seed;
        std::uint32_t first[3];
    };
    const Case cases[] = {
        {0, {3701687786u, 458299110u, 2500872618u}},
        {-5, {3701687786u, 458299110u, 2500872618u}}, // not above 0: the default seed
        {42, {3656013402u, 504890879u, 2421774874u}},
    };
    for (const auto& c : cases) {
        VuroZiv::Random r(c.seed);
        for (auto expected : c.first) {
            EXPECT_EQ(r.step(), expected) << "seed " << c.seed;
        }
    }
}

TEST(Random, GettersMaskAndReduceTheStep) {
    VuroZiv::Random r(0);
    EXPECT_EQ(r.getInt(10), 8);     // 3701687786 & 0x7FFFFFFF = 1554204138
    EXPECT_EQ(r.getInt(5, 15), 5);  // 458299110 % 10 = 0
    // 2500872618 & 0x7FFFFF = 0x1049AA as the mantissa of a float in [1, 2), minus 1
    EXPECT_EQ(r.getFloat(), 0x1049AA / 8388608.0f);
}

TEST(Random, ReseedingRestartsTheSequence) {
    VuroZiv::Random r(7);
    const auto a = r.step();
    r.step();
    r.setSeed(7);
    EXPECT_EQ(r.step(), a);
    float f = r.getFloat(2.0f, 4.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LT(f, 4.0f);
}

} // namespace
