/*
 * Paints the portraits of the cast, plus one hooded figure, on a design square of 360 by 360 units
 * that is clipped and scaled to the place the caller gives. castMember turns a name into a number,
 * and drawCastFace uses that number to choose an expression and a painter. The painters work from
 * back to front, since later shapes hide earlier ones: things behind the body, torso, face,
 * features, and the extras last. Moving a step changes what covers what.
 */
#include "Cast.h"

#include "FaceParts.h"
#include "Style.h"

#include <cmath>

namespace VzArt {

namespace {

// The row index is the face number that expressionOf looks up, so the order of the rows matters.
// The last column is a set of flags joined with |.
const Expression FACES[CAST_FACES] = {
    {Eyes::Open, Mouth::Smile, Brows::Normal, None},            // 0 smile
    {Eyes::Happy, Mouth::Laugh, Brows::Raised, Sparkles},       // 1 happy
    {Eyes::Open, Mouth::Talk, Brows::Normal, None},             // 2 talking
    {Eyes::Wide, Mouth::SmallO, Brows::Raised, Exclaim},        // 3 surprised
    {Eyes::LookUp, Mouth::Flat, Brows::OneUp, Thought},         // 4 thinking
    {Eyes::Sad, Mouth::Wavy, Brows::Sad, Sweat},                // 5 sad
    {Eyes::Open, Mouth::Pout, Brows::Angry, Anger},             // 6 cross
    {Eyes::Happy, Mouth::Gentle, Brows::Sad, Blush | Sparkles}, // 7 shy, moved
};

// Each partner's resting face says who they are: the keeper smiles with her eyes, the painter looks half
// asleep, the boy of the tower looks away from the world.
Expression expressionOf(int member, int face) {
    // The double remainder brings a negative or too large number into the table: with eight faces,
    // 9 becomes 1 and -1 becomes 7.
    Expression e = FACES[((face % CAST_FACES) + CAST_FACES) % CAST_FACES];
    if (face == 0) {
        if (member == 1) {
            e.eyes = Eyes::Closed;
            e.mouth = Mouth::Gentle;
        } else if (member == 5) {
            e.eyes = Eyes::Half;
        } else if (member == 7) {
            e.eyes = Eyes::Half;
            e.mouth = Mouth::Flat;
        }
    }
    // Talking would otherwise open the painter's eyes, so the half-closed look of her resting face
    // is repeated here.
    if (face == 2 && member == 5) {
        e.eyes = Eyes::Half;
    }
    if (face == 7 && member == 7) {
        // This replaces the flags instead of adding to them, so the Sparkles of row 7 are dropped
        // for him.
        e.extras = Blush | Tears; // the boy of the tower is moved to tears
    }
    return e;
}

void path(PaintContext& p, const Colour& fill, double width = 6) {
    fillStroke(p, fill, width);
}

// The oval hangs 10 units below the given centre and spans cy - 94 to cy + 114. With the cy of 160
// that drawCastFace passes, the chin is at 274, just above a torso that starts at 282.
void faceOval(PaintContext& p, double cx, double cy, const Colour& skin) {
    p.canvas.ellipse(cx, cy + 10, 112, 104);
    path(p, skin);
}

// The body is taller than the space left for it. From a top of 282 it runs to 422, and its lower
// corners begin to round at 362, so the clip at 360 cuts it off as a bust with straight sides.
void torso(PaintContext& p, double cx, double top, const Colour& cloth) {
    p.canvas.roundRect({cx - 105, top, 210, 140}, 60);
    path(p, cloth);
}

// Draws a leaf centred on (x, y), turned clockwise by turn radians. A curve of this kind reaches
// three quarters of the way to its control points, so each side bulges by len / 4 and a leaf of
// length 44 is 22 wide.
void leafShape(PaintContext& p, double x, double y, double len, double turn, const Colour& fill) {
    cairo_t* cr = p.canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len / 4, -len / 3, len / 4, -len / 3, len / 2, 0);
    cairo_curve_to(cr, len / 4, len / 3, -len / 4, len / 3, -len / 2, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    path(p, fill, 3);
    // The turned axes are set up again for the vein, because they were dropped before the leaf was
    // painted. The vein stays inside the tips: for length 44 it runs from -19 to 16.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -len / 2 + 3, 0);
    cairo_line_to(cr, len / 2 - 6, 0);
    cairo_restore(cr);
    strokeLine(cr, p.c("ink").withAlpha(0.6), 2);
}

// The highlight is translucent, so it has to be drawn after the hair it lies on.
void hairShine(PaintContext& p, double cx, double cy) {
    cairo_t* cr = p.canvas.cr();
    cairo_move_to(cr, cx - 70, cy - 78);
    cairo_curve_to(cr, cx - 40, cy - 96, cx + 10, cy - 100, cx + 40, cy - 92);
    strokeLine(cr, p.c("white").withAlpha(0.45), 8);
}

// A fringe of rounded locks across the forehead, from the left temple to the right one.
void fringe(PaintContext& p, double cx, double cy, const Colour& hair, double depth) {
    cairo_t* cr = p.canvas.cr();
    cairo_move_to(cr, cx - 126, cy + 10);
    // The outer edge climbs from the left temple and comes down at the right one. It peaks at cy -
    // 89, not at the cy - 122 of its control points.
    cairo_curve_to(cr, cx - 140, cy - 122, cx + 140, cy - 122, cx + 126, cy + 10);
    // Five stops bound four locks, taken from right to left because the outer edge ended on the
    // right. The last lock ends at cy - 34 + 44 = cy + 10, exactly the starting point, so the
    // shape closes without an extra line.
    const double xs[] = {126, 66, 8, -52, -126};
    for (int i = 0; i < 4; ++i) {
        double x0 = cx + xs[i], x1 = cx + xs[i + 1];
        // depth moves only the control points, so a larger value makes the locks hang fuller while
        // their ends stay put. Odd locks hang 6 lower to break up the row.
        double dip = cy - 64 + depth + (i % 2 ? 6 : 0);
        cairo_curve_to(cr, x0 - 12, dip + 10, x1 + 16, dip + 4, x1, cy - 34 + (i == 3 ? 44 : 0));
    }
    cairo_close_path(cr);
    path(p, hair);
}

void glasses(PaintContext& p, double cx, double cy) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    // side takes the values -1 and 1, so one set of offsets draws both mirrored halves; the
    // painters below use the same loop. A lens spans 13 to 75 units from the middle, which is why
    // the arms start at 75 and the bridge joins -13 to 13.
    for (int side = -1; side <= 1; side += 2) {
        c.fillEllipse(cx + side * 44, cy + 16, 31, 29, p.c("white").withAlpha(0.22));
        // fillEllipse has used up its path, so the rim needs the ellipse built again.
        c.ellipse(cx + side * 44, cy + 16, 31, 29);
        strokeLine(cr, p.c("wood"), 4.5);
        cairo_move_to(cr, cx + side * 75, cy + 12);
        cairo_line_to(cr, cx + side * 104, cy + 4);
        strokeLine(cr, p.c("wood"), 4);
    }
    cairo_move_to(cr, cx - 13, cy + 12);
    cairo_curve_to(cr, cx - 6, cy + 4, cx + 6, cy + 4, cx + 13, cy + 12);
    strokeLine(cr, p.c("wood"), 4);
}

// Sobe: the keeper of the word tree, grey bun, round glasses, a long green shawl with a leaf brooch.
void sobe(PaintContext& p, double cx, double cy, const Expression& e) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    double top = 282;
    torso(p, cx, top, p.c("cream"));
    // the shawl falls from both shoulders and crosses at the brooch
    for (int side = -1; side <= 1; side += 2) {
        // The inner edge swings past the middle, to cx - side * 4, so the two halves overlap. The
        // right half is painted second and lies on top, and the brooch then covers the crossing.
        cairo_move_to(cr, cx + side * 108, top + 140);
        cairo_curve_to(cr, cx + side * 112, top + 40, cx + side * 80, top - 4, cx + side * 30, top + 4);
        cairo_curve_to(cr, cx + side * 10, top + 30, cx - side * 6, top + 50, cx - side * 4, top + 70);
        cairo_curve_to(cr, cx + side * 30, top + 90, cx + side * 40, top + 120, cx + side * 40, top + 140);
        cairo_close_path(cr);
        path(p, p.c("moss"));
    }
    leafShape(p, cx, top + 62, 44, -0.4, p.c("sun"));
    // bun on top, then the hair combed back from a middle parting
    c.ellipse(cx, cy - 118, 46, 38);
    // The bun reaches down to cy - 80 but the back hair, painted next, starts at cy - 116, so the
    // lower part of the bun is hidden and it seems to sit behind the head.
    path(p, p.c("grey"));
    leafShape(p, cx + 40, cy - 136, 40, -0.7, p.c("mint-deep"));
    c.roundRect({cx - 126, cy - 116, 252, 170}, 100);
    path(p, p.c("grey"));
    faceOval(p, cx, cy, p.c("skin"));
    cairo_move_to(cr, cx - 122, cy + 8);
    // The front hair goes over the face. One curve runs across the top, and two come back along
    // the hairline and meet at (cx, cy - 60), the parting, which leaves the face below uncovered.
    cairo_curve_to(cr, cx - 134, cy - 122, cx + 134, cy - 122, cx + 122, cy + 8);
    cairo_curve_to(cr, cx + 108, cy - 44, cx + 50, cy - 66, cx, cy - 60);
    cairo_curve_to(cr, cx - 50, cy - 66, cx - 108, cy - 44, cx - 122, cy + 8);
    cairo_close_path(cr);
    path(p, p.c("grey"));
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 20, cy - 62);
        cairo_curve_to(cr, cx + side * 60, cy - 80, cx + side * 96, cy - 60, cx + side * 112, cy - 20);
        strokeLine(cr, p.c("grey-dark").withAlpha(0.6), 3);
    }
    hairShine(p, cx, cy);
    // The third colour is the one the face oval was filled with. The other painters keep the same
    // pairing, so change both together.
    FeatureStyle s{p.c("ink-soft"), p.c("grey-dark"), p.c("skin")};
    s.eyeScale = 0.85;
    faceFeatures(p, cx, cy, e, s);
    // laugh lines at the corners of the eyes
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 84, cy + 8);
        cairo_line_to(cr, cx + side * 94, cy + 4);
        cairo_move_to(cr, cx + side * 84, cy + 18);
        cairo_line_to(cr, cx + side * 95, cy + 20);
        strokeLine(cr, p.c("ink").withAlpha(0.45), 2.5);
    }
    // The tinted lenses must come after the eyes to lie over them.
    glasses(p, cx, cy);
    faceExtras(p, cx, cy, e);
}

// Karuno: the stargazer, navy cap with a star badge, short dark hair, a small telescope on his back.
void karuno(PaintContext& p, double cx, double cy, const Expression& e) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    double top = 282;
    // the telescope slung over his back shows above the right shoulder, its lens to the sky
    cairo_save(cr);
    cairo_translate(cr, cx + 120, cy + 150);
    // The telescope is built along its own x axis, which this turn of about 63 degrees points up
    // and to the right. The lens centre at 134 lands near (361, 191), on the edge of the square,
    // so the clip cuts through it. The torso comes later and covers part of the lower end.
    cairo_rotate(cr, -1.1);
    c.roundRect({-60, -13, 70, 26}, 6);
    path(p, p.c("sun").mix(p.c("orange"), 0.4), 5);
    c.roundRect({4, -21, 120, 42}, 8);
    path(p, p.c("navy").mix(p.c("sky-deep"), 0.25), 5);
    c.roundRect({40, -21, 12, 42}, 2);
    path(p, p.c("sun"), 3);
    c.roundRect({112, -25, 22, 50}, 6);
    path(p, p.c("sun").mix(p.c("orange"), 0.4), 5);
    c.ellipse(134, 0, 7, 21);
    path(p, p.c("sky"), 4);
    cairo_restore(cr);
    torso(p, cx, top, p.c("navy").mix(p.c("sky-deep"), 0.45));
    cairo_move_to(cr, cx - 46, top + 4);
    cairo_line_to(cr, cx, top + 46);
    cairo_line_to(cr, cx + 46, top + 4);
    cairo_close_path(cr);
    path(p, p.c("white"), 4);
    for (int k = 0; k < 2; ++k) {
        c.star(cx, top + 70 + k * 34, 9, 4);
        path(p, p.c("sun"), 2.5);
    }
    c.roundRect({cx - 124, cy - 110, 248, 150}, 90);
    path(p, p.c("night"));
    faceOval(p, cx, cy, p.c("skin"));
    // short tufts under the cap
    cairo_move_to(cr, cx - 122, cy + 4);
    cairo_curve_to(cr, cx - 128, cy - 60, cx + 128, cy - 60, cx + 122, cy + 4);
    cairo_curve_to(cr, cx + 112, cy - 16, cx + 100, cy - 34, cx + 84, cy - 36);
    // These points run from right to left and alternate between gaps, with the smaller y, and
    // hanging tips: -50 is a gap and -32 a tip. The cap's peak covers cy - 64 to cy - 40 at the
    // middle and hides the ragged upper edge there.
    const double tufts[][2] = {{60, -50},  {40, -32},  {14, -50}, {-10, -30},
                               {-36, -50}, {-62, -32}, {-86, -46}};
    for (auto [x, y] : tufts) {
        cairo_line_to(cr, cx + x, cy + y);
    }
    cairo_curve_to(cr, cx - 100, cy - 30, cx - 114, cy - 14, cx - 122, cy + 4);
    cairo_close_path(cr);
    path(p, p.c("night"));
    // the cap: crown, band, peak
    cairo_move_to(cr, cx - 126, cy - 54);
    cairo_curve_to(cr, cx - 126, cy - 180, cx + 126, cy - 180, cx + 126, cy - 54);
    cairo_close_path(cr);
    path(p, p.c("navy"));
    cairo_move_to(cr, cx - 80, cy - 136);
    cairo_curve_to(cr, cx - 40, cy - 150, cx + 10, cy - 152, cx + 40, cy - 146);
    strokeLine(cr, p.c("white").withAlpha(0.35), 8);
    c.roundRect({cx - 128, cy - 70, 256, 20}, 10);
    path(p, p.c("navy").mix(p.c("ink"), 0.4), 5);
    // The peak follows the band because it overlaps the band's lower edge.
    c.ellipse(cx, cy - 52, 118, 12);
    path(p, p.c("navy").mix(p.c("ink"), 0.2), 5);
    c.star(cx, cy - 110, 24, 10);
    path(p, p.c("sun"), 4);
    FeatureStyle s{p.c("sky-deep"), p.c("night"), p.c("skin")};
    faceFeatures(p, cx, cy, e, s);
    faceExtras(p, cx, cy, e);
}

// Yuchika: the skater, chestnut hair in a high ponytail, red scarf, pale-blue jacket.
void yuchika(PaintContext& p, double cx, double cy, const Expression& e) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    double top = 282;
    // the ponytail swings out to the right from the crown
    cairo_move_to(cr, cx + 30, cy - 112);
    cairo_curve_to(cr, cx + 90, cy - 166, cx + 160, cy - 150, cx + 168, cy - 86);
    cairo_curve_to(cr, cx + 176, cy - 30, cx + 160, cy + 20, cx + 150, cy + 40);
    cairo_curve_to(cr, cx + 150, cy - 10, cx + 136, cy - 70, cx + 60, cy - 88);
    // Both ends of the ponytail lie inside the back hair, which is painted later and hides the
    // root. Only the part that swings out stays visible.
    cairo_close_path(cr);
    path(p, p.c("chestnut"));
    torso(p, cx, top, p.c("sky"));
    cairo_move_to(cr, cx, top + 40);
    cairo_line_to(cr, cx, top + 140);
    strokeLine(cr, p.c("sky-deep"), 5);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 40, top + 60);
        cairo_line_to(cr, cx + side * 70, top + 80);
        strokeLine(cr, p.c("sky-deep"), 4);
    }
    c.roundRect({cx - 124, cy - 118, 248, 160}, 96);
    path(p, p.c("chestnut"));
    faceOval(p, cx, cy, p.c("skin"));
    fringe(p, cx, cy, p.c("chestnut"), 0);
    hairShine(p, cx, cy);
    // The hair tie marks the place where the ponytail leaves the head, so it has to follow the
    // hair and fringe that would cover it.
    c.ellipse(cx + 40, cy - 110, 18, 14);
    path(p, p.c("red"), 4);
    // the scarf round the neck, one end blowing to the left
    c.roundRect({cx - 92, top - 10, 184, 38}, 18);
    path(p, p.c("red"), 5);
    cairo_move_to(cr, cx - 60, top + 18);
    // The loose end starts at top + 18, inside the wrap that ends at top + 28, so no gap shows
    // between the two pieces.
    cairo_curve_to(cr, cx - 80, top + 50, cx - 100, top + 60, cx - 130, top + 60);
    cairo_line_to(cr, cx - 120, top + 88);
    cairo_curve_to(cr, cx - 80, top + 86, cx - 50, top + 60, cx - 34, top + 24);
    cairo_close_path(cr);
    path(p, p.c("red"), 5);
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, cx - 80 + k * 56, top - 6);
        cairo_line_to(cr, cx - 70 + k * 56, top + 24);
        strokeLine(cr, p.c("white").withAlpha(0.7), 4);
    }
    FeatureStyle s{p.c("chestnut"), p.c("chestnut-dark"), p.c("skin")};
    faceFeatures(p, cx, cy, e, s);
    faceExtras(p, cx, cy, e);
}

// Tamikaze: the windmill keeper, straw hat, big white moustache, a pinwheel in his dungarees' pocket.
void tamikaze(PaintContext& p, double cx, double cy, const Expression& e) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    double top = 282;
    torso(p, cx, top, p.c("white").mix(p.c("peach"), 0.3));
    c.roundRect({cx - 70, top + 50, 140, 100}, 16);
    path(p, p.c("sky-deep"), 5);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 56, top + 54);
        cairo_line_to(cr, cx + side * 80, top + 6);
        // A strap is one line stroked twice: 22 wide in ink, then 13 wide in cloth colour, which
        // leaves a 4.5 border on each side. Painting it after the bib lets it lie over the bib's
        // top edge.
        strokeLine(cr, p.c("ink"), 22);
        cairo_move_to(cr, cx + side * 56, top + 54);
        cairo_line_to(cr, cx + side * 80, top + 6);
        strokeLine(cr, p.c("sky-deep"), 13);
    }
    // the pinwheel
    cairo_move_to(cr, cx + 44, top + 130);
    cairo_line_to(cr, cx + 44, top + 66);
    strokeLine(cr, p.c("wood"), 4);
    const char* blades[] = {"pink", "sun", "mint-deep", "sky-deep"};
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx + 44, top + 60);
        // The blades are a quarter turn apart, and the extra 0.3 radians keeps the wheel from
        // standing square. The matrix is needed only while the triangle is built around the hub.
        cairo_rotate(cr, k * M_PI / 2 + 0.3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 24, -6);
        cairo_line_to(cr, 8, -20);
        cairo_close_path(cr);
        cairo_restore(cr);
        path(p, p.c(blades[k]), 2.5);
    }
    // white tufts at the sides of a bald head
    for (int side = -1; side <= 1; side += 2) {
        // Each tuft reaches 138 units from the middle and the face about 112, so once the face is
        // painted only the outer 26 or so still show.
        c.ellipse(cx + side * 108, cy + 4, 30, 44);
        path(p, p.c("white"), 5);
    }
    faceOval(p, cx, cy, p.c("peach").mix(p.c("skin"), 0.4));
    FeatureStyle s{p.c("ink-soft"), p.c("grey-dark"), p.c("peach").mix(p.c("skin"), 0.4)};
    s.eyeScale = 0.7;
    faceFeatures(p, cx, cy + 4, e, s);
    // bushy white brows over the drawn ones: three puffs each, outlined as one
    for (int side = -1; side <= 1; side += 2) {
        double lift = e.brows == Brows::Raised ? -10 : 0;
        // y grows downwards, so a lift of -10 raises the brow. The factor 1 - k goes 1, 0, -1 from
        // the inner puff to the outer: Angry puts the inner puff 8 lower and the outer 8 higher,
        // and Sad slopes the other way.
        double tilt = e.brows == Brows::Angry ? 8 : e.brows == Brows::Sad ? -8 : 0;
        // The first pass strokes the three puffs and the second fills them in white, covering the
        // ink where they overlap. Filling and stroking each puff in turn would leave outlines
        // across the inside of the brow.
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < 3; ++k) {
                double x = cx + side * (26 + k * 20), y = cy - 22 + lift + tilt * (1 - k);
                c.ellipse(x, y, 13 - k, 11 - k);
                if (pass == 0) {
                    strokeLine(cr, p.c("ink"), 8);
                } else {
                    c.set(p.c("white"));
                    cairo_fill(cr);
                }
            }
        }
    }
    c.ellipse(cx, cy + 38, 17, 14);
    path(p, p.c("cheek").mix(p.c("peach"), 0.5), 4);
    // the moustache: two big swoops under the nose
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy + 46);
        // A swoop starts and ends at (cx, cy + 46), so the two halves meet there without a gap.
        // They overlap the lower part of the nose, which reaches cy + 52.
        cairo_curve_to(cr, cx + side * 20, cy + 34, cx + side * 70, cy + 36, cx + side * 92, cy + 58);
        cairo_curve_to(cr, cx + side * 70, cy + 62, cx + side * 50, cy + 76, cx + side * 14, cy + 62);
        cairo_curve_to(cr, cx + side * 6, cy + 60, cx, cy + 56, cx, cy + 46);
        cairo_close_path(cr);
        path(p, p.c("white"), 5);
    }
    // the straw hat, brim over the forehead
    c.roundRect({cx - 92, cy - 162, 184, 96}, 40);
    path(p, p.c("straw"));
    c.fillRound({cx - 92, cy - 100, 184, 22}, 2, p.c("red"));
    cairo_rectangle(cr, cx - 92, cy - 100, 184, 22);
    strokeLine(cr, p.c("ink"), 3);
    // The brim hides the lower edge of the crown. With cx at 180 it runs from 4 to 356, almost the
    // full width of the square, so there is little room to widen it.
    c.ellipse(cx, cy - 70, 176, 30);
    path(p, p.c("straw"));
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, cx + k * 40, cy - 58);
        cairo_line_to(cr, cx + k * 44, cy - 44);
        strokeLine(cr, p.c("wood").withAlpha(0.5), 2.5);
    }
    faceExtras(p, cx, cy, e);
}

// Horone: the painter of the big letters, apricot hair, a pink beret, a paint-spotted apron and a brush.
void horone(PaintContext& p, double cx, double cy, const Expression& e) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    double top = 282;
    // This long block of hair is painted before the torso so that it falls behind the shoulders.
    c.roundRect({cx - 140, cy - 118, 280, 270}, 110);
    path(p, p.c("apricot"));
    torso(p, cx, top, p.c("lilac"));
    c.roundRect({cx - 62, top + 30, 124, 120}, 14);
    path(p, p.c("white"), 5);
    const char* spots[] = {"pink", "sky-deep", "sun", "mint-deep", "orange"};
    for (int k = 0; k < 5; ++k) {
        // The remainders scatter the spots in a fixed pattern, the same on each drawing. For k =
        // 3, 111 % 90 = 21 and 69 % 60 = 9 put the centre at (cx - 19, top + 61). The ranges keep
        // the spots inside the apron.
        c.fillEllipse(cx - 40 + (k * 37) % 90, top + 52 + (k * 23) % 60, 7 + k % 3 * 2, 6 + k % 2 * 3,
                      p.c(spots[k]));
    }
    faceOval(p, cx, cy, p.c("skin"));
    // soft waves falling beside the cheeks
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 92, cy - 40);
        cairo_curve_to(cr, cx + side * 96, cy + 40, cx + side * 84, cy + 90, cx + side * 110, cy + 130);
        cairo_curve_to(cr, cx + side * 140, cy + 100, cx + side * 150, cy + 20, cx + side * 134, cy - 50);
        cairo_close_path(cr);
        path(p, p.c("apricot"));
    }
    fringe(p, cx, cy, p.c("apricot"), 8);
    hairShine(p, cx, cy);
    // the big brush leaning on her shoulder, in front of her hair
    cairo_move_to(cr, cx - 150, 372);
    // The lower end is at a fixed y of 372, past the edge of the square, so the handle runs out of
    // the picture. As with the other straps and sticks of this kind, a wide ink line under a
    // narrower one makes the border.
    cairo_line_to(cr, cx - 128, cy + 40);
    strokeLine(cr, p.c("ink"), 16);
    cairo_move_to(cr, cx - 150, 372);
    cairo_line_to(cr, cx - 128, cy + 40);
    strokeLine(cr, p.c("wood"), 9);
    cairo_save(cr);
    cairo_translate(cr, cx - 126, cy + 30);
    cairo_rotate(cr, 0.1);
    c.roundRect({-14, -20, 28, 22}, 4);
    path(p, p.c("grey"), 4);
    cairo_move_to(cr, -14, -20);
    cairo_curve_to(cr, -18, -56, 0, -70, 4, -78);
    cairo_curve_to(cr, 10, -64, 20, -48, 14, -20);
    cairo_close_path(cr);
    path(p, p.c("pink"), 4);
    cairo_restore(cr);
    // the beret, tilted to her right, with its little stalk
    cairo_save(cr);
    cairo_translate(cr, cx - 20, cy - 104);
    // About 10 degrees anticlockwise, which puts the left end of the beret some 20 units below its
    // middle. The stalk and the shine are drawn before the restore so that they tilt with it.
    cairo_rotate(cr, -0.18);
    c.ellipse(0, 0, 112, 40);
    path(p, p.c("pink"));
    cairo_move_to(cr, 0, -40);
    cairo_line_to(cr, 4, -56);
    strokeLine(cr, p.c("ink"), 6);
    cairo_move_to(cr, -70, -12);
    cairo_curve_to(cr, -40, -28, 10, -30, 40, -24);
    strokeLine(cr, p.c("white").withAlpha(0.45), 7);
    cairo_restore(cr);
    FeatureStyle s{p.c("apricot"), p.c("chestnut"), p.c("skin")};
    faceFeatures(p, cx, cy, e, s);
    faceExtras(p, cx, cy, e);
}

// Stands in for the mouth of a bird. The lower half is painted first and the upper half overlaps
// it, so the hinge line at y stays covered.
void beak(PaintContext& p, double cx, double y, Mouth m) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    bool open = m == Mouth::Talk || m == Mouth::Laugh || m == Mouth::SmallO || m == Mouth::Grin;
    // Used only when the beak is open. The curve reaches three quarters of gape + 10, so Laugh
    // opens 24 units below y, while Talk and Grin open 16.5.
    double gape = m == Mouth::Laugh ? 22 : m == Mouth::SmallO ? 16 : 12;
    if (open) {
        cairo_move_to(cr, cx - 24, y);
        cairo_curve_to(cr, cx - 16, y + gape + 10, cx + 16, y + gape + 10, cx + 24, y);
        cairo_close_path(cr);
        path(p, p.c("pink").mix(p.c("ink"), 0.35), 4);
    }
    cairo_move_to(cr, cx - 28, y);
    cairo_curve_to(cr, cx - 20, y - 24, cx + 20, y - 24, cx + 28, y);
    // droop lowers the bottom edge for the unhappy mouths. None of them counts as open, so droop
    // and the 6 taken off for an open beak never act together.
    double droop = m == Mouth::Wavy || m == Mouth::Frown ? 8 : m == Mouth::Pout ? 4 : 0;
    cairo_curve_to(cr, cx + 16, y + 10 + droop - (open ? 6 : 0), cx - 16, y + 10 + droop - (open ? 6 : 0),
                   cx - 28, y);
    cairo_close_path(cr);
    path(p, p.c("orange"), 4);
}

// Penji: the penguin postman, a round dark head with a white face, a post cap and a mail bag.
void penji(PaintContext& p, double cx, double cy, const Expression& e) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    double top = 270;
    for (int side = -1; side <= 1; side += 2) {
        c.ellipse(cx + side * 112, top + 70, 28, 62);
        path(p, p.c("night"));
    }
    c.roundRect({cx - 110, top - 10, 220, 160}, 80);
    path(p, p.c("night"));
    c.ellipse(cx, top + 90, 74, 70);
    path(p, p.c("white"), 4);
    // the bag's strap across the chest, the bag at his side
    cairo_move_to(cr, cx - 90, top + 10);
    cairo_line_to(cr, cx + 80, top + 110);
    strokeLine(cr, p.c("ink"), 20);
    cairo_move_to(cr, cx - 90, top + 10);
    cairo_line_to(cr, cx + 80, top + 110);
    strokeLine(cr, p.c("wood"), 12);
    c.roundRect({cx + 50, top + 70, 90, 70}, 12);
    path(p, p.c("wood"), 5);
    // The letter goes between the bag and its flap. It starts 6 units above the bag, and the flap,
    // painted afterwards, covers most of the rest, so just the top edge peeks out.
    c.roundRect({cx + 58, top + 64, 56, 34}, 3);
    path(p, p.c("white"), 3);
    cairo_move_to(cr, cx + 58, top + 64);
    cairo_line_to(cr, cx + 86, top + 84);
    cairo_line_to(cr, cx + 114, top + 64);
    strokeLine(cr, p.c("ink"), 2.5);
    c.roundRect({cx + 50, top + 70, 90, 30}, 10);
    path(p, p.c("wood").mix(p.c("ink"), 0.2), 5);
    // head and the white face
    c.ellipse(cx, cy + 16, 124, 116);
    path(p, p.c("night"));
    cairo_move_to(cr, cx, cy - 30);
    // The white face starts and ends at a notch at (cx, cy - 30). The two sides rise from there
    // before curving down, which leaves a dark point on the forehead.
    cairo_curve_to(cr, cx - 30, cy - 70, cx - 104, cy - 54, cx - 100, cy + 20);
    cairo_curve_to(cr, cx - 96, cy + 80, cx - 40, cy + 112, cx, cy + 112);
    cairo_curve_to(cr, cx + 40, cy + 112, cx + 96, cy + 80, cx + 100, cy + 20);
    cairo_curve_to(cr, cx + 104, cy - 54, cx + 30, cy - 70, cx, cy - 30);
    cairo_close_path(cr);
    path(p, p.c("white"), 4);
    FeatureStyle s{p.c("sky-deep"), p.c("ink"), p.c("white")};
    // faceFeatures is told to leave the mouth out because beak() draws it from the same expression
    // just after.
    s.mouth = false;
    s.eyeGap = 46;
    faceFeatures(p, cx, cy, e, s);
    beak(p, cx, cy + 64, e.mouth);
    // post cap: crown, red band, emblem, peak
    c.roundRect({cx - 88, cy - 140, 176, 78}, 26);
    path(p, p.c("navy"));
    c.fillRound({cx - 88, cy - 90, 176, 18}, 2, p.c("red"));
    cairo_rectangle(cr, cx - 88, cy - 90, 176, 18);
    strokeLine(cr, p.c("ink"), 3);
    c.roundRect({cx - 18, cy - 132, 36, 26}, 4);
    path(p, p.c("sun"), 3);
    cairo_move_to(cr, cx - 18, cy - 132);
    cairo_line_to(cr, cx, cy - 118);
    cairo_line_to(cr, cx + 18, cy - 132);
    strokeLine(cr, p.c("ink"), 2.5);
    c.ellipse(cx, cy - 70, 98, 14);
    path(p, p.c("navy").mix(p.c("ink"), 0.4), 4);
    faceExtras(p, cx, cy, e);
}

// Rokube: the boy of the tower, messy grey hair, a grey cloak with the hood down, a leaf clasp.
void rokube(PaintContext& p, double cx, double cy, const Expression& e) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    double top = 282;
    c.ellipse(cx, top + 14, 150, 52);
    path(p, p.c("grey").mix(p.c("grey-dark"), 0.5));
    torso(p, cx, top + 8, p.c("grey"));
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 6, top + 30);
        cairo_curve_to(cr, cx + side * 20, top + 80, cx + side * 30, top + 110, cx + side * 26, top + 150);
        strokeLine(cr, p.c("grey-dark"), 4);
    }
    leafShape(p, cx, top + 34, 40, 0.5, p.c("mint-deep"));
    // messy hair: spikes all round, sticking out past the cheeks
    cairo_move_to(cr, cx - 130, cy + 40);
    // The spikes run from the left cheek over the top to the right cheek. The closing line crosses
    // at cy + 40, where the face painted next hides all but its ends.
    const double spikes[][2] = {{-150, -10}, {-128, -40}, {-150, -90}, {-100, -100}, {-96, -150},
                                {-40, -130}, {0, -170},   {30, -132},  {90, -154},   {100, -106},
                                {152, -100}, {130, -50},  {156, -6},   {128, 40}};
    for (auto [x, y] : spikes) {
        cairo_line_to(cr, cx + x, cy + y);
    }
    cairo_close_path(cr);
    path(p, p.c("grey-dark"));
    faceOval(p, cx, cy, p.c("skin").mix(p.c("white"), 0.3));
    cairo_move_to(cr, cx - 126, cy + 14);
    cairo_curve_to(cr, cx - 140, cy - 124, cx + 140, cy - 124, cx + 126, cy + 14);
    // These points come back from right to left, the larger y values being the tips that hang over
    // the forehead and the smaller ones the gaps between them.
    const double locks[][2] = {{100, -38}, {80, -18},  {56, -46},  {24, -14}, {4, -48},
                               {-30, -16}, {-46, -50}, {-82, -20}, {-92, -44}};
    for (auto [x, y] : locks) {
        cairo_line_to(cr, cx + x, cy + y);
    }
    cairo_close_path(cr);
    path(p, p.c("grey-dark"));
    cairo_move_to(cr, cx - 60, cy - 86);
    cairo_curve_to(cr, cx - 30, cy - 100, cx + 10, cy - 100, cx + 30, cy - 94);
    strokeLine(cr, p.c("white").withAlpha(0.35), 7);
    FeatureStyle s{p.c("grey-dark"), p.c("night"), p.c("skin").mix(p.c("white"), 0.3)};
    // His cheeks follow the Blush flag, so they stay off in his resting face and come on in face
    // 7, where expressionOf gives him Blush and Tears.
    s.cheeks = e.extras & Blush;
    faceFeatures(p, cx, cy, e, s);
    faceExtras(p, cx, cy, e);
}

} // namespace

// Needs an exact match of the whole name and returns its position plus one, the number
// drawCastFace switches on: ゆちか is at index 2, so it gives 3. Test for the 0 of an unknown name
// before drawing, because drawCastFace paints rokube for it.
int castMember(const std::string& name) {
    const char* names[] = {"そべ", "かるの", "ゆちか", "たみかぜ", "ほろね", "ぺんじ", "ろくべ"};
    for (int m = 0; m < CAST_MEMBERS; ++m) {
        if (name == names[m]) {
            return m + 1;
        }
    }
    return 0;
}

void drawCastFace(PaintContext& p, int member, int face, double x, double y, double scale) {
    cairo_t* cr = p.canvas.cr();
    cairo_save(cr);
    // The clip is set in the caller's units before the axes move. At x = 100, y = 50 and scale 0.5
    // it is 180 by 180, and the face centre (180, 160) lands at (190, 130). A clip can only
    // shrink, so the restore at the end is what frees the caller from it.
    cairo_rectangle(cr, x, y, 360 * scale, 360 * scale);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    Expression e = expressionOf(member, face);
    switch (member) {
    case 1:
        sobe(p, 180, 160, e);
        break;
    case 2:
        karuno(p, 180, 160, e);
        break;
    case 3:
        yuchika(p, 180, 160, e);
        break;
    case 4:
        tamikaze(p, 180, 160, e);
        break;
    case 5:
        horone(p, 180, 160, e);
        break;
    case 6:
        penji(p, 180, 160, e);
        break;
    default:
        rokube(p, 180, 160, e);
        break;
    }
    cairo_restore(cr);
}

// Uses the same 360-unit frame and clip as drawCastFace, so the figure can take the place of a
// portrait at the same position and scale. It has no member or expression.
void drawHiddenFigure(PaintContext& p, double x, double y, double scale) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, 360 * scale, 360 * scale);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    Colour cloak = p.c("grey-dark").mix(p.c("night"), 0.5);
    c.roundRect({75, 270, 210, 140}, 60);
    path(p, cloak);
    // the hood, its opening in shadow
    cairo_move_to(cr, 180, 24);
    // The hood reaches down to 300 and the body starts at 270, so the hood, painted second,
    // overlaps the shoulders and leaves no gap.
    cairo_curve_to(cr, 300, 24, 320, 160, 300, 300);
    cairo_line_to(cr, 60, 300);
    cairo_curve_to(cr, 40, 160, 60, 24, 180, 24);
    cairo_close_path(cr);
    path(p, cloak);
    c.ellipse(180, 180, 90, 100);
    path(p, p.c("night").mix(p.c("ink"), 0.5), 4);
    TextStyle t;
    t.size = 130;
    t.weight = 900;
    t.fill = p.c("white");
    t.outline = p.c("ink");
    t.outlineWidth = 14;
    // The box is centred on (180, 180), the middle of the hood's opening. With an outline of 14
    // the ink may take up to 166 units each way, and text() lowers the size from 130 if the font
    // needs more.
    c.text({90, 90, 180, 180}, "？", t);
    cairo_restore(cr);
}

} // namespace VzArt
