#pragma once

#include <cstdint>

namespace VuroZiv::Graphics {

// The 40-byte record of a vertex buffer. The colour is 0xAARRGGBB; read as bytes it is B, G, R, A.
struct Vertex {
    float position[4]; // x, y, z, w (w is 1)
    float normal[3];   // (0, 0, 0): only lighting would read it
    std::uint32_t color;
    float uv[2]; // (0, 0) is the top-left corner of the whole texture, (1, 1) the bottom-right
};
static_assert(sizeof(Vertex) == 40, "the vertex layout is 40 bytes");

} // namespace VuroZiv::Graphics
