#pragma once

// Scores and counts are 32-bit and wrap round as they always have; these keep a stage or dictionary made to
// overflow them from being undefined behaviour.
inline int wrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}
inline int wrappingSub(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}
