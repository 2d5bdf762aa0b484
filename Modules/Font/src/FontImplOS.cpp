/*
 * Caches glyphs of a system font in texture pages. getChar looks a code up in the map and calls
 * rasterise on a miss, which renders the glyph through the source, copies it into the next free
 * cell and records where it went. Cells fill a page left to right in rows; the cursor, row height
 * and current page carry that position from one glyph to the next.
 */
#include "FontImplOS.h"

#include <VuroZiv/Assert.h>

#include <algorithm>

namespace VuroZiv::Scene {

// The metrics are read from the parameter before it is moved into mSource; this relies on
// mLineHeight and mAscent being declared ahead of mSource.
FontImplOS::FontImplOS(std::unique_ptr<GlyphSource> source, bool antialias, int pageWidth, int pageHeight)
    : mLineHeight(source->lineHeight()), mAscent(source->ascent()), mAntialias(antialias),
      mSource(std::move(source)), mPageWidth(pageWidth), mPageHeight(pageHeight) {
    // The record keeps x and y in 16 bits, so a page of 65536 is the largest whose cell corners,
    // up to 65535, still fit.
    VZ_ASSERT(pageWidth > 0 && pageHeight > 0 && pageWidth <= 65536 && pageHeight <= 65536 &&
              "Font : bad page size.");
    mPages[0] = Graphics::Texture::create(mPageWidth, mPageHeight, false);
}

FontImplOS::~FontImplOS() = default;

const Font::Glyph* FontImplOS::glyph(int code) const {
    auto it = mGlyphs.find(static_cast<std::uint16_t>(code));
    return it == mGlyphs.end() ? nullptr : &it->second;
}

const Graphics::Texture* FontImplOS::page(int index) const {
    auto it = mPages.find(index);
    return it == mPages.end() ? nullptr : &it->second;
}

bool FontImplOS::getChar(int code, const Graphics::Texture** texture, Math::Vector2* uvTopLeft,
                         Math::Vector2* uvBottomRight) {
    if (code < 0 || code > 0xFFFF) {
        code = 0; // the cache holds 16-bit codes: anything wider is no character
    }
    auto it = mGlyphs.find(static_cast<std::uint16_t>(code));
    // References into a std::map survive later insertions, so the record stays valid while the
    // cache grows.
    const Font::Glyph& g = it != mGlyphs.end() ? it->second : rasterise(code);
    *texture = &mPages.find(g.page)->second;
    const float w = float(mPageWidth);
    const float h = float(mPageHeight);
    *uvTopLeft = Math::Vector2(float(g.x) / w, float(g.y) / h);
    *uvBottomRight = Math::Vector2(float(g.x + g.width) / w, float(g.y + g.height) / h);
    return true;
}

const Font::Glyph& FontImplOS::rasterise(int code) {
    GlyphImage image;
    mSource->render(code, &image);

    // The cell is as tall as a line and as wide as the advance, grown to hold the whole black box; it is
    // limited to what the record and the page can hold, and ink outside it is cut off.
    const int top = mAscent - image.originY;
    // With an ascent of 20 and originY 15 the box starts 5 rows down; 18 rows of ink then end at
    // 23, and a line height of 24 gives the cell 24 rows.
    int cellWidth = std::max(image.advance, image.originX + image.width);
    int cellHeight = std::max(mLineHeight, top + image.height);
    // Width and height are stored as bytes in the record, hence 255.
    cellWidth = std::clamp(cellWidth, 0, std::min(255, mPageWidth));
    cellHeight = std::clamp(cellHeight, 0, std::min(255, mPageHeight));

    // A cell that would touch the right edge also moves on: on a page 256 wide, a cell of 16 at
    // 240 starts a new row. The new row lies below the tallest cell of the old one.
    if (mCursorX + cellWidth >= mPageWidth) {
        mCursorX = 0;
        mCursorY += mRowHeight;
        mRowHeight = 0;
    }
    // Full pages stay in the map because earlier records still name them. The page number is
    // stored as a byte, so 255 is the last one.
    if (mCursorY + cellHeight >= mPageHeight) {
        VZ_ASSERT(mCurrentPage < 255 && "Font : no room for another glyph page.");
        mCursorX = 0;
        mCursorY = 0;
        mRowHeight = 0;
        ++mCurrentPage;
        mPages[mCurrentPage] = Graphics::Texture::create(mPageWidth, mPageHeight, false);
    }

    Graphics::Texture& page = mPages[mCurrentPage];
    if (cellWidth > 0 && cellHeight > 0) {
        int pitch = 0;
        std::uint32_t* cell = page.lock(&pitch, 0, mCursorX, mCursorY, cellWidth, cellHeight);
        const int stride = pitch / 4;
        for (int y = 0; y < cellHeight; ++y) {
            // Empty texels are white with zero alpha, not black, so linear filtering at a glyph's
            // edge does not darken it.
            std::fill_n(cell + std::size_t(y) * stride, cellWidth, 0x00FFFFFFu);
        }
        if (image.rows) {
            // These bounds clip the ink to the cell. With originX -2 the loop starts at column 2,
            // which lands on the cell's column 0.
            const int firstRow = std::max(0, -top);
            const int lastRow = std::min(image.height, cellHeight - top);
            const int firstColumn = std::max(0, -image.originX);
            const int lastColumn = std::min(image.width, cellWidth - image.originX);
            for (int row = firstRow; row < lastRow; ++row) {
                const unsigned char* source = image.rows + std::ptrdiff_t(row) * image.pitch;
                std::uint32_t* target = cell + std::size_t(top + row) * stride + image.originX;
                for (int column = firstColumn; column < lastColumn; ++column) {
                    // With mono, column 10 is in byte 1 and is shifted down by 5; a set bit
                    // becomes full alpha, 255.
                    std::uint32_t alpha = image.mono
                                              ? ((source[column >> 3] >> (7 - (column & 7))) & 1) * 255u
                                              : source[column];
                    target[column] = alpha << 24 | 0x00FFFFFFu;
                }
            }
        }
        page.unlock(0);
    }

    Font::Glyph glyph;
    glyph.page = static_cast<std::uint8_t>(mCurrentPage);
    glyph.height = static_cast<std::uint8_t>(cellHeight);
    glyph.width = static_cast<std::uint8_t>(cellWidth);
    glyph.x = static_cast<std::uint16_t>(mCursorX);
    glyph.y = static_cast<std::uint16_t>(mCursorY);
    mCursorX += cellWidth;
    mRowHeight = std::max(mRowHeight, cellHeight);
    return mGlyphs.emplace(static_cast<std::uint16_t>(code), glyph).first->second;
}

} // namespace VuroZiv::Scene
