#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VuroZiv::Graphics {

// A picture read from a file: width x height texels 0xAARRGGBB, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> texels;
};

// Both return false when the file cannot be used; the TGA reader then has written its message line.
bool readDds(const unsigned char* data, std::size_t size, DecodedImage* image);
bool readTga(const unsigned char* data, std::size_t size, DecodedImage* image);

// Sides beyond this are refused: every device we target makes textures this large, and a damaged header
// cannot make us allocate more than a few hundred megabytes.
constexpr int kMaxImageSide = 8192;

} // namespace VuroZiv::Graphics
