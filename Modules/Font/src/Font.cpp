/*
 * Builds fonts of two kinds behind one handle and passes the handle's queries on to the
 * implementation it holds. One create finds a face on the system and feeds its glyphs through a
 * FreeType source to FontImplOS; the other cuts glyphs out of prepared images with FontImplBitmap.
 * Face names go through familyOf first, so prepareFace and create ask for the same family when
 * given the same name.
 */
#include <VuroZiv/Scene/Font.h>

#include "../freetype/FreeTypeGlyphSource.h"
#include "FontImplBitmap.h"
#include "FontImplOS.h"

#include <VuroZiv/Moji.h>

#include <cstring>
#include <string_view>

namespace VuroZiv::Scene {

namespace {

// Screens name faces in Shift-JIS like all their text; names typed in UTF-8 are taken as they are.
bool isUtf8(std::string_view text) {
    // Walks one sequence at a time: the lead byte fixes how many continuation bytes must follow.
    // Plain ASCII and empty text pass, and are then used unconverted.
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The Shift-JIS pair 0x83 0x65 fails here: 0x83 cannot lead a UTF-8 sequence, so follow is
        // 0 and the name gets converted.
        const std::size_t follow = (c >= 0xC2 && c <= 0xDF)   ? 1
                                   : (c >> 4) == 0xE          ? 2
                                   : (c >= 0xF0 && c <= 0xF4) ? 3
                                                              : 0;
        // i + follow is the index of the sequence's last byte, so one cut off by the end is
        // refused before the loop below reads past the text.
        if (follow == 0 || i + follow >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += follow + 1;
    }
    return true;
}

// A null name becomes an empty family.
std::string familyOf(const char* faceName) {
    std::string family = faceName ? faceName : "";
    if (!isUtf8(family)) {
        family = Moji::toUtf8(family);
    }
    return family;
}

} // namespace

void Font::prepareFace(const char* faceName, bool bold, bool italic, bool proportional) {
    findFaceAhead(familyOf(faceName), bold, italic, proportional);
}

Font Font::create(const char* faceName, int charHeight, bool bold, bool italic, bool proportional,
                  bool antialias, int pageWidth, int pageHeight) {
    FaceChoice face = findFace(familyOf(faceName), bold, italic, proportional);
    auto source = std::make_unique<FreeTypeGlyphSource>(face, charHeight, bold, italic, antialias);
    return Font(new FontImplOS(std::move(source), antialias, pageWidth, pageHeight));
}

Font Font::create(const void* const* imageFiles, const int* imageSizes, int imageCount,
                  const BitmapEntry* entries, int entryCount) {
    return Font(new FontImplBitmap(imageFiles, imageSizes, imageCount, entries, entryCount));
}

Font::Font() = default;
Font::Font(Impl* adopted) : mImpl(adopted) {}
Font::Font(const Font& other) = default;
Font::Font(Font&& other) noexcept = default;
Font& Font::operator=(const Font& other) = default;
Font& Font::operator=(Font&& other) noexcept = default;
Font::~Font() = default;

bool Font::getChar(int code, Graphics::Texture* texture, Math::Vector2* uvTopLeft,
                   Math::Vector2* uvBottomRight) const {
    // The implementation lends a pointer to its page; the caller gets a handle of its own, an
    // empty one when there is no page.
    const Graphics::Texture* page = nullptr;
    bool found = mImpl->getChar(code, &page, uvTopLeft, uvBottomRight);
    *texture = page ? *page : Graphics::Texture();
    return found;
}

int Font::charHeight() const {
    return mImpl->charHeight();
}

void Font::release() {
    mImpl.release();
}

} // namespace VuroZiv::Scene
