/*
 * Encodes tiny images in memory, checks the bytes at fixed header offsets, then decodes them again
 * to show that nothing is lost. The second test spoils one thing at a time in a good encoding, so
 * that each refusal has a single cause.
 */
#include "DdsFile.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace VzArt;

namespace {

// Reads four bytes, lowest first. The top byte is cast before its shift, because a value of 0x80
// or more would not fit the int it is promoted to.
uint32_t at32(const std::vector<uint8_t>& b, size_t offset) {
    return b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}

} // namespace

// The fields the game's reader looks at: size, bit count, alpha mask, and pixels from byte 128 as B G R A.
TEST(DdsFile, HeaderAndPixelsAsTheGameReadsThem) {
    Image image{3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        image.bgra.insert(image.bgra.end(), {uint8_t(i), uint8_t(10 + i), uint8_t(20 + i), uint8_t(100 + i)});
    }
    std::vector<uint8_t> bytes = encodeDds(image);
    // 128 + 24 = 152 bytes. This must hold before the indexed reads below, which have no bounds
    // check.
    ASSERT_EQ(bytes.size(), 128u + 3 * 2 * 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "DDS ");
    EXPECT_EQ(at32(bytes, 4), 124u);
    EXPECT_EQ(at32(bytes, 12), 2u);  // height
    EXPECT_EQ(at32(bytes, 16), 3u);  // width
    EXPECT_EQ(at32(bytes, 20), 12u); // pitch
    EXPECT_EQ(at32(bytes, 80), 0x41u);
    EXPECT_EQ(at32(bytes, 88), 32u);
    EXPECT_EQ(at32(bytes, 92), 0x00FF0000u);
    EXPECT_EQ(at32(bytes, 96), 0x0000FF00u);
    EXPECT_EQ(at32(bytes, 100), 0x000000FFu);
    EXPECT_EQ(at32(bytes, 104), 0xFF000000u);
    // Pixel 5 starts at byte 148, so its alpha is byte 151, set above to 100 + 5.
    EXPECT_EQ(bytes[128 + 4 * 5 + 3], 105); // alpha of the last pixel
    Image back = decodeDds(bytes);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.bgra, image.bgra);
}

TEST(DdsFile, RejectsWhatItDoesNotWrite) {
    Image image{2, 2, std::vector<uint8_t>(16, 7)};
    std::vector<uint8_t> good = encodeDds(image);
    std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> rgb24 = good;
    // Lowest byte of the bit count, 32 in a good file.
    rgb24[88] = 24;
    for (const auto& bytes : {shortFile, badMagic, rgb24, std::vector<uint8_t>(20, 0)}) {
        EXPECT_THROW(decodeDds(bytes), std::runtime_error);
    }
    EXPECT_THROW(encodeDds(Image{2, 2, std::vector<uint8_t>(15)}), std::runtime_error);
}
