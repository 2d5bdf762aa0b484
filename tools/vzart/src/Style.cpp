/*
 * Builds the common panels, lettering and marks from Canvas calls and, where a path must be filled
 * and then outlined, from direct cairo calls. Colours come from the palette by name through the
 * PaintContext, so an unknown name throws in the middle of drawing. Later strokes cover earlier
 * ones, so the order of the calls is part of each look.
 */
#include "Style.h"

#include <cmath>

namespace VzArt {

void panelBox(PaintContext& p, const Rect& r, double radius, const std::string& fill, const std::string& rim,
              double rimWidth) {
    Canvas& c = p.canvas;
    c.fillRound({r.x + 2, r.y + 4, r.w - 4, r.h - 4}, radius, p.c("shade"));
    // The rim is stroked along the body's edge, so half its width is kept inside r. Taking 3 off
    // the height lets the shadow show below: with a rim of 4, the rim ends 4 units above r's
    // bottom, which the shadow reaches.
    Rect body = r.inset(rimWidth / 2 + 1);
    body.h -= 3;
    c.gradientRound(body, radius, p.c("white").mix(p.c(fill), 0.5), p.c(fill));
    c.strokeRound(body, radius, p.c(rim), rimWidth);
}

double inkText(PaintContext& p, const Rect& box, const std::string& text, double size,
               TextStyle::Align align) {
    TextStyle s;
    s.size = size;
    s.fill = p.c("ink");
    s.outline = p.c("white");
    // The outline grows with the lettering but stays at least 2: size 12 gets 2, size 28 gets 4.
    s.outlineWidth = std::max(2.0, size / 7);
    s.align = align;
    return p.canvas.text(box, text, s);
}

void scoreLabel(PaintContext& p, const Rect& box, const std::string& text) {
    TextStyle s;
    s.size = 12;
    s.fill = p.c("ink");
    p.canvas.text(box, text, s);
}

void scoreDigit(PaintContext& p, const Rect& box, const std::string& d) {
    TextStyle s;
    s.size = 16;
    s.weight = 900;
    s.fill = p.c("ink");
    s.outline = p.c("white");
    s.outlineWidth = 2.5;
    p.canvas.text(box, d, s);
}

double whiteText(PaintContext& p, const Rect& box, const std::string& text, double size, double outline,
                 TextStyle::Align align) {
    TextStyle s;
    s.size = size;
    s.fill = p.c("white");
    s.outline = p.c("ink");
    s.outlineWidth = outline;
    s.align = align;
    return p.canvas.text(box, text, s);
}

// The wide ink pass has to come first, since the second pass draws the same letters over it with a
// narrower outline. At size 70 the outlines are 14 and 5, which leaves ink showing outside the
// white.
void displayText(PaintContext& p, const Rect& box, const std::string& text, double size, const Colour& fill) {
    TextStyle s;
    s.size = size;
    s.weight = 900;
    s.outline = p.c("ink");
    s.outlineWidth = size / 5;
    s.fill = fill;
    p.canvas.text(box, text, s);
    // A thin white rim inside the ink makes the letters pop off busy backgrounds.
    s.outline = p.c("white");
    s.outlineWidth = size / 14;
    p.canvas.text(box, text, s);
}

void digit(PaintContext& p, const Rect& box, const std::string& d, double size, double outline) {
    TextStyle s;
    s.size = size;
    s.weight = 900;
    s.fill = p.c("white");
    s.outline = p.c("ink");
    s.outlineWidth = outline;
    p.canvas.text(box, d, s);
}

// The arrow is sized from the box before it is turned, so a quarter turn in a 60 by 20 box gives a
// shape 20 wide and 60 high.
void arrowShape(PaintContext& p, const Rect& box, double turn, const Colour& fill, const Colour& rim,
                double rimWidth) {
    cairo_t* cr = p.canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, box.cx(), box.cy());
    cairo_rotate(cr, turn);
    double w = box.w / 2, h = box.h / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, -w, -h * 0.38);
    cairo_line_to(cr, w * 0.1, -h * 0.38);
    cairo_line_to(cr, w * 0.1, -h);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w * 0.1, h);
    cairo_line_to(cr, w * 0.1, h * 0.38);
    cairo_line_to(cr, -w, h * 0.38);
    cairo_close_path(cr);
    // Cairo keeps the path across the restore, so the shape stays turned while the rim width is
    // applied in the unturned coordinates.
    cairo_restore(cr);
    p.canvas.set(fill);
    cairo_fill_preserve(cr);
    if (rimWidth > 0) {
        p.canvas.set(rim);
        cairo_set_line_width(cr, rimWidth);
        cairo_stroke(cr);
    }
    // The preserving fill leaves the path in place when there is no rim; clearing it keeps the
    // arrow out of the next drawing.
    cairo_new_path(cr);
}

void clearedSeal(PaintContext& p, const Rect& box) {
    Canvas& c = p.canvas;
    // The 2 units leave room for the outline, half of which lies outside the radius: a box of 40
    // gives radius 18 and an outer edge at 19.
    double r = std::min(box.w, box.h) / 2 - 2;
    c.fillEllipse(box.cx(), box.cy(), r, r, p.c("pink"));
    c.ellipse(box.cx(), box.cy(), r, r);
    c.set(p.c("ink"));
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
    c.star(box.cx(), box.cy() + r * 0.05, r * 0.72, r * 0.3);
    c.set(p.c("sun"));
    cairo_fill_preserve(c.cr());
    c.set(p.c("white"));
    cairo_set_line_width(c.cr(), 1.5);
    cairo_stroke(c.cr());
}

void glowRing(PaintContext& p, const Rect& box, double radius) {
    Canvas& c = p.canvas;
    // Six strokes step inwards by 1.2 each, closer than their widths, so they blend into one band.
    // Opacity climbs from 0.18 on the outermost to 0.88 on the innermost, while the width falls
    // from 3.5 to 1.5.
    for (int i = 0; i < 6; ++i) {
        double a = 0.18 + 0.14 * i;
        c.strokeRound(box.inset(2 + i * 1.2), radius, p.c("white").withAlpha(std::min(1.0, a)),
                      3.5 - i * 0.4);
    }
}

} // namespace VzArt
