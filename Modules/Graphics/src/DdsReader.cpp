#include "DecodedImage.h"
#include "Picture.h"

namespace VuroZiv::Graphics {

namespace {
std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
} // namespace

// Only the uncompressed subset: size, bytes per pixel and whether alpha exists are all the header gives us.
bool readDds(const unsigned char* data, std::size_t size, DecodedImage* image, bool padded) {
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
    std::size_t packed = HEADER_SIZE + rowBytes * height;
    std::size_t needed = HEADER_SIZE + pitch * (height - 1) + rowBytes;
    if (size < packed || size < needed) {
        return false;
    }
    image->width = int(width);
    image->height = int(height);
    image->stride = padded ? powerOfTwo(int(width)) : int(width);
    const std::size_t rows = padded ? std::size_t(powerOfTwo(int(height))) : height;
    image->texels.assign(std::size_t(image->stride) * rows, 0);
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
