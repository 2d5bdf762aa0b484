#pragma once

namespace VuroZiv::Graphics {

// The values are part of the interface: the game passes them as integers.
enum BlendMode {
    BLEND_OPAQUE = 0,   // no blending; pixels with alpha < 128 are discarded
    BLEND_LINEAR = 1,   // src * srcAlpha + dst * (1 - srcAlpha)
    BLEND_ADDITIVE = 2, // src * srcAlpha + dst (and any other value)
};

enum CullMode {
    CULL_NONE = 0,  // (and any other value)
    CULL_BACK = 1,  // drops triangles wound counter-clockwise on the screen
    CULL_FRONT = 2, // drops triangles wound clockwise on the screen
};

enum PrimitiveType {
    PRIMITIVE_TRIANGLE = 0,
    PRIMITIVE_LINE = 1,
    PRIMITIVE_POINT = 2,
};

enum LightingMode {
    LIGHTING_NONE = 0,
    LIGHTING_PER_VERTEX = 1,
    LIGHTING_PER_PIXEL = 2,
};

} // namespace VuroZiv::Graphics
