// System fonts on the faces of this machine (the project's package list brings IPAGothic).
#include "FixedGlyphs.h"

#include <freetype/FaceLookup.h>
#include <freetype/FreeTypeGlyphSource.h>
#include <src/FontImplOS.h>

#include <VuroZiv/Moji.h>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>

using namespace VuroZiv;
using namespace VuroZiv::Scene;
using FontTest::DebugLines;

namespace {

std::unique_ptr<FontImplOS> gothic(int height, bool antialias, bool bold = false, bool italic = false,
                                   int page = 512) {
    FaceChoice face = findFace("ＭＳ ゴシック", bold, italic, false);
    return std::make_unique<FontImplOS>(
        std::make_unique<FreeTypeGlyphSource>(face, height, bold, italic, antialias), antialias, page, page);
}

struct Ink {
    long long sum = 0;
    int partial = 0;    // texels with alpha strictly between 0 and 255
    long long xSum = 0; // alpha-weighted column sums of the top and bottom halves (for the slant)
    long long topX = 0, topW = 0, bottomX = 0, bottomW = 0;
};

Ink inkOf(FontImplOS& font, int code) {
    const Graphics::Texture* page = nullptr;
    Math::Vector2 tl, br;
    font.getChar(code, &page, &tl, &br);
    const Font::Glyph& g = *font.glyph(code);
    Ink ink;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            std::uint32_t t = page->texels()[std::size_t(g.y + y) * page->textureWidth() + g.x + x];
            EXPECT_EQ(t & 0xFFFFFF, 0xFFFFFFu);
            int a = int(t >> 24);
            ink.sum += a;
            ink.partial += a > 0 && a < 255;
            (y < g.height / 2 ? ink.topX : ink.bottomX) += (long long)a * x;
            (y < g.height / 2 ? ink.topW : ink.bottomW) += a;
        }
    }
    return ink;
}

int code(const char* utf8) {
    return Moji::code(Moji::toCp932(utf8).c_str());
}

} // namespace

// A look-up started ahead on its own thread gives the answer a later look-up gets, and a look-up made
// meanwhile waits for it rather than racing it.
TEST(FontFace, AFaceLookedUpAheadIsTheOneFoundLater) {
    DebugLines debug;
    findFaceAhead("IPAGothic", true, false, false);
    findFaceAhead("IPAGothic", true, false, false); // a second start waits for the first
    const FaceChoice found = findFace("IPAGothic", true, false, false);
    EXPECT_EQ(found.family, "IPAGothic");
    EXPECT_TRUE(found.japanese);
    EXPECT_FALSE(found.file.empty());

    Font::prepareFace(Moji::toCp932("ＭＳ ゴシック").c_str(), false, false, false);
    Font font = Font::create(Moji::toCp932("ＭＳ ゴシック").c_str(), 20, false, false, false, true);
    EXPECT_EQ(font.charHeight(), 20);
    EXPECT_TRUE(debug.lines().empty());
}

TEST(FontFace, AWindowsGothicNameFindsAJapaneseGothicFace) {
    DebugLines debug;
    FaceChoice byName = findFace("ＭＳ ゴシック", false, false, false);
    EXPECT_TRUE(byName.japanese) << byName.family;
    EXPECT_EQ(byName.family, "IPAGothic");
    EXPECT_FALSE(byName.file.empty());
    // A face the machine has is taken as asked.
    FaceChoice mincho = findFace("IPAMincho", false, false, false);
    EXPECT_EQ(mincho.family, "IPAMincho");
    EXPECT_TRUE(debug.lines().empty());

    // The name in Shift-JIS, as screens hold their text, reaches the same face.
    Font font = Font::create(Moji::toCp932("ＭＳ ゴシック").c_str(), 24, false, false, false, true);
    EXPECT_EQ(font.charHeight(), 24);
    EXPECT_TRUE(debug.lines().empty());
}

TEST(FontFace, LineMetricsAndCellsAtTheGameSizes) {
    for (int height : {17, 18, 23, 24, 28}) {
        auto font = gothic(height, height != 17);
        EXPECT_EQ(font->charHeight(), height);
        // IPAGothic: 2048 units per em, Windows ascent 1802 and descent 401 fill the line.
        EXPECT_NEAR(font->ascent(), height * 1802.0 / 2203.0, 0.51) << height;

        Ink a = inkOf(*font, code("あ"));
        const Font::Glyph& full = *font->glyph(code("あ"));
        inkOf(*font, 'A');
        const Font::Glyph& half = *font->glyph('A');
        // Full-width cells are one em wide, half-width ones half of it; both a line tall.
        EXPECT_EQ(full.height, height);
        EXPECT_EQ(half.height, height);
        EXPECT_NEAR(full.width, height * 2048.0 / 2203.0, 1.0) << height;
        EXPECT_NEAR(half.width * 2, full.width, 1) << height;
        EXPECT_GT(a.sum, 255 * height);
        if (height == 17) {
            EXPECT_EQ(a.partial, 0) << "one-bit glyphs have no partial coverage";
        } else {
            EXPECT_GT(a.partial, 0) << height;
        }
        // Ink stays inside the line: the black box of あ sits between the top and the baseline area.
        EXPECT_GT(a.topW, 0);
        EXPECT_GT(a.bottomW, 0);
    }
}

TEST(FontFace, BlankAndUnmappedCodesGiveTransparentCellsOfTheirWidth) {
    auto font = gothic(24, true);
    const Font::Glyph full = (inkOf(*font, code("あ")), *font->glyph(code("あ")));
    struct Case {
        int code;
        int width;
    };
    const Case cases[] = {{0x8140, full.width},
                          {' ', (full.width + 1) / 2},
                          {0x82, (full.width + 1) / 2},
                          {0x8540, full.width},
                          {0x7F, (full.width + 1) / 2},
                          {0xF040, full.width}}; // user-defined: a private-use character no face has
    for (const Case& c : cases) {
        Ink ink = inkOf(*font, c.code);
        EXPECT_EQ(ink.sum, 0) << std::hex << c.code;
        EXPECT_NEAR(font->glyph(c.code)->width, c.width, 1) << std::hex << c.code;
        EXPECT_EQ(font->glyph(c.code)->height, 24);
    }
}

TEST(FontFace, BoldAddsInkAndItalicLeansRight) {
    auto regular = gothic(28, true);
    auto bold = gothic(28, true, true, false);
    auto italic = gothic(28, true, false, true);
    const int ri = code("目");
    Ink r = inkOf(*regular, ri);
    Ink b = inkOf(*bold, ri);
    Ink i = inkOf(*italic, ri);
    EXPECT_GT(b.sum, r.sum * 11 / 10);
    // The slant moves the top half right of the bottom half.
    double regularLean = double(r.topX) / r.topW - double(r.bottomX) / r.bottomW;
    double italicLean = double(i.topX) / i.topW - double(i.bottomX) / i.bottomW;
    EXPECT_GT(italicLean - regularLean, 1.5);
}

TEST(FontFace, AFullPageContinuesOnPageOneAtTheOrigin) {
    auto font = gothic(24, true);
    int last = 0;
    int first = 0;
    // Kanji from 0x889F on, until a glyph lands on page 1.
    for (int lead = 0x88; lead <= 0x9F && !first; ++lead) {
        for (int trail = lead == 0x88 ? 0x9F : 0x40; trail <= 0xFC && !first; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const int c = lead * 256 + trail;
            const Graphics::Texture* page = nullptr;
            Math::Vector2 tl, br;
            font->getChar(c, &page, &tl, &br);
            if (font->glyph(c)->page == 1) {
                first = c;
            } else {
                last = c;
            }
        }
    }
    ASSERT_NE(first, 0);
    const Font::Glyph& g = *font->glyph(first);
    const Font::Glyph& before = *font->glyph(last);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(font->pageCount(), 2);
    // The glyph before it was the last that fitted: the next row would have reached the bottom edge.
    EXPECT_EQ(before.page, 0);
    EXPECT_GE(before.y + 2 * 24, 512);
}

TEST(FontFace, WithoutAJapaneseFaceOneLineIsWrittenAndTextStillLaysOut) {
    DebugLines debug;
    // A configuration that knows only DejaVu Sans.
    FcConfig* latin = FcConfigCreate();
    ASSERT_TRUE(FcConfigAppFontAddFile(
        latin, reinterpret_cast<const FcChar8*>("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
    FaceChoice face = findFace("ＭＳ ゴシック", false, false, false, latin);
    FcConfigDestroy(latin);
    ASSERT_EQ(debug.lines().size(), 1u);
    EXPECT_NE(debug.lines()[0].find("no Japanese face"), std::string::npos) << debug.lines()[0];
    EXPECT_EQ(face.family, "DejaVu Sans");
    FontImplOS font(std::make_unique<FreeTypeGlyphSource>(face, 24, false, false, true), true, 512, 512);
    EXPECT_GT(inkOf(font, 'A').sum, 0);        // Latin letters still draw
    EXPECT_EQ(inkOf(font, code("あ")).sum, 0); // a character the face lacks is a blank, line-tall cell
    EXPECT_EQ(font.glyph(code("あ"))->height, 24);

    // A configuration without any face: a blank font of the right height, no crash.
    debug.lines().clear();
    FcConfig* empty = FcConfigCreate();
    FaceChoice none = findFace("ＭＳ ゴシック", false, false, false, empty);
    FcConfigDestroy(empty);
    EXPECT_EQ(debug.lines().size(), 1u);
    EXPECT_TRUE(none.file.empty());
    FontImplOS blank(std::make_unique<FreeTypeGlyphSource>(none, 24, false, false, true), true, 512, 512);
    EXPECT_EQ(blank.charHeight(), 24);
    EXPECT_EQ(inkOf(blank, code("あ")).sum, 0);
    EXPECT_EQ(blank.glyph(code("あ"))->width, 24);
}
