#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VuroZiv::Graphics {

// The smallest power of two not below n (1 for 0 and 1).
int powerOfTwo(int n);
// How often both sides can be halved before one of them reaches 0, plus one.
int mipLevelCount(int width, int height);
// One level down: each texel the rounded mean ((a + b + c + d + 2) / 4) of a 2 x 2 block, per channel.
void buildMipLevel(const std::uint32_t* source, int sourceWidth, int sourceHeight,
                   std::uint32_t* destination);

// A file image made ready for the device: level 0 is the picture itself, w x h, then its mip chain, each
// level half the one above (rounded down) until the shorter side is 1. Callers address it as a texture of
// P(w) x P(h) whose texels beyond the picture are 0: the device scales their coordinates to the picture and
// samples 0 outside it, so no texel of padding is ever stored. Built from bytes alone, so any thread may
// build one.
struct Picture {
    enum Kind { KIND_UNKNOWN, KIND_TGA, KIND_DDS };

    int imageWidth = 0;
    int imageHeight = 0;
    int textureWidth = 0; // P(w) x P(h): the size texture coordinates are measured against
    int textureHeight = 0;
    bool failed = false;
    std::vector<std::vector<std::uint32_t>> levels;
};

// Kind KIND_UNKNOWN decides by the DDS signature. A file that cannot be used gives a failed picture without
// levels (the TGA reader has written its message line).
Picture buildPicture(const unsigned char* data, std::size_t size, Picture::Kind kind);

} // namespace VuroZiv::Graphics
