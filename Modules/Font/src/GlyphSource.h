#pragma once

namespace VuroZiv::Scene {

// A rasterised glyph as a font's pages need it. Metrics are in pixels relative to the pen on the baseline:
// the black box (the inked rectangle) starts originX right of the pen and originY above the baseline.
struct GlyphImage {
    int width = 0; // black box
    int height = 0;
    int originX = 0;
    int originY = 0;
    int advance = 0;
    // Rows top to bottom, `pitch` bytes apart: one coverage byte (0-255) per pixel, or with `mono` one bit
    // per pixel, the most significant bit first. Null for a glyph without ink (a space).
    const unsigned char* rows = nullptr;
    int pitch = 0;
    bool mono = false;
};

// Where a system font's glyphs come from (a face on this machine, or a fixed source in tests).
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Line height and ascent in pixels at the size the source was made for.
    virtual int lineHeight() const = 0;
    virtual int ascent() const = 0;
    // The glyph of a moji code; the image stays valid until the next call. Codes without a character give
    // an image without ink and the advance of a blank of their width.
    virtual void render(int code, GlyphImage* image) = 0;
};

} // namespace VuroZiv::Scene
