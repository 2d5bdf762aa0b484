// Uncompressed 32-bit DDS files as the game reads them: 128-byte header, A8R8G8B8 masks, rows top to bottom,
// B G R A bytes with straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VzArt {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra; // width * height * 4, straight alpha
};

std::vector<uint8_t> encodeDds(const Image& image);
// Reads back what encodeDds writes; throws std::runtime_error on anything else.
Image decodeDds(const std::vector<uint8_t>& bytes);

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);

} // namespace VzArt
