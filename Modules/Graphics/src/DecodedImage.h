#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VuroZiv::Graphics {

// A picture read from a file: width x height texels 0xAARRGGBB, top row first, each row `stride` texels
// apart in `texels` (the width unless the reader was asked for room around the picture).
struct DecodedImage {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint32_t> texels;
};

// Both return false when the file cannot be used; the TGA reader then has written its message line.
// With padded, the DDS reader writes the picture straight into a P(width) x P(height) block of texels whose
// remaining texels are 0, the level 0 of a texture, so that no second copy of a large picture is made.
bool readDds(const unsigned char* data, std::size_t size, DecodedImage* image, bool padded = false);
bool readTga(const unsigned char* data, std::size_t size, DecodedImage* image);

// Sides beyond this are refused. The game's largest picture (the glyph sheet, 3104 wide) pads to it, every
// device we target makes textures this large, and a header of a few bytes cannot make us decode, pad and
// mip more than 64 MB of texels (at 8192 a 23-byte file took half a minute under the sanitizers).
constexpr int MAX_IMAGE_SIDE = 4096;

} // namespace VuroZiv::Graphics
