#pragma once

#include "GlyphSource.h"

#include <VuroZiv/Scene/Font.h>

#include <cstdint>
#include <map>
#include <memory>

namespace VuroZiv::Scene {

// A system font: glyphs are rasterised the first time they are asked for and packed row by row into pages,
// which are never evicted.
class FontImplOS : public Font::Impl {
public:
    FontImplOS(std::unique_ptr<GlyphSource> source, bool antialias, int pageWidth, int pageHeight);
    ~FontImplOS() override;

    bool getChar(int code, const Graphics::Texture** texture, Math::Vector2* uvTopLeft,
                 Math::Vector2* uvBottomRight) override;
    int charHeight() const override { return mLineHeight; }

    int ascent() const { return mAscent; }
    bool antialias() const { return mAntialias; }
    // The cached record of a code, null before it was first asked for.
    const Font::Glyph* glyph(int code) const;
    const Graphics::Texture* page(int index) const;
    int pageCount() const { return int(mPages.size()); }

private:
    const Font::Glyph& rasterise(int code);

    int mLineHeight;
    int mAscent;
    bool mAntialias;
    std::unique_ptr<GlyphSource> mSource;
    std::map<std::uint16_t, Font::Glyph> mGlyphs;
    std::map<int, Graphics::Texture> mPages;
    int mCursorX = 0;
    int mCursorY = 0;
    int mRowHeight = 0;
    int mCurrentPage = 0;
    int mPageWidth;
    int mPageHeight;
};

} // namespace VuroZiv::Scene
