#include "Icon.h"

#include "Canvas.h"

#include <cairo-svg.h>
#include <stdexcept>

namespace VzArt {

namespace {

// Drawn on a 256-unit square and scaled, so every size and the vector form are the same picture.
constexpr double DESIGN = 256;

// The first tile of the title's logo on its own: the game's letter on a piece of the game, in the logo's
// colours, outline and shading, so that a menu full of icons shows the same tile as the title screen.
void paintIcon(Canvas& c, const Palette& p, double size) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, size / DESIGN, size / DESIGN);
    const Rect tile{18, 14, 220, 220};
    c.fillRound({tile.x + 4, tile.y + 10, tile.w - 4, tile.h - 8}, 40, p["shade"]);
    c.fillRound(tile, 40, p["pink"]);
    c.gradientRound(tile.inset(8), 32, p["white"].withAlpha(0.55), p["white"].withAlpha(0));
    c.fillRound({tile.x, tile.bottom() - 26, tile.w, 26}, 13, p["ink"].withAlpha(0.25));
    c.strokeRound(tile, 40, p["ink"], 10);
    TextStyle t;
    t.size = 172;
    t.weight = 900;
    t.fill = p["white"];
    t.outline = p["ink"];
    t.outlineWidth = 22;
    c.text(tile.inset(16), "ヴ", t);
    cairo_restore(cr);
}

} // namespace

void writeIcons(const std::string& folder, const Palette& palette) {
    for (int size : {48, 64, 128, 256}) {
        Canvas canvas(size, size);
        paintIcon(canvas, palette, size);
        canvas.writePng(folder + "/velmora-" + std::to_string(size) + ".png");
    }
    const std::string svg = folder + "/velmora.svg";
    cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), DESIGN, DESIGN);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(svg + ": cannot write the SVG");
    }
    // The file is complete when the canvas lets go of its surface.
    Canvas canvas(surface, static_cast<int>(DESIGN), static_cast<int>(DESIGN));
    paintIcon(canvas, palette, DESIGN);
}

} // namespace VzArt
