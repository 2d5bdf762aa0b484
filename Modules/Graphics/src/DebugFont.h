#pragma once

#include <cstdint>

namespace VuroZiv::Graphics {

// The built-in font of the debug text: 8 x 16 cells for the single-byte codes 32 to 126 and 161 to 223.
constexpr int DEBUG_CELL_WIDTH = 8;
constexpr int DEBUG_CELL_HEIGHT = 16;

bool hasDebugGlyph(unsigned char code);
// Draws every glyph into a 128 x 256 sheet of 16 x 16 cells (code c at column c % 16, row c / 16): white
// where the glyph is set, transparent elsewhere.
void drawDebugFontSheet(std::uint32_t* texels, int pitchInTexels);

} // namespace VuroZiv::Graphics
