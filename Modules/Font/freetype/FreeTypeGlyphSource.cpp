/*
 * Turns CP932 codes into glyph bitmaps with FreeType. The constructor opens the face, scales it to
 * the line, decides which styles must be synthesised and measures the blank widths; render() then
 * decodes a code, loads its glyph and describes the pixels in a GlyphImage. Both go through
 * State::load(), which overwrites the face's single glyph slot. The pixels handed out are borrowed
 * from that slot or from a reused conversion bitmap, so they last only until the next render().
 */
#include "FreeTypeGlyphSource.h"

#include "../src/Cp932Decoder.h"

#include <VuroZiv/DebugStream.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace VuroZiv::Scene {

struct FreeTypeGlyphSource::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Bitmap converted{};
    bool embolden = false;
    bool oblique = false;
    bool antialias = true;
    FT_Pos emboldenStrength = 0; // 26.6
    int halfAdvance = 0;         // blanks of unmapped one-byte and two-byte codes
    int fullAdvance = 0;

    // The order matters: the conversion bitmap is freed through the library, and FT_Done_FreeType
    // destroys any face still open, so both must go first.
    ~State() {
        if (library) {
            FT_Bitmap_Done(library, &converted);
        }
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }

    // Loads and renders a Unicode character into the glyph slot; false when it cannot.
    bool load(char32_t character) {
        FT_UInt index = FT_Get_Char_Index(face, character);
        FT_Int32 flags = antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
        if (antialias || embolden || oblique) {
            flags |= FT_LOAD_NO_BITMAP; // smooth outlines rather than the face's small bitmaps
        }
        if (FT_Load_Glyph(face, index, flags) != 0) {
            return false;
        }
        FT_GlyphSlot slot = face->glyph;
        // Only outlines can be thickened. The advance grows by the same strength, so that the
        // heavier strokes do not crowd the next glyph.
        if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline_Embolden(&slot->outline, emboldenStrength);
            slot->advance.x += emboldenStrength;
        }
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
            return false;
        }
        return true;
    }

    // Loads the whole glyph to learn its advance, so synthetic emboldening is counted. A character
    // the face lacks takes otherwise, not the width of the missing-glyph box. Adding 32 rounds
    // 26.6 to the nearest pixel: 500 gives 532 >> 6 = 8.
    int advanceOf(char32_t character, int otherwise) {
        if (face && FT_Get_Char_Index(face, character) != 0 && load(character)) {
            return int((face->glyph->advance.x + 32) >> 6);
        }
        return otherwise;
    }
};

// The early returns keep the provisional ascent, seven eighths of the line: 14 for a height of 16.
FreeTypeGlyphSource::FreeTypeGlyphSource(const FaceChoice& choice, int lineHeight, bool bold, bool italic,
                                         bool antialias)
    : mState(std::make_unique<State>()), mLineHeight(std::max(lineHeight, 1)), mAscent(mLineHeight * 7 / 8) {
    State& s = *mState;
    s.antialias = antialias;
    if (FT_Init_FreeType(&s.library) != 0) {
        s.library = nullptr;
        debugStream() << "Font : FreeType could not start" << endl;
        return;
    }
    FT_Bitmap_Init(&s.converted);
    if (choice.file.empty()) {
        return;
    }
    if (FT_New_Face(s.library, choice.file.c_str(), choice.index, &s.face) != 0) {
        s.face = nullptr;
        debugStream() << "Font : cannot open the face file " << choice.file << endl;
        return;
    }
    FT_Select_Charmap(s.face, FT_ENCODING_UNICODE);

    // A line of lineHeight pixels holds the face's ascent and descent, as the cell height of a Windows font.
    double ascender = s.face->ascender;
    double descender = -double(s.face->descender);
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(s.face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    // For unusable metrics the two parts add up to one em, which makes pixelsPerEm equal the line
    // height; without units the divisions below still get a nonzero sum.
    if (ascender + descender <= 0 || s.face->units_per_EM == 0) {
        ascender = s.face->units_per_EM ? s.face->units_per_EM * 0.88 : 1.0;
        descender = s.face->units_per_EM ? s.face->units_per_EM * 0.12 : 0.0;
    }
    // With ascent 900, descent 300, 1000 units per em and a line of 24, the em is 24 * 1000 / 1200
    // = 20 pixels and mAscent becomes 24 * 900 / 1200 = 18.
    const double unitsPerEm = s.face->units_per_EM ? s.face->units_per_EM : ascender + descender;
    const double pixelsPerEm = mLineHeight * unitsPerEm / (ascender + descender);
    if (FT_Set_Char_Size(s.face, 0, FT_F26Dot6(std::lround(pixelsPerEm * 64.0)), 72, 72) != 0) {
        debugStream() << "Font : the face " << choice.file << " has no size " << mLineHeight << endl;
        FT_Done_Face(s.face);
        s.face = nullptr;
        return;
    }
    mAscent = int(std::lround(mLineHeight * ascender / (ascender + descender)));

    // fontconfig reports a regular face as bold when it plans synthetic emboldening, so the face decides.
    s.embolden = bold && !(s.face->style_flags & FT_STYLE_FLAG_BOLD);
    s.emboldenStrength = FT_Pos(std::lround(pixelsPerEm * 64.0 / 24.0));
    if (italic && !(s.face->style_flags & FT_STYLE_FLAG_ITALIC)) {
        s.oblique = true;
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // x += 0.2126 y, as an oblique face leans
        FT_Set_Transform(s.face, &shear, nullptr);
    }
    const int em = int(std::lround(pixelsPerEm));
    // Measured last, since advanceOf() loads glyphs with the size, emboldening and shear set
    // above.
    s.fullAdvance = s.advanceOf(U'\u3000', em);
    s.halfAdvance = s.advanceOf(U' ', (em + 1) / 2);
}

FreeTypeGlyphSource::~FreeTypeGlyphSource() = default;

bool FreeTypeGlyphSource::hasFace() const {
    return mState->face != nullptr;
}

void FreeTypeGlyphSource::render(int code, GlyphImage* image) {
    State& s = *mState;
    *image = GlyphImage();
    const char32_t character = decodeCp932(code);
    const int blank = code >= 0x100 ? s.fullAdvance : s.halfAdvance;
    // No advances were measured without a face, so the cells come from the line height: 15 gives
    // 15 and 8.
    if (!s.face) {
        image->advance = code >= 0x100 ? mLineHeight : (mLineHeight + 1) / 2;
        return;
    }
    // Codes without a character, and characters the face has no glyph for (the user-defined area, or any
    // Japanese text on a face without it), are blank cells rather than the face's missing-glyph box.
    if (character == 0 || FT_Get_Char_Index(s.face, character) == 0 || !s.load(character)) {
        image->advance = blank;
        return;
    }
    FT_GlyphSlot slot = s.face->glyph;
    const FT_Bitmap* bitmap = &slot->bitmap;
    image->advance = int((slot->advance.x + 32) >> 6);
    image->originX = slot->bitmap_left;
    image->originY = slot->bitmap_top;
    if (bitmap->width == 0 || bitmap->rows == 0 || !bitmap->buffer) {
        return;
    }
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY && bitmap->pixel_mode != FT_PIXEL_MODE_MONO) {
        // Other depths of embedded bitmaps become one coverage byte per pixel.
        if (FT_Bitmap_Convert(s.library, bitmap, &s.converted, 1) != 0) {
            return;
        }
        // Converted values run from 0 to num_grays - 1; with four levels, 2 becomes 2 * 255 / 3 =
        // 170. The lower bound of 1 prevents a division by zero.
        const int levels = std::max(1, int(s.converted.num_grays) - 1);
        for (unsigned row = 0; row < s.converted.rows; ++row) {
            unsigned char* p = s.converted.buffer + std::ptrdiff_t(row) * s.converted.pitch;
            for (unsigned x = 0; x < s.converted.width; ++x) {
                p[x] = static_cast<unsigned char>(std::min(255, p[x] * 255 / levels));
            }
        }
        bitmap = &s.converted;
    }
    image->width = int(bitmap->width);
    image->height = int(bitmap->rows);
    image->pitch = bitmap->pitch;
    // rows must point at the top row. With a negative pitch that row is last in memory: for 3 rows
    // and a pitch of -4 it starts at buffer + 8, and adding the pitch still steps downwards.
    image->rows = bitmap->pitch >= 0 ? bitmap->buffer
                                     : bitmap->buffer - std::ptrdiff_t(bitmap->rows - 1) * bitmap->pitch;
    image->mono = bitmap->pixel_mode == FT_PIXEL_MODE_MONO;
}

} // namespace VuroZiv::Scene
