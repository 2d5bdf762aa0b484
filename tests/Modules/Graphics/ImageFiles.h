#pragma once

// Small DDS and TGA file images built in memory for the tests.

#include <cstdint>
#include <vector>

namespace GraphicsTest {

using Bytes = std::vector<unsigned char>;

// Appends bytes one by one (range insertion trips a false array-bounds warning of g++ 12).
inline void add(Bytes& b, const Bytes& more) {
    for (unsigned char c : more) {
        b.push_back(c);
    }
}
inline void add(Bytes& b, std::size_t count, unsigned char value) {
    for (std::size_t i = 0; i < count; ++i) {
        b.push_back(value);
    }
}

inline void putU32(Bytes& b, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        b[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A DDS header followed by rows as given (rows must already carry any padding).
inline Bytes makeDds(int width, int height, int bitCount, std::uint32_t alphaMask, const Bytes& pixels) {
    Bytes b(128, 0);
    b[0] = 'D';
    b[1] = 'D';
    b[2] = 'S';
    b[3] = ' ';
    putU32(b, 4, 124);
    putU32(b, 12, std::uint32_t(height));
    putU32(b, 16, std::uint32_t(width));
    putU32(b, 88, std::uint32_t(bitCount));
    putU32(b, 104, alphaMask);
    add(b, pixels);
    return b;
}

// A 32-bit DDS (bytes B, G, R, A) of the given texels 0xAARRGGBB, top row first.
inline Bytes makeDds32(int width, int height, const std::vector<std::uint32_t>& texels) {
    Bytes pixels;
    for (std::uint32_t t : texels) {
        pixels.push_back(t & 0xFF);
        pixels.push_back((t >> 8) & 0xFF);
        pixels.push_back((t >> 16) & 0xFF);
        pixels.push_back(t >> 24);
    }
    return makeDds(width, height, 32, 0xFF000000u, pixels);
}

inline Bytes makeTgaHeader(int imageType, int width, int height, int pixelBits, bool topDown,
                           int mapLength = 0, int mapEntryBits = 0, int idLength = 0) {
    Bytes b(18, 0);
    b[0] = static_cast<unsigned char>(idLength);
    b[1] = mapLength > 0 ? 1 : 0;
    b[2] = static_cast<unsigned char>(imageType);
    b[5] = mapLength & 0xFF;
    b[6] = mapLength >> 8;
    b[7] = static_cast<unsigned char>(mapEntryBits);
    b[12] = width & 0xFF;
    b[13] = width >> 8;
    b[14] = height & 0xFF;
    b[15] = height >> 8;
    b[16] = static_cast<unsigned char>(pixelBits);
    b[17] = topDown ? 0x20 : 0;
    add(b, std::size_t(idLength), 0x5A);
    return b;
}

} // namespace GraphicsTest
