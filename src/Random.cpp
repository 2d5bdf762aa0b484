/*
 * Xorshift generator: setSeed() fills four state words, step() shifts them along and mixes in a
 * new one, and each getter spends one step.
 */
#include <VuroZiv/Random.h>

#include <bit>

namespace VuroZiv {

void Random::setSeed(int seed) {
    mX = 123456789u;
    mY = 362436069u;
    mZ = 521288629u;
    mW = seed > 0 ? static_cast<std::uint32_t>(seed) : 88675123u;
}

std::uint32_t Random::step() {
    const std::uint32_t t = mX ^ (mX << 11);
    mX = mY;
    mY = mZ;
    mZ = mW;
    mW = mW ^ (mW >> 19) ^ t ^ (t >> 8);
    return mW;
}

int Random::getInt(int n) {
    return static_cast<int>((step() & 0x7FFFFFFFu) % static_cast<std::uint32_t>(n));
}

// b is excluded: getInt(3, 7) gives 3 to 6.
int Random::getInt(int a, int b) {
    return a + static_cast<int>((step() & 0x7FFFFFFFu) % static_cast<std::uint32_t>(b - a));
}

float Random::getFloat() {
    // 23 random bits under the exponent of 1.0 give [1, 2); subtracting 1 leaves [0, 1).
    return std::bit_cast<float>(0x3F800000u | (step() & 0x7FFFFFu)) - 1.0f;
}

float Random::getFloat(float a, float b) {
    return a + (b - a) * getFloat();
}

} // namespace VuroZiv
