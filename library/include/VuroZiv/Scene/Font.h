#pragma once

#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Math/Vector2.h>
#include <VuroZiv/ReferenceType.h>

#include <cstdint>

namespace VuroZiv::Scene {

// Turns a character code into a glyph cell inside a texture. Codes are moji codes: one-byte Shift-JIS
// (code page 932) codes as they are, two-byte ones as first byte * 256 + second byte.
class Font {
public:
    // Where a glyph lies in its page: the top-left texel of its cell and the cell's size (at most 255 x 255).
    struct Glyph {
        std::uint8_t page = 0;
        std::uint8_t height = 0;
        std::uint8_t width = 0;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
    };

    // One glyph of a bitmap font: its code and its cell in image page `page`.
    struct BitmapEntry {
        std::uint16_t code;
        std::uint16_t x;
        std::uint16_t y;
        std::uint8_t page;
        std::uint8_t width;
        std::uint8_t height;
    };

    class Impl : public ReferenceType {
    public:
        // The page holding the glyph (null when the font has no such character) and the uvs of its cell's
        // corners. The page lives as long as the font.
        virtual bool getChar(int code, const Graphics::Texture** texture, Math::Vector2* uvTopLeft,
                             Math::Vector2* uvBottomRight) = 0;
        // The line height in pixels.
        virtual int charHeight() const = 0;
        ~Impl() override = default;
    };

    // A system font rasterised on demand into pages of pageWidth x pageHeight texels. The face name is
    // UTF-8 or Shift-JIS; when the machine lacks it, a Japanese Gothic face stands in. charHeight is the
    // height of a line (the cell) in pixels.
    static Font create(const char* faceName, int charHeight, bool bold, bool italic, bool proportional,
                       bool antialias, int pageWidth = 512, int pageHeight = 512);
    // Looks the face up on a thread of its own and returns at once, so that the first font made on it does
    // not wait for the system's font configuration to load (tens of milliseconds).
    static void prepareFace(const char* faceName, bool bold, bool italic, bool proportional);
    // A font whose glyphs come from prepared images (DDS or TGA file images in memory) and a table of cells.
    static Font create(const void* const* imageFiles, const int* imageSizes, int imageCount,
                       const BitmapEntry* entries, int entryCount);

    Font();
    // Takes over the first reference of an implementation (a font of one's own, e.g. in tests).
    explicit Font(Impl* adopted);
    Font(const Font& other);
    Font(Font&& other) noexcept;
    Font& operator=(const Font& other);
    Font& operator=(Font&& other) noexcept;
    ~Font();

    // False when the font has no glyph for the code (bitmap fonts); a system font has a cell for every code.
    bool getChar(int code, Graphics::Texture* texture, Math::Vector2* uvTopLeft,
                 Math::Vector2* uvBottomRight) const;
    int charHeight() const;

    void release();
    explicit operator bool() const { return static_cast<bool>(mImpl); }
    bool operator==(const Font& other) const { return mImpl == other.mImpl; }
    Impl* impl() const { return mImpl.pointer(); }

private:
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Scene
