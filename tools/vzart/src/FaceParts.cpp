/*
 * Draws the features of a cartoon face with cairo paths in fixed units around a given point, y
 * growing downwards. faceFeatures places cheeks, eyes, brows and mouth from an Expression and a
 * FeatureStyle, calling eye, brow and mouth for the shapes; faceExtras adds the marks around the
 * head. Nearly all outlines end in strokeLine, which consumes the current path, so each shape must
 * be built completely before it is stroked. Size comes from the transformation in force, which
 * scales line widths as well.
 */
#include "FaceParts.h"

#include "Style.h"

#include <cmath>
#include <tuple>

namespace VzArt {

void strokeLine(cairo_t* cr, const Colour& c, double width) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void fillStroke(PaintContext& p, const Colour& fill, double width) {
    cairo_t* cr = p.canvas.cr();
    p.canvas.set(fill);
    // Preserving the path lets the outline follow the same shape; a plain fill would clear it.
    cairo_fill_preserve(cr);
    strokeLine(cr, p.c("ink"), width);
}

void sparkle(PaintContext& p, double x, double y, double r) {
    cairo_t* cr = p.canvas.cr();
    cairo_move_to(cr, x, y - r);
    // Both control points sit on the centre, which pulls each side inwards and leaves four sharp
    // points.
    cairo_curve_to(cr, x, y, x, y, x + r, y);
    cairo_curve_to(cr, x, y, x, y, x, y + r);
    cairo_curve_to(cr, x, y, x, y, x - r, y);
    cairo_curve_to(cr, x, y, x, y, x, y - r);
    cairo_close_path(cr);
    p.canvas.set(p.c("sun"));
    cairo_fill_preserve(cr);
    strokeLine(cr, p.c("orange"), 2);
}

// The point (x, y) lies inside the drop, not at its tip. With r = 10 the tip is at y - 20 and the
// round bottom at y + 12.
void drop(PaintContext& p, double x, double y, double r, const Colour& c) {
    cairo_t* cr = p.canvas.cr();
    cairo_move_to(cr, x, y - 2 * r);
    cairo_curve_to(cr, x + r * 0.4, y - r, x + r, y - r * 0.3, x + r, y + r * 0.2);
    // Angles grow clockwise on screen because y points down, so 0 to pi runs through the bottom
    // and joins the two flanks.
    cairo_arc(cr, x, y + r * 0.2, r, 0, M_PI);
    cairo_curve_to(cr, x - r, y - r * 0.3, x - r * 0.4, y - r, x, y - 2 * r);
    cairo_close_path(cr);
    p.canvas.set(c);
    cairo_fill_preserve(cr);
    strokeLine(cr, p.c("ink"), 2.5);
}

// Here left means the left side of the picture. It matters only for kinds whose two eyes differ or
// mirror each other.
void eye(PaintContext& p, double x, double y, Eyes kind, bool left, const FeatureStyle& s) {
    cairo_t* cr = p.canvas.cr();
    Canvas& c = p.canvas;
    const Colour& ink = p.c("ink");
    switch (kind) {
    case Eyes::Open:
    case Eyes::LookUp:
    case Eyes::Wide: {
        double rx = kind == Eyes::Wide ? 17 : 15, ry = kind == Eyes::Wide ? 24 : 21;
        c.fillEllipse(x, y, rx, ry, ink);
        // Sits below the centre and slightly see-through, so the dark ink stays solid above and
        // shades the colour below.
        c.fillEllipse(x, y + 6, rx * 0.7, ry * 0.45, s.iris.withAlpha(0.8));
        // Looking up is shown by raising the upper highlight 4 units; the eye itself stays in
        // place.
        double hy = kind == Eyes::LookUp ? -12 : -8;
        c.fillEllipse(x + (left ? -5 : 5) * 0 + 5, y + hy, 5.5, 6.5, p.c("white"));
        c.fillEllipse(x - 5, y + 10, 2.5, 2.5, p.c("white"));
        if (kind == Eyes::Wide) {
            c.ellipse(x, y, rx + 6, ry + 6);
            strokeLine(cr, ink.withAlpha(0.0), 1);
        }
        break;
    }
    case Eyes::Happy:
        cairo_move_to(cr, x - 16, y + 6);
        // The arch peaks three quarters of the way to the control points: from y + 6 towards y -
        // 14 gives y - 9. Closed uses the same construction bent downwards, reaching y + 7.
        cairo_curve_to(cr, x - 10, y - 14, x + 10, y - 14, x + 16, y + 6);
        strokeLine(cr, ink, 6);
        break;
    case Eyes::Closed:
        cairo_move_to(cr, x - 16, y - 2);
        cairo_curve_to(cr, x - 8, y + 10, x + 8, y + 10, x + 16, y - 2);
        strokeLine(cr, ink, 6);
        break;
    case Eyes::Wink:
        if (left) {
            // Only the right eye winks. The recursive call passes Open, so it goes one level deep.
            eye(p, x, y, Eyes::Open, left, s);
        } else {
            cairo_move_to(cr, x - 14, y - 8);
            cairo_line_to(cr, x + 12, y);
            cairo_line_to(cr, x - 14, y + 8);
            strokeLine(cr, ink, 6);
        }
        break;
    case Eyes::Half:
        c.fillEllipse(x, y + 6, 15, 12, ink);
        // The lid is a skin-coloured box over the ellipse, hiding its part above y (the top 6
        // units). It must come after the ellipse and before the lid line, and its colour has to
        // match the face behind it.
        c.fillRound({x - 20, y - 22, 40, 22}, 0, s.skin);
        cairo_move_to(cr, x - 17, y);
        cairo_line_to(cr, x + 17, y);
        strokeLine(cr, ink, 5);
        c.fillEllipse(x + 5, y + 6, 3.5, 3.5, p.c("white"));
        break;
    case Eyes::Sad:
        c.fillEllipse(x, y + 6, 14, 17, ink);
        c.fillEllipse(x + 4, y, 4.5, 5, p.c("white"));
        // The lid line drops towards the outer side: for the left eye it runs from y - 2 outside
        // to y - 10 near the nose, and the right eye mirrors it.
        cairo_move_to(cr, x - 18, y - 8 + (left ? 6 : -2));
        cairo_line_to(cr, x + 18, y - 8 + (left ? -2 : 6));
        strokeLine(cr, ink, 4);
        break;
    case Eyes::Star:
        c.star(x, y, 20, 9);
        p.canvas.set(p.c("sun"));
        cairo_fill_preserve(cr);
        strokeLine(cr, ink, 4);
        break;
    }
}

// A brow is one curve whose ends move by kind. Negative values go up; lift shifts the whole
// stroke, while inner and outer move just one end. An angry left brow runs from y - 6 at its outer
// end to y + 10 at the nose.
void brow(PaintContext& p, double x, double y, Brows kind, bool left, const FeatureStyle& st) {
    cairo_t* cr = p.canvas.cr();
    // Mirrors the x offsets, so the same inner and outer values serve both brows.
    double s = left ? 1 : -1; // outer end direction
    double inner = 0, outer = 0, lift = 0;
    switch (kind) {
    case Brows::Normal:
        break;
    case Brows::Raised:
        lift = -10;
        break;
    case Brows::Angry:
        inner = 10, outer = -6;
        break;
    case Brows::Sad:
        inner = -10, outer = 6;
        break;
    case Brows::OneUp:
        // Only the right brow rises.
        lift = left ? 0 : -14;
        break;
    case Brows::Determined:
        inner = 8, outer = -4, lift = -2;
        break;
    }
    cairo_move_to(cr, x - 16 * s, y + outer + lift);
    cairo_curve_to(cr, x - 6 * s, y - 6 + lift, x + 6 * s, y - 6 + lift, x + 16 * s, y + inner + lift);
    strokeLine(cr, st.brow, 5);
}

void mouth(PaintContext& p, double x, double y, Mouth kind) {
    cairo_t* cr = p.canvas.cr();
    const Colour& ink = p.c("ink");
    Colour inside = p.c("pink").mix(p.c("ink"), 0.35);
    switch (kind) {
    case Mouth::Smile:
        cairo_move_to(cr, x - 22, y - 4);
        cairo_curve_to(cr, x - 10, y + 12, x + 10, y + 12, x + 22, y - 4);
        strokeLine(cr, ink, 5);
        break;
    case Mouth::Gentle:
        cairo_move_to(cr, x - 12, y - 2);
        cairo_curve_to(cr, x - 5, y + 6, x + 5, y + 6, x + 12, y - 2);
        strokeLine(cr, ink, 4);
        break;
    case Mouth::Grin:
    case Mouth::Laugh: {
        double w = kind == Mouth::Laugh ? 30 : 24, h = kind == Mouth::Laugh ? 34 : 24;
        cairo_move_to(cr, x - w, y - 6);
        // The curve's lowest point is y + 16.5 for Grin and y + 24 for Laugh. The tongue is sized
        // from the same w and h, so its lower edge ends just above that; change them together.
        cairo_curve_to(cr, x - w * 0.6, y + h, x + w * 0.6, y + h, x + w, y - 6);
        cairo_close_path(cr);
        fillStroke(p, inside, 4.5);
        p.canvas.fillEllipse(x, y + h * 0.48, w * 0.4, h * 0.18, p.c("pink"));
        break;
    }
    case Mouth::SmallO:
        p.canvas.ellipse(x, y + 4, 9, 11);
        fillStroke(p, inside, 4);
        break;
    case Mouth::Talk:
        cairo_move_to(cr, x - 16, y - 2);
        cairo_curve_to(cr, x - 10, y + 16, x + 10, y + 16, x + 16, y - 2);
        cairo_close_path(cr);
        fillStroke(p, inside, 4);
        break;
    case Mouth::Flat:
        cairo_move_to(cr, x - 14, y + 2);
        cairo_line_to(cr, x + 14, y + 2);
        strokeLine(cr, ink, 5);
        break;
    case Mouth::Wavy:
        cairo_move_to(cr, x - 24, y + 4);
        cairo_curve_to(cr, x - 16, y - 6, x - 8, y - 6, x, y + 4);
        // Leaves the midpoint in the direction the first curve arrived, so the wave has no kink.
        cairo_curve_to(cr, x + 8, y + 14, x + 16, y + 14, x + 24, y + 4);
        strokeLine(cr, ink, 5);
        break;
    case Mouth::Pout:
        cairo_move_to(cr, x - 12, y + 8);
        cairo_curve_to(cr, x - 8, y - 4, x + 8, y - 4, x + 12, y + 8);
        strokeLine(cr, ink, 5);
        break;
    case Mouth::Tongue:
        cairo_move_to(cr, x - 20, y - 2);
        cairo_curve_to(cr, x - 10, y + 8, x + 10, y + 8, x + 20, y - 2);
        strokeLine(cr, ink, 5);
        cairo_move_to(cr, x - 2, y + 4);
        // The path stays open: filling closes it by itself, but the stroke leaves the top edge
        // without an outline where the tongue meets the mouth line.
        cairo_curve_to(cr, x - 2, y + 24, x + 18, y + 24, x + 16, y + 3);
        fillStroke(p, p.c("pink"), 3.5);
        break;
    case Mouth::Frown:
        cairo_move_to(cr, x - 18, y + 10);
        cairo_curve_to(cr, x - 8, y - 4, x + 8, y - 4, x + 18, y + 10);
        strokeLine(cr, ink, 5);
        break;
    }
}

void faceFeatures(PaintContext& p, double cx, double cy, const Expression& e, const FeatureStyle& s) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    const Colour& ink = p.c("ink");
    if (s.cheeks) {
        // Blush strengthens the cheeks and adds three slanted strokes on each. All of it depends
        // on s.cheeks, so a style without cheeks shows no blush.
        double cheek = (e.extras & Blush) ? 0.85 : 0.45;
        c.fillEllipse(cx - 70, cy + 48, 20, 11, p.c("cheek").withAlpha(cheek));
        c.fillEllipse(cx + 70, cy + 48, 20, 11, p.c("cheek").withAlpha(cheek));
        if (e.extras & Blush) {
            for (int side = -1; side <= 1; side += 2) {
                for (int k = 0; k < 3; ++k) {
                    double x = cx + side * 70 - 10 + k * 9;
                    cairo_move_to(cr, x + 3, cy + 40);
                    cairo_line_to(cr, x - 3, cy + 55);
                    strokeLine(cr, p.c("pink").mix(ink, 0.2), 2.5);
                }
            }
        }
    }
    for (int side = -1; side <= 1; side += 2) {
        double x = cx + side * s.eyeGap, y = cy + 14;
        if (s.eyeScale != 1) {
            cairo_save(cr);
            // Moving the origin to the eye first makes it grow about its own centre; scaling alone
            // would also shift its position.
            cairo_translate(cr, x, y);
            cairo_scale(cr, s.eyeScale, s.eyeScale);
            eye(p, 0, 0, e.eyes, side < 0, s);
            cairo_restore(cr);
        } else {
            eye(p, x, y, e.eyes, side < 0, s);
        }
    }
    // Brows follow the eye gap but not the eye scale, so much larger eyes would reach into them.
    brow(p, cx - s.eyeGap - 2, cy - 26, e.brows, true, s);
    brow(p, cx + s.eyeGap + 2, cy - 26, e.brows, false, s);
    if (s.mouth) {
        mouth(p, cx, cy + 62, e.mouth);
    }
}

// Each flag is tested on its own, so marks can be combined. Question and Exclaim share one box,
// though, and would overlap. Blush belongs to faceFeatures.
void faceExtras(PaintContext& p, double cx, double cy, const Expression& e) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    const Colour& ink = p.c("ink");
    if (e.extras & Sparkles) {
        sparkle(p, cx - 120, cy - 95, 18);
        sparkle(p, cx + 135, cy + 20, 13);
    }
    if (e.extras & Sweat) {
        drop(p, cx + 120, cy - 30, 10, p.c("sky"));
    }
    if (e.extras & ManySweat) {
        drop(p, cx + 120, cy - 30, 10, p.c("sky"));
        drop(p, cx - 125, cy - 10, 8, p.c("sky"));
        drop(p, cx + 138, cy + 20, 7, p.c("sky"));
    }
    if (e.extras & Tears) {
        // The tip is 16 above the centre, at cy + 36, just under an unscaled open eye, which ends
        // at cy + 35. The offset of 42 equals the default eyeGap and does not follow a style with
        // another gap.
        drop(p, cx - 42, cy + 52, 8, p.c("sky"));
        drop(p, cx + 42, cy + 52, 8, p.c("sky"));
    }
    if (e.extras & Question) {
        whiteText(p, {cx + 95, cy - 140, 60, 70}, "？", 60, 8);
    }
    if (e.extras & Exclaim) {
        whiteText(p, {cx + 95, cy - 140, 60, 70}, "！", 60, 8);
    }
    if (e.extras & Zzz) {
        whiteText(p, {cx + 90, cy - 130, 70, 50}, "z z", 34, 6);
    }
    if (e.extras & Anger) {
        double x = cx + 110, y = cy - 95;
        for (int k = 0; k < 4; ++k) {
            // Four spokes on the diagonals (45, 135, 225 and 315 degrees), from radius 6 to 18,
            // gathered in one path and stroked once.
            double a = k * M_PI / 2 + M_PI / 4;
            cairo_move_to(cr, x + 6 * std::cos(a), y + 6 * std::sin(a));
            cairo_line_to(cr, x + 18 * std::cos(a), y + 18 * std::sin(a));
        }
        strokeLine(cr, p.c("pink").mix(ink, 0.25), 6);
    }
    if (e.extras & Thought) {
        c.fillEllipse(cx + 112, cy - 80, 7, 7, p.c("white"));
        c.fillEllipse(cx + 130, cy - 104, 10, 10, p.c("white"));
        c.fillEllipse(cx + 150, cy - 134, 14, 14, p.c("white"));
        // Outlines the three bubbles filled above; the positions and radii are repeated here and
        // must stay in step.
        for (auto [x, y, r] : {std::tuple{112., -80., 7.}, {130., -104., 10.}, {150., -134., 14.}}) {
            c.ellipse(cx + x, cy + y, r, r);
            strokeLine(cr, ink, 3);
        }
    }
}

} // namespace VzArt
