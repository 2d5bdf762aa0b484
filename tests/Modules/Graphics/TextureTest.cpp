/*
 * Decodes small DDS and TGA images built in memory, and fills blank textures by hand, then
 * compares texels, sizes and mip levels with values worked out from the bytes. Images come from
 * the make... helpers and are often cut, extended or patched to get one particular defect.
 * Creating a texture from memory finishes within the call, so the tests query it at once without
 * waiting. A damaged image still gives a ready texture, but one with its error set and no levels.
 */
#include "ImageFiles.h"

#include "tests/src/core/CaptureDebug.h"

#include <VuroZiv/Graphics/Texture.h>

#include <gtest/gtest.h>

#include <tuple>

using namespace VuroZiv::Graphics;
using namespace GraphicsTest;

namespace {

// Callers often pass a temporary and read texels after it is gone, so the texture must not depend
// on these bytes once create() returns.
Texture fromBytes(const Bytes& b) {
    return Texture::create(b.data(), int(b.size()));
}

// Rows are as wide as the level held, not as the power of two it is addressed by: in a 3 x 2
// picture, (2, 1) is texel 1 * 3 + 2 = 5. Nothing is checked, so a failed texture must not be
// passed.
std::uint32_t texel(const Texture& t, int x, int y, int level = 0) {
    return t.texels(level)[std::size_t(y) * t.levelWidth(level) + x];
}

} // namespace

// A picture is addressed as a texture of powers of two (texture coordinates are measured against that size)
// but only the picture itself is held: the device samples 0 beyond it.
TEST(TextureDds, ThirtyTwoBitImageIsHeldAloneAndAddressedAsPowersOfTwo) {
    Texture t =
        fromBytes(makeDds32(3, 2, {0x80102030, 0xFF405060, 0x00708090, 0x11223344, 0x55667788, 0x99AABBCC}));
    ASSERT_TRUE(t.isReady());
    ASSERT_FALSE(t.isError());
    EXPECT_EQ(t.imageWidth(), 3);
    EXPECT_EQ(t.imageHeight(), 2);
    EXPECT_EQ(t.textureWidth(), 4);
    EXPECT_EQ(t.textureHeight(), 2);
    EXPECT_EQ(t.levelWidth(0), 3);
    EXPECT_EQ(t.levelHeight(0), 2);
    EXPECT_EQ(texel(t, 0, 0), 0x80102030u);
    EXPECT_EQ(texel(t, 2, 0), 0x00708090u);
    EXPECT_EQ(texel(t, 0, 1), 0x11223344u);
    EXPECT_EQ(texel(t, 2, 1), 0x99AABBCCu);
}

TEST(TextureDds, SixHundredSquareIsAddressedAs1024AndMipsDownTo1) {
    std::vector<std::uint32_t> texels(600 * 600, 0xFF336699u);
    Texture t = fromBytes(makeDds32(600, 600, texels));
    ASSERT_FALSE(t.isError());
    EXPECT_EQ(t.textureWidth(), 1024);
    EXPECT_EQ(t.textureHeight(), 1024);
    // The chain starts from the 600 pixels held, not from 1024, which would give 11 levels. Odd
    // sizes round down, as from 75 to 37.
    EXPECT_EQ(t.levelCount(), 10); // 600, 300, 150, 75, 37, 18, 9, 4, 2, 1
    EXPECT_EQ(t.levelWidth(3), 75);
    EXPECT_EQ(t.levelWidth(9), 1);
    EXPECT_EQ(texel(t, 599, 599), 0xFF336699u);
    // Averaging equal texels must return the same colour, so nine rounds of it may not drift: for
    // 0x33 = 51 it is (4 * 51 + 2) / 4 = 51.
    EXPECT_EQ(texel(t, 0, 0, 9), 0xFF336699u);
}

TEST(TextureDds, TwentyFourBitRowsArePaddedToFourBytes) {
    // Width 5: 15 bytes of pixels and one padding byte per row.
    Bytes pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Pixels are stored blue, green, red. With x in blue and y in green, each texel tells
            // where it was read from.
            add(pixels, {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0xAB});
        }
        // A reader that took the rows as packed would start row 1 on this byte and get 0xFF0100EE
        // instead of 0xFFAB0100.
        pixels.push_back(0xEE);
    }
    Texture t = fromBytes(makeDds(5, 2, 24, 0, pixels));
    ASSERT_FALSE(t.isError());
    EXPECT_EQ(texel(t, 0, 1), 0xFFAB0100u);
    EXPECT_EQ(texel(t, 4, 1), 0xFFAB0104u);
    EXPECT_EQ(texel(t, 4, 0), 0xFFAB0004u);
}

TEST(TextureDds, AlphaMaskZeroMakesThirtyTwoBitOpaque) {
    // The fourth bytes, 0 and 77, differ so that the test shows both being ignored in favour of
    // 0xFF.
    Bytes pixels = {1, 2, 3, 0, 4, 5, 6, 77};
    Texture t = fromBytes(makeDds(2, 1, 32, 0, pixels));
    EXPECT_EQ(texel(t, 0, 0), 0xFF030201u);
    EXPECT_EQ(texel(t, 1, 0), 0xFF060504u);
}

TEST(TextureDds, EightBitIsWhiteWithAlphaFromTheImage) {
    Bytes pixels = {0x00, 0x80, 0xFF, 0x00}; // width 3 padded to 4
    Texture t = fromBytes(makeDds(3, 1, 8, 0xFF, pixels));
    EXPECT_EQ(texel(t, 0, 0), 0x00FFFFFFu);
    EXPECT_EQ(texel(t, 1, 0), 0x80FFFFFFu);
    EXPECT_EQ(texel(t, 2, 0), 0xFFFFFFFFu);
}

TEST(TextureDds, DamagedFilesFailWithoutPixels) {
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes full = makeDds32(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFFu));
    Bytes shortByOne(full.begin(), full.end() - 1);
    // A DDS header with its magic number takes 128 bytes, so this ends inside it.
    Bytes headerOnly(full.begin(), full.begin() + 100);
    // 24-bit width 5 height 2 holds 30 bytes packed, but reading the padded rows needs 31.
    Bytes paddedShort = makeDds(5, 2, 24, 0, Bytes(30, 0));
    // Four pixels of two bytes are exactly these 8 bytes, so the size fits and only the pixel
    // depth can be refused.
    Bytes sixteenBit = makeDds(2, 2, 16, 0, Bytes(8, 0));
    // The claimed row needs 4 MiB and 16 bytes are there, so the size has to be compared before
    // anything is read by it.
    Bytes huge = makeDds(1 << 20, 1, 32, 0, Bytes(16, 0));
    // A bit flipped in the header's size: the data no longer match it, whichever way it went.
    Bytes narrower = full;
    // Byte 16 is the low byte of the width. A 2 x 4 picture needs 32 bytes and 64 follow: too much
    // data is an error just like too little.
    narrower[16] = 2;
    Bytes taller = full;
    // Byte 12 is the low byte of the height. 4 | 8 = 12 rows would need 4 * 12 * 4 = 192 bytes,
    // but only 64 follow.
    taller[12] = 4 | 8;
    Bytes oneByteMore = full;
    oneByteMore.push_back(0);
    for (const Case& c : {Case{"short by one byte", shortByOne}, Case{"header cut", headerOnly},
                          Case{"padded rows past the end", paddedShort}, Case{"16-bit pixels", sixteenBit},
                          Case{"absurd width", huge}, Case{"width 4 read as 2", narrower},
                          Case{"height 4 read as 12", taller}, Case{"a byte after the data", oneByteMore}}) {
        Texture t = fromBytes(c.file);
        EXPECT_TRUE(t.isReady()) << c.what;
        EXPECT_TRUE(t.isError()) << c.what;
        EXPECT_EQ(t.levelCount(), 0) << c.what;
    }
}

// What a DDS file may hold after the header: the rows, padded or with the last one unpadded, or all the
// levels its header counts.
TEST(TextureDds, SizesThatMatchTheirHeaderAreRead) {
    // Five pixels of 3 bytes make 15, padded to 16, so two rows take 32 bytes. Without the last
    // padding byte, 16 + 15 = 31 are still enough.
    const Bytes padded = makeDds(5, 2, 24, 0, Bytes(32, 7));
    const Bytes lastRowUnpadded = makeDds(5, 2, 24, 0, Bytes(31, 7));
    // Levels of 4 x 2, 2 x 1 and 1 x 1 pixels at 4 bytes each: 32 + 8 + 4 = 44 bytes.
    Bytes levels = makeDds(4, 2, 32, 0, Bytes(32 + 8 + 4, 7));
    // The header's flags are at byte 8 and its level count at byte 28. Both are patched so that
    // the header announces the three levels that follow.
    putU32(levels, 8, 0x20000);
    putU32(levels, 28, 3);
    // 43 bytes match neither the first level alone nor all three, so the file is refused although
    // its first level is complete.
    Bytes levelsOneShort(levels.begin(), levels.end() - 1);
    for (const auto& [what, file, ok] :
         {std::tuple{"padded rows", padded, true}, std::tuple{"last row unpadded", lastRowUnpadded, true},
          std::tuple{"three levels", levels, true},
          std::tuple{"three levels, one byte short", levelsOneShort, false}}) {
        Texture t = fromBytes(file);
        EXPECT_TRUE(t.isReady()) << what;
        EXPECT_EQ(t.isError(), !ok) << what;
        if (ok) {
            EXPECT_EQ(texel(t, 0, 0), 0xFF070707u) << what;
        }
    }
}

TEST(TextureMips, LevelCountsAndRoundedBoxAverage) {
    Texture wide = Texture::create(256, 64, true);
    // The chain ends as soon as the shorter side reaches 1: 64 halves six times, which leaves 4 x
    // 1 as the seventh level. It doesn't go on to 1 x 1.
    EXPECT_EQ(wide.levelCount(), 7);
    EXPECT_EQ(wide.levelWidth(6), 4);
    EXPECT_EQ(wide.levelHeight(6), 1);
    EXPECT_EQ(Texture::create(1, 1, true).levelCount(), 1);
    EXPECT_EQ(Texture::create(512, 512, false).levelCount(), 1);

    // Red stays red; alpha 0, 1, 1, 1 rounds to 1; channels never bleed into each other.
    Texture t = fromBytes(makeDds32(
        4, 2,
        {0xFFFF0000, 0xFFFF0000, 0x00000000, 0x01FF00FF, 0xFFFF0000, 0xFFFF0000, 0x01FF00FF, 0x01FF00FF}));
    ASSERT_EQ(t.levelCount(), 2);
    EXPECT_EQ(texel(t, 0, 0, 1), 0xFFFF0000u);
    // The right-hand block holds one zero texel and three of 0x01FF00FF. Alpha is (0 + 3 * 1 + 2)
    // / 4 = 1, and green stays 0 between two full channels.
    EXPECT_EQ(texel(t, 1, 0, 1), 0x01BF00BFu); // (0+255*3+2)/4 = 191 for red and blue
}

TEST(TextureBlank, LockWritesARectangleAndMipsRebuild) {
    Texture t = Texture::create(8, 4, true);
    EXPECT_TRUE(t.isReady());
    EXPECT_EQ(t.textureWidth(), 8);
    int pitch = 0;
    // Locks level 0 from (2, 1), 2 x 2 texels. The odd first row makes the rectangle straddle two
    // mip blocks, so each is only half filled.
    std::uint32_t* p = t.lock(&pitch, 0, 2, 1, 2, 2);
    // The pitch is in bytes and spans the whole row of 8 texels, not the 2 locked, so pitch / 4
    // steps one row down from the rectangle's corner.
    EXPECT_EQ(pitch, 32);
    p[0] = 0xFFFFFFFFu;
    p[1] = 0xFFFFFFFFu;
    p[pitch / 4] = 0xFFFFFFFFu;
    p[pitch / 4 + 1] = 0xFFFFFFFFu;
    t.unlock(0);
    // Level 1 is computed from level 0 as it stands now, so this has to follow the writing.
    t.buildMipmaps();
    EXPECT_EQ(texel(t, 2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(texel(t, 3, 2), 0xFFFFFFFFu);
    // The texel just left of the rectangle keeps the 0 that a blank texture starts with.
    EXPECT_EQ(texel(t, 1, 1), 0u);
    // The 2x2 block at (2, 0) of level 0 holds two white texels: (255 + 255 + 2) / 4 = 128.
    EXPECT_EQ(texel(t, 1, 0, 1), 0x80808080u);
    EXPECT_EQ(texel(t, 0, 0, 1), 0u);
}

TEST(Texture, EmptyHandleIsNotReady) {
    Texture empty;
    // Unlike a failed texture, which is ready with its error set, a handle without a texture
    // doesn't count as ready.
    EXPECT_FALSE(empty.isReady());
}

TEST(TextureTga, TrueColourGreyAndMaskDepths) {
    struct Case {
        const char* what;
        int type;
        int bits;
        Bytes pixel;
        std::uint32_t expected;
    };
    // Colour is stored blue, green, red, alpha, and 24-bit pixels become opaque. Two-byte grey is
    // the level, then alpha. A single byte is taken as alpha on white, so 0x33 gives 0x33FFFFFF
    // and not a grey.
    for (const Case& c :
         {Case{"32-bit", 2, 32, {1, 2, 3, 4}, 0x04030201u}, Case{"24-bit", 2, 24, {1, 2, 3}, 0xFF030201u},
          Case{"grey with alpha", 3, 16, {0x40, 0x80}, 0x80404040u},
          Case{"8-bit mask", 3, 8, {0x33}, 0x33FFFFFFu}}) {
        Bytes file = makeTgaHeader(c.type, 1, 1, c.bits, false);
        add(file, c.pixel);
        Texture t = fromBytes(file);
        ASSERT_FALSE(t.isError()) << c.what;
        EXPECT_EQ(texel(t, 0, 0), c.expected) << c.what;
    }
}

TEST(TextureTga, BottomUpAndTopDownGiveTheSameTexture) {
    // Rows stored top first: 1 2 / 3 4 (grey levels).
    Bytes topDown = makeTgaHeader(3, 2, 2, 8, true);
    add(topDown, {1, 2, 3, 4});
    Bytes bottomUp = makeTgaHeader(3, 2, 2, 8, false);
    // The same picture with its rows swapped, since this header says that the bottom row comes
    // first.
    add(bottomUp, {3, 4, 1, 2});
    Texture a = fromBytes(topDown);
    Texture b = fromBytes(bottomUp);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(texel(a, x, y), texel(b, x, y));
        }
    }
    // The loop would also pass if both pictures were upside down. This fixes the direction: the
    // top right texel is the stored 2.
    EXPECT_EQ(texel(a, 1, 0), 0x02FFFFFFu);
}

TEST(TextureTga, ColourMapAfterTheIdField) {
    // Two palette entries of 3 bytes, one of 4 bytes in a second file; an ID field of 3 bytes before both.
    Bytes file = makeTgaHeader(1, 2, 1, 8, true, 2, 24, 3);
    // Two colours of 3 bytes, then the indices 1 and 0. Being reversed, they show that the map is
    // really looked up: the first texel is 40, 50, 60, which is 0xFF3C3228.
    add(file, {10, 20, 30, 40, 50, 60, 1, 0});
    Texture t = fromBytes(file);
    ASSERT_FALSE(t.isError());
    EXPECT_EQ(texel(t, 0, 0), 0xFF3C3228u);
    EXPECT_EQ(texel(t, 1, 0), 0xFF1E140Au);

    Bytes alphaMap = makeTgaHeader(1, 1, 1, 8, true, 1, 32);
    // A 32-bit entry brings its own alpha: 40 = 0x28 ends up in the top byte.
    add(alphaMap, {10, 20, 30, 40, 0});
    EXPECT_EQ(texel(fromBytes(alphaMap), 0, 0), 0x281E140Au);
}

TEST(TextureTga, RunLengthPacketsExpand) {
    // A run of 3 of one pixel and a raw packet of 1, 24-bit, 4 x 1, top-down.
    Bytes file = makeTgaHeader(10, 4, 1, 24, true);
    // The high bit of a packet's first byte marks a run and the low seven bits hold the count less
    // one: 0x82 repeats one pixel 3 times, 0x00 copies 1.
    add(file, {0x82, 1, 2, 3, 0x00, 7, 8, 9});
    Texture t = fromBytes(file);
    ASSERT_FALSE(t.isError());
    EXPECT_EQ(texel(t, 2, 0), 0xFF030201u);
    EXPECT_EQ(texel(t, 3, 0), 0xFF090807u);
}

TEST(TextureTga, BrokenFilesFailWithTheirMessage) {
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    };
    Bytes truncatedRun = makeTgaHeader(10, 4, 1, 24, true);
    add(truncatedRun, {0x81, 1, 2, 3, 0x81, 1, 2}); // last run lacks a byte
    Bytes truncatedRaw = makeTgaHeader(10, 4, 1, 24, true);
    // 0x03 announces four raw pixels, 12 bytes, and only 10 follow.
    add(truncatedRaw, {0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Bytes tooManyPixels = makeTgaHeader(10, 2, 1, 24, true);
    // The packet itself is complete, but its 3 pixels overrun a picture of 2. That is reported
    // differently from data that ends early.
    add(tooManyPixels, {0x82, 1, 2, 3});
    Bytes shortRaw = makeTgaHeader(2, 2, 2, 32, true);
    // Four pixels of 4 bytes need 16, one more than given.
    add(shortRaw, 15, 0);
    Bytes noImage = makeTgaHeader(0, 0, 0, 0, true);
    Bytes badIndex = makeTgaHeader(1, 1, 1, 8, true, 1, 24);
    // The map has one entry, so 0 is the only valid index and 5 must not be looked up.
    add(badIndex, {1, 2, 3, 5});
    // A TGA header takes 18 bytes.
    Bytes headerCut(10, 0);
    Bytes hugeClaim = makeTgaHeader(10, 65535, 65535, 24, true); // a few bytes claiming 4 gigapixels
    add(hugeClaim, {0x81, 1, 2, 3});
    // Beyond the largest side a picture may have: a few run-length bytes would otherwise fill a texture of
    // hundreds of megabytes with zeros.
    Bytes wideClaim = makeTgaHeader(10, 4097, 16, 24, true);
    add(wideClaim, {0x81, 1, 2, 3});
    const char* truncated = "readTGA : can't read. compressed data is invalid. it must be truncated.\n";
    for (const Case& c : {
             Case{"run past the end", truncatedRun, truncated},
             Case{"raw packet past the end", truncatedRaw, truncated},
             Case{"more pixels than the image", tooManyPixels,
                  "readTGA : can't read. compressed data is invalid.\n"},
             Case{"uncompressed too short", shortRaw, "readTGA : file must be collapsed.\n"},
             Case{"header cut", headerCut, "readTGA : file must be collapsed.\n"},
             Case{"no image", noImage, "readTGA : this file contains no image.\n"},
             Case{"index past the colour map", badIndex,
                  "readTGA : colour index is out of the colour map.\n"},
             Case{"huge picture claimed", hugeClaim, "readTGA : this image is too large.\n"},
             Case{"wider than the largest side", wideClaim, "readTGA : this image is too large.\n"},
         }) {
        // Must exist before the texture is created, because the message is issued during decoding.
        // A new one per case keeps earlier messages out.
        VuroZivTest::CaptureDebug capture;
        Texture t = fromBytes(c.file);
        EXPECT_TRUE(t.isReady()) << c.what;
        EXPECT_TRUE(t.isError()) << c.what;
        // Comparing the whole list also demands that a failure is reported exactly once.
        EXPECT_EQ(capture.taken(), std::vector<std::string>{c.message}) << c.what;
    }
}
