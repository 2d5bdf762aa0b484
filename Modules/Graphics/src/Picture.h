#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VuroZiv::Graphics {

// A file image made ready for the device: level 0 of P(w) x P(h) with the picture in its top-left corner
// and the rest 0, then the full mip chain. Built from bytes alone, so any thread may build one.
struct Picture {
    enum Kind { KIND_UNKNOWN, KIND_TGA, KIND_DDS };

    int imageWidth = 0;
    int imageHeight = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    bool failed = false;
    std::vector<std::vector<std::uint32_t>> levels;
};

// Kind KIND_UNKNOWN decides by the DDS signature. A file that cannot be used gives a failed picture without
// levels (the TGA reader has written its message line).
Picture buildPicture(const unsigned char* data, std::size_t size, Picture::Kind kind);

} // namespace VuroZiv::Graphics
