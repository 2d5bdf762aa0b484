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
bool readDds(const unsigned char* data, std::size_t size, DecodedImage* image);
bool readTga(const unsigned char* data, std::size_t size, DecodedImage* image);

// Sides beyond this are refused. The game's largest picture (the glyph sheet, 3104 wide) is addressed as a
// texture this wide, every device we target makes textures this large, and a header of a few bytes cannot
// make us decode and mip more than 64 MB of texels (at 8192 a 23-byte file took half a minute under the
// sanitizers).
constexpr int MAX_IMAGE_SIDE = 4096;

} // namespace VuroZiv::Graphics
