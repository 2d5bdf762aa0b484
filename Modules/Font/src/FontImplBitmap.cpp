/*
 * Serves glyphs from prepared images: the constructor decodes the pages, drops entries whose page
 * cannot be used and sorts the rest by code. getChar then finds a code by binary search and turns
 * its pixel cell into texture coordinates.
 */
#include "FontImplBitmap.h"

#include <VuroZiv/DebugStream.h>

#include <algorithm>
#include <vector>

namespace VuroZiv::Scene {

FontImplBitmap::FontImplBitmap(const void* const* imageFiles, const int* imageSizes, int imageCount,
                               const Font::BitmapEntry* entries, int entryCount) {
    // Negative counts are treated as zero, which gives an empty font.
    imageCount = std::max(imageCount, 0);
    mPages.setSize(imageCount);
    for (int i = 0; i < imageCount; ++i) {
        mPages[i] = Graphics::Texture::create(imageFiles[i], imageSizes[i]);
    }
    // An entry on a page that does not exist (or did not decode) would sample nothing: leave it out, so the
    // character shows as missing.
    std::vector<Font::BitmapEntry> kept;
    for (int i = 0; i < std::max(entryCount, 0); ++i) {
        const Font::BitmapEntry& e = entries[i];
        if (e.page >= imageCount || mPages[e.page].isError()) {
            debugStream() << "Font : bitmap glyph " << int(e.code) << " refers to missing page "
                          << int(e.page) << endl;
            continue;
        }
        kept.push_back(e);
    }
    // The sort is stable, so of two entries with the same code the one given first stays first,
    // and that is the one getChar's lower_bound finds.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Font::BitmapEntry& a, const Font::BitmapEntry& b) { return a.code < b.code; });
    mEntries.setSize(int(kept.size()));
    for (int i = 0; i < int(kept.size()); ++i) {
        mEntries[i] = kept[std::size_t(i)];
        // The tallest kept glyph sets the line height; with no glyph left it stays 0.
        mLineHeight = std::max(mLineHeight, int(kept[std::size_t(i)].height));
    }
}

bool FontImplBitmap::getChar(int code, const Graphics::Texture** texture, Math::Vector2* uvTopLeft,
                             Math::Vector2* uvBottomRight) {
    const Font::BitmapEntry* begin = mEntries.begin();
    const Font::BitmapEntry* end = mEntries.end();
    const Font::BitmapEntry* it =
        std::lower_bound(begin, end, code, [](const Font::BitmapEntry& e, int c) { return int(e.code) < c; });
    // lower_bound stops at the first code not below the wanted one, which may be a neighbour: with
    // codes 65 and 67, a search for 66 lands on 67 and must be refused.
    if (it == end || int(it->code) != code) {
        *texture = nullptr;
        return false;
    }
    const Graphics::Texture& page = mPages[it->page];
    *texture = &page;
    // Coordinates are fractions of the page: a cell at x 32, 16 wide, on a page 256 wide runs from
    // 0.125 to 0.1875.
    const float w = float(page.textureWidth());
    const float h = float(page.textureHeight());
    *uvTopLeft = Math::Vector2(float(it->x) / w, float(it->y) / h);
    *uvBottomRight = Math::Vector2(float(it->x + it->width) / w, float(it->y + it->height) / h);
    return true;
}

} // namespace VuroZiv::Scene
