#pragma once

#include <cstdint>

namespace VuroZiv::Graphics {

// Writes width x height texels (0xAARRGGBB, top row first) as an 8-bit RGBA PNG; false with one line on the
// debug stream when the file cannot be written.
bool writePng(const char* path, int width, int height, const std::uint32_t* texels);

} // namespace VuroZiv::Graphics
