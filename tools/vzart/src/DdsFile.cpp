/*
 * Converts between an Image in memory and the bytes of an uncompressed DDS file, and moves such
 * bytes to and from disk. Encoding and decoding share one fixed layout: a 128-byte header, then
 * the pixels unchanged. The disk functions know nothing of the format, so a caller chains readFile
 * into decodeDds, or encodeDds into writeFile. Failures are reported as exceptions.
 */
#include "DdsFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace VzArt {

namespace {

// Stores the lowest byte first whatever the host's byte order: 124 becomes 7C 00 00 00. The buffer
// must already reach offset + 4.
void put32(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t get32(const std::vector<uint8_t>& in, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<uint32_t>(in[offset + i]) << (8 * i);
    }
    return v;
}

constexpr uint32_t FLAGS = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000; // caps, height, width, pitch, pixel format
constexpr uint32_t RGB_WITH_ALPHA = 0x41;
constexpr uint32_t CAPS_TEXTURE = 0x1000;

} // namespace

std::vector<uint8_t> encodeDds(const Image& image) {
    size_t pixels = static_cast<size_t>(image.width) * image.height * 4;
    if (image.bgra.size() != pixels) {
        throw std::runtime_error("encodeDds: pixel buffer does not match the size");
    }
    // Zero-filled, so every header field not set below reads as 0.
    std::vector<uint8_t> out(128 + pixels, 0);
    out[0] = 'D';
    out[1] = 'D';
    out[2] = 'S';
    out[3] = ' ';
    put32(out, 4, 124);
    put32(out, 8, FLAGS);
    put32(out, 12, image.height);
    put32(out, 16, image.width);
    // Pitch, the bytes in one row; rows are packed without padding.
    put32(out, 20, image.width * 4);
    put32(out, 76, 32); // pixel format size
    put32(out, 80, RGB_WITH_ALPHA);
    put32(out, 88, 32);
    put32(out, 92, 0x00FF0000);
    put32(out, 96, 0x0000FF00);
    put32(out, 100, 0x000000FF);
    put32(out, 104, 0xFF000000);
    put32(out, 108, CAPS_TEXTURE);
    std::copy(image.bgra.begin(), image.bgra.end(), out.begin() + 128);
    return out;
}

Image decodeDds(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 128 || bytes[0] != 'D' || bytes[1] != 'D' || bytes[2] != 'S' || bytes[3] != ' ') {
        throw std::runtime_error("not a DDS file");
    }
    if (get32(bytes, 88) != 32 || get32(bytes, 104) != 0xFF000000 || get32(bytes, 92) != 0x00FF0000) {
        throw std::runtime_error("not a 32-bit A8R8G8B8 DDS file");
    }
    Image image;
    image.height = static_cast<int>(get32(bytes, 12));
    image.width = static_cast<int>(get32(bytes, 16));
    // A stored value too big for int turns negative and fails here too. The upper limit keeps the
    // byte count at 1 GiB or less, so the multiplication below cannot overflow.
    if (image.width < 1 || image.height < 1 || image.width > 16384 || image.height > 16384) {
        throw std::runtime_error("DDS size out of range");
    }
    size_t pixels = static_cast<size_t>(image.width) * image.height * 4;
    if (bytes.size() != 128 + pixels) {
        throw std::runtime_error("DDS file length does not match its size");
    }
    image.bgra.assign(bytes.begin() + 128, bytes.end());
    return image;
}

// Creates missing parent folders and replaces an existing file.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::filesystem::create_directories(p.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, because the stream stays in its failed state through the
    // write.
    if (!out) {
        throw std::runtime_error(path + ": cannot be written");
    }
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    // Stream buffer iterators take raw bytes, so whitespace values are kept; an empty file gives
    // an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace VzArt
