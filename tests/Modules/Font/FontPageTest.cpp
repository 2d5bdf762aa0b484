// Glyph cells and their packing into pages, on a glyph source with fixed metrics.
#include "FixedGlyphs.h"

#include <src/FontImplOS.h>

#include <gtest/gtest.h>

#include <memory>

using namespace VuroZiv;
using namespace VuroZiv::Scene;
using FontTest::FixedGlyph;
using FontTest::FixedSource;

namespace {

std::unique_ptr<FontImplOS> makeFont(std::unique_ptr<FixedSource> source, int pageWidth, int pageHeight,
                                     bool antialias = true) {
    return std::make_unique<FontImplOS>(std::move(source), antialias, pageWidth, pageHeight);
}

struct Placed {
    int page, x, y, width, height;
};

Placed place(FontImplOS& font, int code) {
    const Graphics::Texture* texture = nullptr;
    Math::Vector2 tl, br;
    EXPECT_TRUE(font.getChar(code, &texture, &tl, &br));
    const Font::Glyph* g = font.glyph(code);
    EXPECT_NE(g, nullptr);
    EXPECT_EQ(texture, font.page(g->page));
    return {g->page, g->x, g->y, g->width, g->height};
}

std::uint32_t texel(const FontImplOS& font, int page, int x, int y) {
    const Graphics::Texture* t = font.page(page);
    return t->texels()[std::size_t(y) * t->textureWidth() + x];
}

} // namespace

TEST(FontPages, CellsFillRowsThenPagesAndAnEdgeCountsAsFull) {
    // 16 x 16 cells on a 64 x 32 page: a cell that would end exactly on the right edge starts a new row, and
    // a row that would end exactly on the bottom edge starts a new page at (0, 0).
    auto font = makeFont(std::make_unique<FixedSource>(16, 12, FixedGlyph{8, 8, 2, 10, 16}), 64, 32);
    const Placed expected[] = {{0, 0, 0, 16, 16},  {0, 16, 0, 16, 16}, {0, 32, 0, 16, 16}, {1, 0, 0, 16, 16},
                               {1, 16, 0, 16, 16}, {1, 32, 0, 16, 16}, {2, 0, 0, 16, 16}};
    for (int i = 0; i < 7; ++i) {
        Placed p = place(*font, 'A' + i);
        EXPECT_EQ(p.page, expected[i].page) << i;
        EXPECT_EQ(p.x, expected[i].x) << i;
        EXPECT_EQ(p.y, expected[i].y) << i;
        EXPECT_EQ(p.width, expected[i].width) << i;
        EXPECT_EQ(p.height, expected[i].height) << i;
    }
    EXPECT_EQ(font->pageCount(), 3);
    // Asking again uses the cache: nothing new is packed.
    Placed again = place(*font, 'A');
    EXPECT_EQ(again.page, 0);
    EXPECT_EQ(font->pageCount(), 3);
}

TEST(FontPages, RowsStackByTheTallestCellOfTheRow) {
    auto source = std::make_unique<FixedSource>(10, 8, FixedGlyph{4, 4, 0, 8, 10});
    source->special['T'] = FixedGlyph{4, 14, 0, 8, 10}; // black box 4 rows below the line: a 14-row cell
    auto font = makeFont(std::move(source), 32, 64);
    place(*font, 'a');            // (0, 0) 10 x 10
    place(*font, 'T');            // (10, 0) 10 x 14
    Placed c = place(*font, 'c'); // 20 + 10 = 30 < 32: same row
    Placed d = place(*font, 'd'); // 30 + 10 >= 32: next row, below the 14-row cell
    EXPECT_EQ(c.x, 20);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 14);
}

TEST(FontPages, CellSizeGrowsToHoldTheBlackBox) {
    struct Case {
        const char* what;
        FixedGlyph glyph;
        int width, height;
    };
    // Line height 20, ascent 16.
    const Case cases[] = {
        {"advance wins", {10, 12, 1, 14, 14}, 14, 20},
        {"box wider than the advance", {12, 12, 5, 14, 14}, 17, 20},
        {"box below the line", {8, 10, 0, 2, 10}, 10, 24}, // top row 14, 14 + 10 = 24
        {"no ink (a space)", {0, 0, 0, 0, 7}, 7, 20},
    };
    for (const Case& c : cases) {
        auto font = makeFont(std::make_unique<FixedSource>(20, 16, c.glyph), 128, 128);
        Placed p = place(*font, 'x');
        EXPECT_EQ(p.width, c.width) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
    }
}

TEST(FontPages, TexelsAreWhiteWithCoverageAsAlpha) {
    // A 3 x 2 box at origin (2, 5) under ascent 8: rows 3-4, columns 2-4 of a 6 x 10 cell.
    auto source = std::make_unique<FixedSource>(10, 8, FixedGlyph{3, 2, 2, 5, 6, 77});
    auto font = makeFont(std::move(source), 32, 32);
    place(*font, 'a');
    Placed b = place(*font, 'b');
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool ink = y >= 3 && y < 5 && x >= 2 && x < 5;
            EXPECT_EQ(texel(*font, 0, b.x + x, y), ink ? 0x4DFFFFFFu : 0x00FFFFFFu) << x << "," << y;
        }
    }

    // One-bit glyphs give alpha 255 (a 10-pixel row is two bytes).
    auto mono =
        makeFont(std::make_unique<FixedSource>(10, 8, FixedGlyph{10, 1, 0, 8, 10}, true), 32, 32, false);
    place(*mono, 'a');
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(texel(*mono, 0, x, 0), 0xFFFFFFFFu) << x;
        EXPECT_EQ(texel(*mono, 0, x, 1), 0x00FFFFFFu) << x;
    }
}

TEST(FontPages, InkOutsideTheCellIsCutOffNotWrittenAcross) {
    // Boxes that rise above the ascent or start left of the pen would reach into the neighbouring cells.
    auto source = std::make_unique<FixedSource>(10, 8, FixedGlyph{4, 4, 0, 8, 4});
    source->special['^'] = FixedGlyph{4, 6, 0, 12, 4};      // 4 rows above the cell
    source->special['<'] = FixedGlyph{6, 4, -2, 8, 4};      // 2 columns left of the cell
    source->special['W'] = FixedGlyph{400, 300, 0, 8, 400}; // larger than a record and the page
    auto font = makeFont(std::move(source), 64, 64);
    Placed a = place(*font, 'a');
    Placed up = place(*font, '^');
    Placed left = place(*font, '<');
    EXPECT_EQ(up.height, 10);
    EXPECT_EQ(left.width, 4);
    // The neighbours keep their own texels: column 3 of 'a' has ink only in rows 0-3.
    EXPECT_EQ(texel(*font, 0, a.x + 3, 5), 0x00FFFFFFu);
    EXPECT_EQ(texel(*font, 0, up.x, 0) >> 24, 200u);
    EXPECT_EQ(texel(*font, 0, left.x, 0) >> 24, 200u);
    Placed wide = place(*font, 'W');
    EXPECT_LE(wide.width, 64);
    EXPECT_LE(wide.height, 64);
    EXPECT_EQ(wide.page, 1);
}
