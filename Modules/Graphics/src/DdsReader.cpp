#include "DecodedImage.h"
#include "Picture.h"

namespace VuroZiv::Graphics {

namespace {
std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The size of a file holding the level count the header gives (flag DDSD_MIPMAPCOUNT), each level halved
// down to 1 and its rows padded to 4 bytes; 0 when the header gives no levels.
std::size_t withLevels(const unsigned char* data, std::uint32_t width, std::uint32_t height,
                       std::uint32_t bytesPerPixel) {
    constexpr std::uint32_t HAS_LEVEL_COUNT = 0x20000;
    const std::uint32_t levels = readU32(data + 28);
    if (!(readU32(data + 8) & HAS_LEVEL_COUNT) || levels < 2 || levels > 32) {
        return 0;
    }
    std::size_t size = 128;
    for (std::uint32_t level = 0; level < levels; ++level) {
        size += ((std::size_t(width) * bytesPerPixel + 3) & ~std::size_t(3)) * height;
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    return size;
}
} // namespace

// Only the uncompressed subset: size, bytes per pixel and whether alpha exists are all the header gives us.
bool readDds(const unsigned char* data, std::size_t size, DecodedImage* image) {
    constexpr std::size_t HEADER_SIZE = 128;
    if (size < HEADER_SIZE) {
        return false;
    }
    std::uint32_t height = readU32(data + 12);
    std::uint32_t width = readU32(data + 16);
    std::uint32_t bytesPerPixel = readU32(data + 88) / 8;
    bool hasAlpha = readU32(data + 104) != 0;
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
        return false;
    }
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) {
        return false;
    }
    // Rows are padded to 4 bytes; the last row need not be, but every row we read must lie in the file.
    std::size_t rowBytes = std::size_t(width) * bytesPerPixel;
    std::size_t pitch = (rowBytes + 3) & ~std::size_t(3);
    std::size_t needed = HEADER_SIZE + pitch * (height - 1) + rowBytes;
    // The file holds that picture and nothing else (or, when the header says so, its smaller levels after
    // it): a size in the header that does not match the data, one bit flipped, is damage, not a picture.
    if (size != needed && size != HEADER_SIZE + pitch * height &&
        size != withLevels(data, width, height, bytesPerPixel)) {
        return false;
    }
    image->width = int(width);
    image->height = int(height);
    image->stride = int(width);
    image->texels.resize(std::size_t(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* src = data + HEADER_SIZE + pitch * y;
        std::uint32_t* dst = image->texels.data() + std::size_t(image->stride) * y;
        for (std::uint32_t x = 0; x < width; ++x, src += bytesPerPixel) {
            switch (bytesPerPixel) {
            case 4: {
                std::uint32_t alpha = hasAlpha ? src[3] : 0xFFu;
                dst[x] = alpha << 24 | std::uint32_t(src[2]) << 16 | std::uint32_t(src[1]) << 8 | src[0];
                break;
            }
            case 3:
                dst[x] = 0xFF000000u | std::uint32_t(src[2]) << 16 | std::uint32_t(src[1]) << 8 | src[0];
                break;
            default:
                dst[x] = std::uint32_t(src[0]) << 24 | 0x00FFFFFFu;
                break;
            }
        }
    }
    return true;
}

} // namespace VuroZiv::Graphics
