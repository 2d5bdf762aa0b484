#pragma once

#include <VuroZiv/Base/Array.h>
#include <VuroZiv/Scene/Font.h>

namespace VuroZiv::Scene {

// A font whose glyphs are cells of prepared images.
class FontImplBitmap : public Font::Impl {
public:
    FontImplBitmap(const void* const* imageFiles, const int* imageSizes, int imageCount,
                   const Font::BitmapEntry* entries, int entryCount);

    bool getChar(int code, const Graphics::Texture** texture, Math::Vector2* uvTopLeft,
                 Math::Vector2* uvBottomRight) override;
    int charHeight() const override { return mLineHeight; }

private:
    Array<Graphics::Texture> mPages;
    Array<Font::BitmapEntry> mEntries; // sorted by code
    int mLineHeight = 0;
};

} // namespace VuroZiv::Scene
