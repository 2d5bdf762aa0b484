/*
 * Collects cut-outs from several pictures and paints them onto one captioned PNG sheet. Each add
 * stores a counted reference to a picture's surface with the wanted area; write then measures the
 * rows, sizes the canvas and paints the pieces in the order they were added. The references are
 * held until the object is destroyed, so write can be called more than once.
 */
#include "Overview.h"

#include <algorithm>
#include <cmath>

namespace VzArt {

// The column count must be at least 1, since write divides by it and steps its row loop by it.
Overview::Overview(int columns, int tileWidth, int tileHeight)
    : mColumns(columns), mTileWidth(tileWidth), mTileHeight(tileHeight) {}

Overview::~Overview() {
    for (Piece& piece : mPieces) {
        cairo_surface_destroy(piece.surface);
    }
}

// Shares the surface instead of copying pixels, so later drawing on the picture shows in the
// sheet.
void Overview::add(const Canvas& picture, const Rect& source, const std::string& caption) {
    mPieces.push_back({cairo_surface_reference(cairo_get_target(picture.cr())), source, caption});
}

void Overview::write(const std::string& title, const std::string& pngPath) const {
    const int caption = 24, pad = 8, header = 36;
    int count = static_cast<int>(mPieces.size());
    auto scaleOf = [&](const Piece& piece) {
        // Shrinks to fit the tile but never enlarges.
        return std::min({1.0, mTileWidth / piece.source.w, mTileHeight / piece.source.h});
    };
    // each row is as tall as its tallest piece, so strips of text do not leave tall gaps
    std::vector<double> rowTop{double(header)};
    for (int i = 0; i < count; i += mColumns) {
        double tallest = 0;
        for (int k = i; k < std::min(count, i + mColumns); ++k) {
            tallest = std::max(tallest, mPieces[k].source.h * scaleOf(mPieces[k]));
        }
        // Holds one entry more than there are rows, the last being the bottom edge. A first row
        // 100.4 tall takes 101 + 24 + 8, so the next starts at 169. With no pieces only the
        // heading remains.
        rowTop.push_back(rowTop.back() + std::ceil(tallest) + caption + pad);
    }
    int w = mColumns * (mTileWidth + pad) + pad, h = static_cast<int>(rowTop.back()) + pad;
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    TextStyle heading;
    heading.size = 20;
    heading.fill = {0.17, 0.23, 0.4, 1};
    heading.align = TextStyle::Left;
    out.text({double(pad), 4, double(w - 2 * pad), 28}, title, heading);
    TextStyle label = heading;
    label.size = 13;
    label.weight = 500;
    label.align = TextStyle::Centre;
    for (int i = 0; i < count; ++i) {
        const Piece& piece = mPieces[i];
        double x = pad + (i % mColumns) * (mTileWidth + pad);
        // Recovers the picture height from neighbouring row tops: 169 - 36 - 24 - 8 = 101.
        double y = rowTop[i / mColumns], rowHeight = rowTop[i / mColumns + 1] - y - caption - pad;
        double scale = scaleOf(piece);
        double dw = piece.source.w * scale, dh = piece.source.h * scale;
        double dx = x + (mTileWidth - dw) / 2, dy = y + (rowHeight - dh) / 2;
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, dw, dh);
        // Trims the squares at the edges and keeps the rest of the source picture out.
        cairo_clip(cr);
        for (int j = 0; j * 10 < dh; ++j) {
            for (int k = 0; k * 10 < dw; ++k) {
                double g = (j + k) % 2 ? 0.93 : 0.8;
                cairo_set_source_rgb(cr, g, g, g);
                cairo_rectangle(cr, dx + k * 10, dy + j * 10, 10, 10);
                cairo_fill(cr);
            }
        }
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, piece.surface, -piece.source.x, -piece.source.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        // Placed from the row height, so captions line up across a row whatever each piece's
        // height.
        out.text({x, y + rowHeight + 2, double(mTileWidth), double(caption - 4)}, piece.caption, label);
    }
    out.writePng(pngPath);
}

} // namespace VzArt
