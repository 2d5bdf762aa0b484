/*
 * Writes 0xAARRGGBB texels to a PNG file through libpng's simplified API and logs the reason when
 * that fails.
 */
#include <VuroZiv/Graphics/PngFile.h>

#include <VuroZiv/DebugStream.h>

#include <png.h>

#include <cstdio>
#include <vector>

namespace VuroZiv::Graphics {

bool writePng(const char* path, int width, int height, const std::uint32_t* texels) {
    std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
    // The rows are handed over as R, G, B, A bytes: 0x80FF4020 becomes FF 40 20 80.
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        std::uint32_t t = texels[i];
        rgba[i * 4 + 0] = (t >> 16) & 0xFF;
        rgba[i * 4 + 1] = (t >> 8) & 0xFF;
        rgba[i * 4 + 2] = t & 0xFF;
        rgba[i * 4 + 3] = (t >> 24) & 0xFF;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means rows packed without gaps, which is how rgba was filled.
    if (!png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr)) {
        debugStream() << "writePng : can't write " << path << " (" << image.message << ")" << endl;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace VuroZiv::Graphics
