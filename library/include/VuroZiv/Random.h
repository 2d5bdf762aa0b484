#pragma once

#include <cstdint>

namespace VuroZiv {

// The framework's xorshift generator over four 32-bit words. Sequences are part of the game's behaviour
// (title flyers, music choice), so the recurrence and the getters must stay exactly as they are.
class Random {
public:
    explicit Random(int seed = 0) { setSeed(seed); }

    void setSeed(int seed);
    std::uint32_t step();

    int getInt(int n);          // (step & 0x7FFFFFFF) mod n
    int getInt(int a, int b);   // a + (step & 0x7FFFFFFF) mod (b - a)
    float getFloat();           // in [0, 1), from the step's low 23 bits as a mantissa
    float getFloat(float a, float b);

private:
    std::uint32_t mX = 0, mY = 0, mZ = 0, mW = 0;
};

} // namespace VuroZiv
