/*
 * Paints an existing picture onto new canvases and saves them as PNG. One function shrinks the
 * whole picture, the other cuts out each catalogue cell into a captioned grid. Both lay a
 * checkerboard first and then paint the picture over it as a cairo source, leaving the picture
 * itself unchanged.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

namespace VzArt {

namespace {

// Odd rows start one square in, which gives the alternation. Squares may overrun the right and
// bottom edges, where the clip trims them.
void checkerboard(cairo_t* cr, double x, double y, double w, double h, double square) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.78, 0.78, 0.8);
    for (int j = 0; j * square < h; ++j) {
        for (int i = (j % 2); i * square < w; i += 2) {
            cairo_rectangle(cr, x + i * square, y + j * square, square, square);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

cairo_surface_t* surfaceOf(const Canvas& c) {
    return cairo_get_target(c.cr());
}

} // namespace

void writePreview(const Canvas& picture, const std::string& pngPath, int maxSide) {
    // Capped at 1, so small pictures are not enlarged: 1024 x 512 with maxSide 256 gives 0.25 and
    // 256 x 128. The minimum of 1 below keeps a very thin picture from rounding to a zero side.
    double scale = std::min(1.0, double(maxSide) / std::max(picture.width(), picture.height()));
    int w = std::max(1, int(std::lround(picture.width() * scale)));
    int h = std::max(1, int(std::lround(picture.height() * scale)));
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    checkerboard(cr, 0, 0, w, h, 12);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surfaceOf(picture), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    out.writePng(pngPath);
}

void writeContactSheet(const Canvas& picture, const std::vector<Cell>& cells, const std::string& title,
                       const std::string& pngPath) {
    const int tile = 150, caption = 34, columns = 8, pad = 8, header = 36;
    int count = static_cast<int>(cells.size());
    // Rounds up, so 9 cells take 2 rows; an empty list still reserves one.
    int rows = std::max(1, (count + columns - 1) / columns);
    int w = columns * (tile + pad) + pad, h = header + rows * (tile + caption + pad) + pad;
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    TextStyle heading;
    heading.size = 20;
    heading.fill = {0.17, 0.23, 0.4, 1};
    heading.align = TextStyle::Left;
    out.text({double(pad), 4, double(w - 2 * pad), 28}, title, heading);
    TextStyle small;
    small.size = 12;
    small.weight = 500;
    small.fill = {0.1, 0.1, 0.1, 1};
    for (int i = 0; i < count; ++i) {
        const Cell& cell = cells[i];
        double x = pad + (i % columns) * (tile + pad), y = header + (i / columns) * (tile + caption + pad);
        checkerboard(cr, x, y, tile, tile, 10);
        // Fits the cell into the tile but at most doubles it: a 50 x 20 cell becomes 100 x 40,
        // centred with margins of 25 and 55.
        double scale = std::min({double(tile) / cell.w, double(tile) / cell.h, 2.0});
        double dw = cell.w * scale, dh = cell.h * scale;
        cairo_save(cr);
        // The clip is needed because the whole picture is the source; without it neighbouring
        // cells would spill over the sheet.
        cairo_rectangle(cr, x + (tile - dw) / 2, y + (tile - dh) / 2, dw, dh);
        cairo_clip(cr);
        cairo_translate(cr, x + (tile - dw) / 2, y + (tile - dh) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, surfaceOf(picture), -cell.x, -cell.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        out.text({x, y + tile + 1, double(tile), 15}, cell.id, small);
        out.text({x, y + tile + 17, double(tile), 15},
                 cell.meaning + "  " + std::to_string(cell.w) + "x" + std::to_string(cell.h), small);
    }
    out.writePng(pngPath);
}

} // namespace VzArt
