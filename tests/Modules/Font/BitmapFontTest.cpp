// Fonts whose glyphs are cells of prepared images.
#include "FixedGlyphs.h"
#include "tests/Modules/Graphics/ImageFiles.h"

#include <VuroZiv/Scene/Font.h>

#include <gtest/gtest.h>

using namespace VuroZiv;
using namespace VuroZiv::Scene;
using FontTest::DebugLines;

// Builds a font from two images and a cell table, then looks up codes that are present, dropped
// and never listed. Uvs are pixel positions divided by the texture size, not the image size.
TEST(BitmapFont, CellsAreFoundByCodeWithUvsOfTheirPage) {
    DebugLines debug;
    // Two pages: 40 x 20 (a 64 x 32 texture) and 16 x 16, as 32-bit DDS images.
    GraphicsTest::Bytes first = GraphicsTest::makeDds32(40, 20, std::vector<std::uint32_t>(800, 0xFFFFFFFFu));
    GraphicsTest::Bytes second =
        GraphicsTest::makeDds32(16, 16, std::vector<std::uint32_t>(256, 0xFF00FF00u));
    const void* files[] = {first.data(), second.data()};
    const int sizes[] = {int(first.size()), int(second.size())};
    // Given out of order, with one entry on a page that does not exist.
    const Font::BitmapEntry entries[] = {
        {0x82A0, 8, 4, 0, 10, 12}, {'A', 0, 0, 1, 8, 16}, {0x889F, 20, 0, 0, 12, 14}, {'Z', 0, 0, 5, 8, 8}};
    Font font = Font::create(files, sizes, 2, entries, 4);
    // The single line comes from 'Z', whose page 5 is out of range; the other three entries are
    // still used.
    EXPECT_EQ(debug.lines().size(), 1u);
    EXPECT_EQ(font.charHeight(), 16); // the tallest cell kept

    struct Case {
        int code;
        bool found;
        int page;
        Math::Vector2 tl, br;
    };
    // For 0x82A0 the cell starts at (8, 4) and measures 10 x 12, so its far corner is (18, 16)
    // over 64 x 32. The unlisted codes lie below, between and above the listed ones, so a search
    // has to stop correctly at both ends.
    const Case cases[] = {
        {0x82A0, true, 0, {8.f / 64, 4.f / 32}, {18.f / 64, 16.f / 32}},
        {'A', true, 1, {0.f, 0.f}, {0.5f, 1.f}},
        {0x889F, true, 0, {20.f / 64, 0.f}, {32.f / 64, 14.f / 32}},
        {'Z', false, -1, {}, {}},
        {'B', false, -1, {}, {}},
        {0, false, -1, {}, {}},
        {0xFFFF, false, -1, {}, {}},
    };
    // One known code per page fetches the textures that later results are compared with.
    Graphics::Texture pages[2];
    for (int p = 0; p < 2; ++p) {
        Math::Vector2 tl, br;
        font.getChar(p == 0 ? 0x82A0 : 'A', &pages[p], &tl, &br);
    }
    EXPECT_EQ(pages[0].textureWidth(), 64);
    EXPECT_EQ(pages[1].textureWidth(), 16);
    for (const Case& c : cases) {
        Graphics::Texture texture;
        // Starting at -1, outside the uv range, shows that a successful look-up really writes both
        // corners.
        Math::Vector2 tl(-1, -1), br(-1, -1);
        EXPECT_EQ(font.getChar(c.code, &texture, &tl, &br), c.found) << std::hex << c.code;
        if (c.found) {
            EXPECT_TRUE(texture == pages[c.page]) << std::hex << c.code;
            EXPECT_EQ(tl, c.tl) << std::hex << c.code;
            EXPECT_EQ(br, c.br) << std::hex << c.code;
        } else {
            EXPECT_FALSE(texture) << std::hex << c.code;
        }
    }
}
