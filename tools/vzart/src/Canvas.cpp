/*
 * Draws shapes and text on a cairo surface and hands the result back as pixels or a PNG.
 * roundRect, ellipse and star only add to the context's current path, while the fill and stroke
 * helpers set the source colour and use that path up, so path and colour are state shared between
 * calls. text shrinks a Pango layout to its box before painting it. A canvas owns its surface and
 * context until its destructor.
 */
#include "Canvas.h"

#include <cmath>
#include <pango/pangocairo.h>
#include <stdexcept>

namespace VzArt {

Canvas::Canvas(int width, int height)
    : Canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), width, height) {}

Canvas::Canvas(cairo_surface_t* surface, int width, int height) : mWidth(width), mHeight(height) {
    mSurface = surface;
    mCr = cairo_create(mSurface);
    // cairo_create returns a context even for a failed surface, with the error in its status, so
    // this one test also covers a bad image size. A constructor that throws never reaches the
    // destructor, so both objects are released here.
    if (cairo_status(mCr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(mCr);
        cairo_surface_destroy(mSurface);
        throw std::runtime_error("cairo cannot create a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " picture");
    }
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

void Canvas::set(const Colour& c) {
    cairo_set_source_rgba(mCr, c.r, c.g, c.b, c.a);
}

void Canvas::roundRect(const Rect& r, double radius) {
    // Half the shorter side is the largest radius that fits: a 252 by 170 box asked for 100 gets
    // 85.
    double rad = std::min(radius, std::min(r.w, r.h) / 2);
    // Without a new sub-path cairo would draw a line from the current point to the first arc. The
    // later arcs are meant to be joined that way, which makes the straight sides.
    cairo_new_sub_path(mCr);
    cairo_arc(mCr, r.x + r.w - rad, r.y + rad, rad, -M_PI / 2, 0);
    cairo_arc(mCr, r.x + r.w - rad, r.y + r.h - rad, rad, 0, M_PI / 2);
    cairo_arc(mCr, r.x + rad, r.y + r.h - rad, rad, M_PI / 2, M_PI);
    cairo_arc(mCr, r.x + rad, r.y + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(mCr);
}

void Canvas::fillRound(const Rect& r, double radius, const Colour& c) {
    roundRect(r, radius);
    set(c);
    cairo_fill(mCr);
}

void Canvas::strokeRound(const Rect& r, double radius, const Colour& c, double width) {
    roundRect(r, radius);
    set(c);
    cairo_set_line_width(mCr, width);
    cairo_stroke(mCr);
}

void Canvas::gradientRound(const Rect& r, double radius, const Colour& top, const Colour& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    roundRect(r, radius);
    cairo_set_source(mCr, p);
    cairo_fill(mCr);
    cairo_pattern_destroy(p);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(mCr);
    // The matrix stretches a unit circle, and it is restored before any painting so that a later
    // stroke keeps an even width. The path survives the restore because cairo does not save it.
    // Both radii must be non-zero, or the scale puts the context in an error state.
    cairo_translate(mCr, cx, cy);
    cairo_scale(mCr, rx, ry);
    cairo_new_sub_path(mCr);
    cairo_arc(mCr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(mCr);
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, const Colour& c) {
    ellipse(cx, cy, rx, ry);
    set(c);
    cairo_fill(mCr);
}

void Canvas::star(double cx, double cy, double outer, double inner, double turn) {
    cairo_new_sub_path(mCr);
    for (int i = 0; i < 10; ++i) {
        // Ten points lie 36 degrees apart, even ones on the outer radius and odd ones on the
        // inner. With turn 0 the first points straight up; a positive turn, in radians, goes
        // clockwise.
        double a = -M_PI / 2 + turn + i * M_PI / 5;
        double r = (i % 2) ? inner : outer;
        if (i == 0) {
            cairo_move_to(mCr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(mCr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(mCr);
}

double Canvas::text(const Rect& box, const std::string& utf8, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(mCr);
    PangoContext* context = pango_layout_get_context(layout);
    // Fixed rendering options so the output does not depend on the desktop's settings.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
    pango_layout_context_changed(layout);
    pango_layout_set_text(layout, utf8.c_str(), -1);
    pango_layout_set_alignment(layout, style.align == TextStyle::Left    ? PANGO_ALIGN_LEFT
                                       : style.align == TextStyle::Right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_CENTER);

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.face == Face::Glyph ? "IPAGothic" : "M PLUS 1,IPAGothic");
    pango_font_description_set_weight(font, static_cast<PangoWeight>(style.weight));
    double size = style.size;
    PangoRectangle ink{}, logical{};
    // An outline reaches half its width beyond the glyphs on each side, so the ink must leave one
    // full width free.
    double room = style.outlineWidth;
    // Shrinks by 5 percent a pass, 130 to 123.5 and so on, until the ink plus outline fits. At 4
    // or less it stops even if the text is still too big.
    for (;;) {
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        if ((ink.width + room <= box.w && ink.height + room <= box.h) || size <= 4) {
            break;
        }
        size *= 0.95;
    }
    // Centres the ink, not the logical box: with a box centre of 180, ink.x 10 and ink width 100,
    // x is 120 and the ink runs from 130 to 230.
    double x = box.cx() - (ink.x + ink.width / 2.0);
    if (style.align == TextStyle::Left) {
        x = box.x + room / 2 - ink.x;
    } else if (style.align == TextStyle::Right) {
        x = box.right() - room / 2 - (ink.x + ink.width);
    }
    double y = box.cy() - (ink.y + ink.height / 2.0);
    cairo_save(mCr);
    cairo_move_to(mCr, x, y);
    // The outline goes first, centred on the glyph edges, and the fill then covers its inner half.
    // The stroke also clears the current point, hence the second move.
    if (style.outlineWidth > 0) {
        pango_cairo_layout_path(mCr, layout);
        set(style.outline);
        cairo_set_line_width(mCr, style.outlineWidth);
        cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(mCr);
        cairo_move_to(mCr, x, y);
    }
    set(style.fill);
    pango_cairo_show_layout(mCr, layout);
    cairo_restore(mCr);
    pango_font_description_free(font);
    g_object_unref(layout);
    return size;
}

Image Canvas::image() const {
    cairo_surface_flush(mSurface);
    Image image;
    image.width = mWidth;
    image.height = mHeight;
    image.bgra.resize(static_cast<size_t>(mWidth) * mHeight * 4);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    int stride = cairo_image_surface_get_stride(mSurface);
    for (int y = 0; y < mHeight; ++y) {
        // Cairo may pad its rows, so they are found by stride, while the output rows are packed at
        // four bytes a pixel.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = &image.bgra[static_cast<size_t>(y) * mWidth * 4];
        for (int x = 0; x < mWidth; ++x) {
            uint32_t p = row[x]; // premultiplied 0xAARRGGBB
            uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Undoes the premultiplication with rounding: alpha 128 and red 64 give (64 * 255 +
            // 64) / 128 = 128. Zero alpha cannot be divided by, and full alpha needs no change.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            out[4 * x + 0] = static_cast<uint8_t>(std::min<uint32_t>(b, 255));
            out[4 * x + 1] = static_cast<uint8_t>(std::min<uint32_t>(g, 255));
            out[4 * x + 2] = static_cast<uint8_t>(std::min<uint32_t>(r, 255));
            out[4 * x + 3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

void Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(mSurface);
    if (cairo_surface_write_to_png(mSurface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(path + ": cannot write the PNG");
    }
}

} // namespace VzArt
