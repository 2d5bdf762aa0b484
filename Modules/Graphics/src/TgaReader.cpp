/*
 * Turns a TGA file held in memory into 32-bit texels with alpha in the top byte, then red, green
 * and blue. readTga reads the header, checks the sizes, expands run-length packets into a plain
 * buffer where needed, loads the colour map, and then converts the rows so that the top one comes
 * first. Refusals go through fail, which logs the reason and yields false. The caller's image is
 * not touched until the pixel data has been checked, but a bad colour index can still refuse the
 * picture after some rows are written.
 */
#include "DecodedImage.h"

#include <VuroZiv/DebugStream.h>

namespace VuroZiv::Graphics {

namespace {

bool fail(const char* message) {
    debugStream() << message << endl;
    return false;
}

// Low byte first, and the result is 0 to 65535, never negative: bytes 0x00 0x01 give 256.
int readU16(const unsigned char* p) {
    return p[0] | p[1] << 8;
}

// The file stores blue, green, red, then alpha: bytes 0x10 0x20 0x30 without alpha give
// 0xFF302010. p[3] is read only when asked for, so a three-byte pixel at the very end of the data
// is not overrun.
std::uint32_t bgra(const unsigned char* p, bool withAlpha) {
    std::uint32_t alpha = withAlpha ? p[3] : 0xFFu;
    return alpha << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

} // namespace

bool readTga(const unsigned char* data, std::size_t size, DecodedImage* image) {
    constexpr std::size_t HEADER_SIZE = 18;
    if (size < HEADER_SIZE) {
        return fail("readTGA : file must be collapsed.");
    }
    std::size_t idLength = data[0];
    int imageType = data[2];
    std::size_t mapLength = std::size_t(readU16(data + 5));
    std::size_t mapEntryBytes = data[7] / 8;
    std::size_t width = std::size_t(readU16(data + 12));
    std::size_t height = std::size_t(readU16(data + 14));
    std::size_t pixelBytes = data[16] / 8;
    bool topDown = (data[17] & 0x20) != 0;
    // The low three bits give the sort of picture and bit 8 marks run-length data: type 9 is both
    // colour mapped and compressed, type 10 is compressed true colour.
    bool colourMapped = (imageType & 7) == 1;
    bool compressed = (imageType & 8) != 0;

    std::size_t mapOffset = HEADER_SIZE + idLength;
    std::size_t pixelOffset = mapOffset + mapLength * mapEntryBytes;
    std::size_t pixelCount = width * height;
    // Past this check the whole colour map lies within the data, so the palette loop further down
    // needs no bounds test of its own.
    if (pixelOffset > size) {
        return fail("readTGA : file must be collapsed.");
    }

    // Checked before anything is allocated: a few bytes of run-length data may claim a huge picture.
    if ((imageType & 7) != 0 && (pixelBytes < 1 || pixelBytes > 4)) {
        return fail("readTGA : this file has an unsupported pixel depth.");
    }
    // Keeps the buffer sizes computed from pixelCount within bounds. A side of zero passes and
    // gives an empty picture.
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
        return fail("readTGA : this image is too large.");
    }

    const unsigned char* pixels = data + pixelOffset;
    std::vector<unsigned char> expanded;
    if (compressed) {
        // Zero-filled because the loop also stops when the data ends between two packets: the
        // pixels not reached then stay zero.
        expanded.assign(pixelCount * pixelBytes, 0);
        std::size_t decoded = 0;
        std::size_t position = pixelOffset;
        while (decoded < pixelCount && position < size) {
            unsigned header = data[position++];
            // The low seven bits hold the count less one: 0x82 repeats one pixel 3 times, 0x02 is
            // followed by 3 separate pixels.
            std::size_t count = (header & 0x7F) + 1;
            bool run = (header & 0x80) != 0;
            // A packet may run over the end of a row, but not past the last pixel, where it would
            // write outside the buffer.
            if (decoded + count > pixelCount) {
                return fail("readTGA : can't read. compressed data is invalid.");
            }
            std::size_t packetBytes = run ? pixelBytes : count * pixelBytes;
            // Compared by subtraction: position never exceeds size here, so the difference cannot
            // wrap.
            if (packetBytes > size - position) {
                return fail("readTGA : can't read. compressed data is invalid. it must be truncated.");
            }
            unsigned char* out = expanded.data() + decoded * pixelBytes;
            for (std::size_t i = 0; i < count; ++i) {
                const unsigned char* in = data + position + (run ? 0 : i * pixelBytes);
                for (std::size_t b = 0; b < pixelBytes; ++b) {
                    out[i * pixelBytes + b] = in[b];
                }
            }
            position += packetBytes;
            decoded += count;
        }
        pixels = expanded.data();
    } else if (size < pixelOffset + pixelCount * pixelBytes) {
        return fail("readTGA : file must be collapsed.");
    }
    // Type 0 is exempt from the depth check above, so it has to be turned away before the rows are
    // converted with an unchecked depth.
    if ((imageType & 7) == 0) {
        return fail("readTGA : this file contains no image.");
    }

    std::vector<std::uint32_t> palette;
    if (colourMapped && pixelBytes == 1) {
        if (mapEntryBytes != 3 && mapEntryBytes != 4) {
            return fail("readTGA : this file has an unsupported colour map.");
        }
        for (std::size_t i = 0; i < mapLength; ++i) {
            palette.push_back(bgra(data + mapOffset + i * mapEntryBytes, mapEntryBytes == 4));
        }
    }

    image->width = int(width);
    image->height = int(height);
    image->stride = int(width);
    image->texels.assign(pixelCount, 0);
    for (std::size_t y = 0; y < height; ++y) {
        // Rows run from the bottom up unless the header says otherwise: with a height of 4, output
        // row 0 then reads source row 3.
        std::size_t sourceRow = topDown ? y : height - 1 - y;
        const unsigned char* src = pixels + sourceRow * width * pixelBytes;
        std::uint32_t* dst = image->texels.data() + y * width;
        for (std::size_t x = 0; x < width; ++x, src += pixelBytes) {
            switch (pixelBytes) {
            case 4:
                dst[x] = bgra(src, true);
                break;
            case 3:
                dst[x] = bgra(src, false);
                break;
            case 2:
                // The first byte is a grey level and the second is alpha. The multiplication
                // copies the grey into all three colours: 0x80 becomes 0x808080.
                dst[x] = std::uint32_t(src[1]) << 24 | std::uint32_t(src[0]) * 0x010101u;
                break;
            default:
                if (colourMapped) {
                    // A damaged index must not end the game: the picture is refused instead.
                    if (src[0] >= palette.size()) {
                        return fail("readTGA : colour index is out of the colour map.");
                    }
                    dst[x] = palette[src[0]];
                } else {
                    // A single byte without a colour map becomes the alpha of a white texel: 0x40
                    // gives 0x40FFFFFF.
                    dst[x] = std::uint32_t(src[0]) << 24 | 0x00FFFFFFu;
                }
                break;
            }
        }
    }
    return true;
}

} // namespace VuroZiv::Graphics
