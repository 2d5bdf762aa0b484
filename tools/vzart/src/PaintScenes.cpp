// The story's scene pictures: the places behind the dialogue, the scene titles and the two clear
// illustrations.
#include "Cast.h"
#include "Characters.h"
#include "FaceParts.h"
#include "Style.h"

#include <cmath>
#include <cstdio>

namespace VzArt {

namespace {

// Deterministic scatter for stars, snow and leaves.
double scatter(int i, int salt) {
    // Both products wrap modulo 2^32 as unsigned arithmetic, then the shifts mix the high bits
    // into the low ones. The same i and salt give the same number on every run, so a redrawn sheet
    // keeps its pattern. Results run from 0 to 0.9999 in steps of 0.0001 and never reach 1.
    uint32_t x = static_cast<uint32_t>(i * 747796405u + salt * 2891336453u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    return (x % 10000) / 10000.0;
}

void sky(PaintContext& p, const Rect& r, const Colour& top, const Colour& bottom) {
    p.canvas.gradientRound(r, 0, top, bottom);
}

// A hill from x0 to x1 whose top is at `top`, filled down to the bottom of the picture.
void hill(PaintContext& p, const Rect& r, double x0, double x1, double top, double base, const Colour& fill) {
    // `top` is the height of the curve's two control points, not of the crest. A cubic like this
    // climbs three quarters of the way from base to top at its middle: base 350 and top 300 give a
    // crest at 0.25 * 350 + 0.75 * 300 = 312.5.
    cairo_t* cr = p.canvas.cr();
    cairo_move_to(cr, x0, base);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.25, top, x0 + (x1 - x0) * 0.75, top, x1, base);
    // The sides run 4 pixels below the picture so that the outline along the bottom falls outside
    // the clip set by the calling painter.
    cairo_line_to(cr, x1, r.bottom() + 4);
    cairo_line_to(cr, x0, r.bottom() + 4);
    cairo_close_path(cr);
    fillStroke(p, fill, 4);
}

// The anchor (x, y) is the centre of the leftmost puff, so the cloud reaches from x - 22s to x +
// 70s. The outline width stays 5 whatever the scale.
void cloud(PaintContext& p, double x, double y, double s, const Colour& fill) {
    Canvas& c = p.canvas;
    // The first pass strokes every puff and the second fills them. The fills hide the inner arcs,
    // which leaves one shared outline; stroking and filling puff by puff would draw rings across
    // the cloud.
    for (int pass = 0; pass < 2; ++pass) {
        // Spelling out std::tuple on the first entry fixes the list's element type, which lets the
        // other entries be bare braces.
        for (auto [dx, dy, r] : {std::tuple{0., 0., 22.}, {24., -10., 26.}, {50., 0., 20.}, {26., 6., 22.}}) {
            c.ellipse(x + dx * s, y + dy * s, r * s, r * s * 0.85);
            if (pass == 0) {
                strokeLine(c.cr(), p.c("ink").withAlpha(0.5), 5);
            } else {
                c.set(fill);
                cairo_fill(c.cr());
            }
        }
    }
}

// Scatters stars between the picture's top and maxY, which is an absolute coordinate and not a
// height. The salt, salt + 3 and salt + 7 sequences are used up here, for x, size and y.
void twinkles(PaintContext& p, const Rect& r, int count, int salt, double maxY) {
    Canvas& c = p.canvas;
    for (int i = 0; i < count; ++i) {
        double x = r.x + scatter(i, salt) * r.w, y = r.y + scatter(i, salt + 7) * (maxY - r.y);
        double s = 2 + scatter(i, salt + 3) * 5;
        // One in four is a pointed star and the rest are dots. With s from 2 to just under 7,
        // stars have an outer radius of 3.6 to 12.6 and dots a radius of 0.9 to 3.15.
        if (i % 4 == 0) {
            c.star(x, y, s * 1.8, s * 0.8);
            c.set(p.c("sun"));
            cairo_fill(c.cr());
        } else {
            c.fillEllipse(x, y, s * 0.45, s * 0.45, p.c("white").withAlpha(0.9));
        }
    }
}

// A leaf of the word tree with a kana on it.
void wordLeaf(PaintContext& p, double x, double y, double len, double turn, const char* kana,
              const Colour& fill) {
    cairo_t* cr = p.canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -len / 2, 0);
    // Two mirrored curves meet at the tips, len apart. Their control points lie len / 2.2 off the
    // axis, so the leaf bulges about 0.34 len to either side.
    cairo_curve_to(cr, -len / 4, -len / 2.2, len / 4, -len / 2.2, len / 2, 0);
    cairo_curve_to(cr, len / 4, len / 2.2, -len / 4, len / 2.2, -len / 2, 0);
    cairo_close_path(cr);
    fillStroke(p, fill, 2.5);
    // The turn ends before the letter is drawn, so the kana stands upright however the leaf lies.
    cairo_restore(cr);
    // A null or empty kana leaves the leaf bare.
    if (kana && *kana) {
        TextStyle t;
        t.face = Face::Glyph;
        t.size = len * 0.5;
        t.weight = 700;
        t.fill = p.c("ink");
        p.canvas.text({x - len / 2, y - len / 3, len, len * 0.66}, kana, t);
    }
}

// The leaf painters index this table modulo a literal 32, so adding or removing an entry means
// changing that number in wordTree and flyingLeaves too.
const char* KANA[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "こ", "さ", "し",
                      "す", "た", "つ", "な", "の", "は", "ほ", "ま", "み", "も", "や",
                      "ゆ", "よ", "ら", "り", "る", "わ", "ん", "こ", "と", "ば"};

// The word tree: a thick trunk, a round crown and, when it is full, leaves that carry letters.
void wordTree(PaintContext& p, double cx, double ground, double size, bool full) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    // `size` is a scale and not the height: the crown's top lies 382 units above the ground, and a
    // size of 330 gives s = 1.1 and a tree about 420 pixels tall.
    double s = size / 300;
    cairo_move_to(cr, cx - 40 * s, ground);
    cairo_curve_to(cr, cx - 20 * s, ground - 80 * s, cx - 30 * s, ground - 140 * s, cx - 70 * s,
                   ground - 190 * s);
    // The trunk's flat top, 190 units up, ends inside the crown, which is painted afterwards and
    // hides it.
    cairo_line_to(cr, cx + 70 * s, ground - 190 * s);
    cairo_curve_to(cr, cx + 30 * s, ground - 140 * s, cx + 20 * s, ground - 80 * s, cx + 40 * s, ground);
    cairo_close_path(cr);
    fillStroke(p, p.c("wood"), 4);
    double crownY = ground - 240 * s;
    // Outlines first and fills second, as in cloud, so that the six discs read as a single crown.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto [dx, dy, r] : {std::tuple{0., 0., 120.},
                                 {-110., 20., 80.},
                                 {110., 20., 80.},
                                 {-60., -70., 80.},
                                 {60., -70., 80.},
                                 {0., 40., 90.}}) {
            c.ellipse(cx + dx * s, crownY + dy * s, r * s, r * s * 0.9);
            if (pass == 0) {
                strokeLine(cr, p.c("ink"), 5);
            } else {
                // A tree that is not full gets a crown mixed towards grey and none of the leaves
                // below.
                c.set(full ? p.c("mint-deep") : p.c("mint-deep").mix(p.c("grey"), 0.6));
                cairo_fill(cr);
            }
        }
    }
    c.fillEllipse(cx - 40 * s, crownY - 60 * s, 60 * s, 30 * s, p.c("white").withAlpha(0.25));
    if (full) {
        // rings of leaves (one, six, eleven), turned a little each, so that no two letters overlap
        for (int i = 0; i < 18; ++i) {
            // i = 0 is the centre leaf, 1 to 6 form the inner ring and 7 to 17 the outer one, with
            // k counting from 0 within the ring. So i = 9 is ring 2, k = 2.
            int ring = i == 0 ? 0 : i < 7 ? 1 : 2, k = i == 0 ? 0 : i < 7 ? i - 1 : i - 7;
            // Leaves share the circle evenly, with half a step of shift per ring and up to 0.15
            // radians of jitter either way. For i = 9 the angle before jitter is (2 + 1) * 2π /
            // 11, about 1.71.
            double a = (k + 0.5 * ring) * 2 * M_PI / (ring == 1 ? 6 : 11) + (scatter(i, 11) - 0.5) * 0.3;
            // Rings lie 72 units apart with at most 6 units of jitter. More jitter in distance or
            // angle would bring neighbouring letters closer to touching.
            double d = (ring * 72 + (scatter(i, 12) - 0.5) * 12) * s;
            // The vertical offset is squeezed to 0.75 to suit the crown, which is wider than it is
            // high. Passing the angle as the turn makes a leaf point roughly outwards.
            wordLeaf(p, cx + std::cos(a) * d, crownY + std::sin(a) * d * 0.75, 36 * s, a, KANA[i % 32],
                     i % 3 ? p.c("mint") : p.c("sun").mix(p.c("mint"), 0.5));
        }
    }
}

void house(PaintContext& p, const Rect& r, const Colour& wall, const Colour& roof) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    c.fillRound(r, 4, wall);
    c.strokeRound(r, 4, p.c("ink"), 4);
    cairo_move_to(cr, r.x - 12, r.y + 2);
    cairo_line_to(cr, r.cx(), r.y - r.w * 0.45);
    cairo_line_to(cr, r.right() + 12, r.y + 2);
    cairo_close_path(cr);
    fillStroke(p, roof, 4);
}

void window(PaintContext& p, double x, double y, double w, double h, const Colour& glass) {
    Canvas& c = p.canvas;
    c.fillRound({x, y, w, h}, 4, glass);
    c.strokeRound({x, y, w, h}, 4, p.c("ink"), 3);
    cairo_move_to(c.cr(), x + w / 2, y);
    cairo_line_to(c.cr(), x + w / 2, y + h);
    strokeLine(c.cr(), p.c("ink"), 2.5);
}

// Stone courses of a tower wall between x0 and x1.
void stones(PaintContext& p, double x0, double x1, double y0, double y1, double course) {
    cairo_t* cr = p.canvas.cr();
    // Counts the courses so that the upright joints can be staggered from one row to the next.
    int row = 0;
    // `course` must be above zero, or the loop would not advance. Joints hang below their line, so
    // the first band under y0 has none.
    for (double y = y0 + course; y < y1; y += course, ++row) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        // Even rows begin two courses in and odd rows one course in, which keeps a joint from
        // standing directly on the one above it.
        for (double x = x0 + (row % 2 ? course : course * 2); x < x1; x += course * 2.2) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + course);
        }
    }
    // The whole pattern is one path stroked once. With see-through ink, separate strokes would
    // darken wherever lines cross.
    strokeLine(cr, p.c("ink").withAlpha(0.35), 2.5);
}

// Uses the four sequences salt to salt + 3 for x, y, length and turn, so two flights in one
// picture need salts at least four apart to be independent. Positions are leaf centres, and leaves
// may hang over the edge of r.
void flyingLeaves(PaintContext& p, const Rect& r, int count, int salt) {
    for (int i = 0; i < count; ++i) {
        double x = r.x + scatter(i, salt) * r.w, y = r.y + scatter(i, salt + 1) * r.h;
        // Stepping by 7, which shares no factor with 32, visits 32 different table entries before
        // repeating; the first leaves take 0, 7, 14, 21, 28 and 3.
        wordLeaf(p, x, y, 26 + scatter(i, salt + 2) * 12, scatter(i, salt + 3) * 6, KANA[(i * 7) % 32],
                 i % 2 ? p.c("mint") : p.c("mint-deep").mix(p.c("white"), 0.3));
    }
}

// Painted from back to front: sky, sun, clouds, hill, fence, grass, tree, flowers. Later layers
// cover the loose ends of earlier ones, so the order of the calls is the depth.
void garden(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    sky(p, r, p.c("lilac").mix(p.c("white"), 0.2), p.c("peach"));
    c.fillEllipse(r.x + 470, r.y + 300, 60, 60, p.c("orange").mix(p.c("sun"), 0.5).withAlpha(0.9));
    cloud(p, r.x + 60, r.y + 70, 1.1, p.c("pink-soft"));
    cloud(p, r.x + 420, r.y + 110, 0.8, p.c("pink-soft"));
    hill(p, r, r.x - 40, r.right() + 40, r.y + 300, r.y + 350, p.c("moss"));
    // the garden fence
    for (double x = r.x + 10; x < r.right(); x += 34) {
        c.fillRound({x, r.y + 330, 18, 50}, 4, p.c("cream"));
        c.strokeRound({x, r.y + 330, 18, 50}, 4, p.c("ink"), 3);
    }
    c.fillRound({r.x, r.y + 345, r.w, 10}, 0, p.c("cream"));
    // The grass starts at 380, exactly where the fence posts end (330 + 50), and so covers the
    // lower half of their bottom outline.
    c.fillRound({r.x, r.y + 380, r.w, r.h - 380}, 0, p.c("mint").mix(p.c("moss"), 0.5));
    // At this size the crown ends almost exactly at the picture's top edge; a larger tree on the
    // same ground would be cut off.
    wordTree(p, r.x + 300, r.y + 420, 330, true);
    for (int i = 0; i < 9; ++i) {
        double x = r.x + 30 + i * 68, y = r.y + 420 + (i % 2) * 14;
        c.fillEllipse(x, y, 9, 9, p.c(i % 2 ? "pink" : "sun"));
        c.fillEllipse(x, y, 3.5, 3.5, p.c("white"));
    }
}

// The sky and stars come first so that the moon and the two overlapping hills can cover them; the
// telescope stands in front of everything.
void starHill(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    sky(p, r, p.c("night"), p.c("navy").mix(p.c("lilac"), 0.45));
    twinkles(p, r, 90, 3, r.y + 300);
    // a shooting star
    cairo_move_to(cr, r.x + 380, r.y + 60);
    cairo_line_to(cr, r.x + 480, r.y + 20);
    strokeLine(cr, p.c("white").withAlpha(0.6), 4);
    // The head is drawn after the trail and covers the place where the line ends.
    c.star(r.x + 380, r.y + 60, 12, 5);
    c.set(p.c("sun"));
    cairo_fill(cr);
    c.fillEllipse(r.x + 110, r.y + 90, 34, 34, p.c("cream"));
    // A second disc in a colour close to the night sky, shifted right and up, bites the first one
    // into a crescent. If the sky's colours change, this one has to follow or the disc will show.
    c.fillEllipse(r.x + 124, r.y + 80, 30, 30, p.c("night").mix(p.c("navy"), 0.5));
    hill(p, r, r.x - 100, r.x + 420, r.y + 280, r.y + 380, p.c("navy").mix(p.c("moss"), 0.35));
    hill(p, r, r.x + 200, r.right() + 80, r.y + 320, r.y + 400, p.c("navy").mix(p.c("moss"), 0.55));
    // the stargazer's telescope on its tripod
    double tx = r.x + 170, ty = r.y + 300;
    // The three legs fan out from one pivot and are stroked together; the tube is painted later
    // and hides the joint.
    for (double dx : {-26.0, 0.0, 26.0}) {
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx + dx, ty + 60);
    }
    strokeLine(cr, p.c("ink"), 5);
    cairo_save(cr);
    cairo_translate(cr, tx, ty - 4);
    // With y pointing down, a negative angle turns anticlockwise. The tube reaches 30 behind the
    // pivot and 60 ahead of it, so the long end rises to the right.
    cairo_rotate(cr, -0.6);
    c.roundRect({-30, -11, 90, 22}, 6);
    fillStroke(p, p.c("sun").mix(p.c("orange"), 0.4), 4);
    cairo_restore(cr);
}

void frozenLake(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    sky(p, r, p.c("sky-deep").mix(p.c("sky"), 0.4), p.c("white"));
    // Entries are left edge, width and height of a mountain. Neighbours overlap, and the later one
    // stands in front.
    for (auto [x, w, h] : {std::tuple{-40., 260., 180.}, {160., 300., 220.}, {380., 280., 170.}}) {
        cairo_move_to(cr, r.x + x, r.y + 250);
        cairo_line_to(cr, r.x + x + w / 2, r.y + 250 - h);
        cairo_line_to(cr, r.x + x + w, r.y + 250);
        cairo_close_path(cr);
        fillStroke(p, p.c("lilac").mix(p.c("white"), 0.45), 4);
        // The snow cap starts at 0.72 of the height, where half the mountain's width has shrunk to
        // w / 2 * (1 - 0.72) = 0.14w. Change one factor and the other must change too, or the
        // cap's corners leave the slopes.
        cairo_move_to(cr, r.x + x + w / 2 - w * 0.14, r.y + 250 - h * 0.72);
        cairo_line_to(cr, r.x + x + w / 2, r.y + 250 - h);
        cairo_line_to(cr, r.x + x + w / 2 + w * 0.14, r.y + 250 - h * 0.72);
        cairo_close_path(cr);
        fillStroke(p, p.c("white"), 3);
    }
    // The snowy shore begins 5 pixels above the mountains' feet at 250 and hides their base lines.
    c.fillRound({r.x, r.y + 245, r.w, 40}, 0, p.c("white"));
    cairo_rectangle(cr, r.x, r.y + 245, r.w, 40);
    c.set(p.c("ink"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // the ice, with streaks left by skates
    c.gradientRound({r.x, r.y + 285, r.w, r.h - 285}, 0, p.c("sky"), p.c("sky-deep").mix(p.c("white"), 0.5));
    for (int i = 0; i < 6; ++i) {
        double y = r.y + 310 + i * 24;
        cairo_move_to(cr, r.x + 40 + i * 60, y);
        cairo_curve_to(cr, r.x + 180 + i * 40, y + 20, r.x + 300, y - 10, r.x + 420 + i * 20, y + 8);
        strokeLine(cr, p.c("white").withAlpha(0.8), 3);
    }
    // pines on the shore
    for (int i = 0; i < 5; ++i) {
        // Odd trees move 30 further right to break the even spacing, which gives x offsets of 30,
        // 190, 290, 450 and 550.
        double x = r.x + 30 + i * 130 + (i % 2) * 30, y = r.y + 290;
        // Tiers go from the bottom up, 28 apart and 50 tall, so an upper one overlaps the one
        // below by 22. Half the width shrinks from 34 to 28 to 22.
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, x - 34 + k * 6, y - k * 28);
            cairo_line_to(cr, x, y - 50 - k * 28);
            cairo_line_to(cr, x + 34 - k * 6, y - k * 28);
            cairo_close_path(cr);
            fillStroke(p, p.c("moss").mix(p.c("navy"), 0.2), 3);
        }
    }
    // Snowflakes come last so that they fall in front of the mountains and trees; they keep to the
    // top 240 pixels, clear of the ice.
    for (int i = 0; i < 40; ++i) {
        c.fillEllipse(r.x + scatter(i, 21) * r.w, r.y + scatter(i, 22) * 240, 3, 3, p.c("white"));
    }
}

// (x, y) is the middle of the tower's top edge, and the foot lies 150 * s below it. To stand a
// mill on the ground, subtract that height: a foot at 300 with s = 1 needs y = 150.
void windmill(PaintContext& p, double x, double y, double s, double turn) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - 36 * s, y + 150 * s);
    cairo_line_to(cr, x - 22 * s, y);
    cairo_line_to(cr, x + 22 * s, y);
    cairo_line_to(cr, x + 36 * s, y + 150 * s);
    cairo_close_path(cr);
    fillStroke(p, p.c("cream"), 4);
    c.fillRound({x - 10 * s, y + 110 * s, 20 * s, 40 * s}, 6 * s, p.c("wood"));
    cairo_move_to(cr, x - 30 * s, y + 4);
    cairo_line_to(cr, x, y - 30 * s);
    cairo_line_to(cr, x + 30 * s, y + 4);
    cairo_close_path(cr);
    fillStroke(p, p.c("red"), 4);
    for (int k = 0; k < 4; ++k) {
        // Saving and restoring inside the loop starts every sail from the unturned position;
        // otherwise the translations and angles would add up.
        cairo_save(cr);
        cairo_translate(cr, x, y - 4 * s);
        cairo_rotate(cr, turn + k * M_PI / 2);
        c.roundRect({6 * s, -12 * s, 100 * s, 24 * s}, 3);
        fillStroke(p, p.c("white"), 3.5);
        cairo_move_to(cr, 6 * s, 0);
        cairo_line_to(cr, 106 * s, 0);
        strokeLine(cr, p.c("ink").withAlpha(0.5), 2);
        cairo_restore(cr);
    }
    // The hub has radius 8 and the sails begin 6 from the centre, so it must be painted last to
    // cover their inner ends.
    c.fillEllipse(x, y - 4 * s, 8 * s, 8 * s, p.c("ink"));
}

void windHill(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    sky(p, r, p.c("sky-deep").mix(p.c("sky"), 0.3), p.c("sky").mix(p.c("white"), 0.5));
    cloud(p, r.x + 40, r.y + 60, 1.2, p.c("white"));
    cloud(p, r.x + 300, r.y + 40, 0.9, p.c("white"));
    hill(p, r, r.x - 60, r.right() + 60, r.y + 190, r.y + 300, p.c("mint-deep").mix(p.c("moss"), 0.4));
    // The small mill stands at the left with its foot at 240 + 150 * 0.55 = 322.5; the large one's
    // foot is at 300.
    windmill(p, r.x + 390, r.y + 150, 1.0, 0.4);
    windmill(p, r.x + 130, r.y + 240, 0.55, 1.0);
    // gusts
    for (int i = 0; i < 4; ++i) {
        double y = r.y + 90 + i * 50;
        cairo_move_to(cr, r.x + 20 + i * 40, y);
        // The first curve is the wave of the gust. The next one runs on from its end and bends
        // back above it, which makes the curl.
        cairo_curve_to(cr, r.x + 120 + i * 40, y - 20, r.x + 200 + i * 40, y + 20, r.x + 260 + i * 40, y);
        cairo_curve_to(cr, r.x + 290 + i * 40, y - 14, r.x + 270 + i * 40, y - 30, r.x + 252 + i * 40,
                       y - 20);
        strokeLine(cr, p.c("white").withAlpha(0.85), 4);
    }
    for (int i = 0; i < 24; ++i) {
        double x = r.x + scatter(i, 31) * r.w, y = r.y + 330 + scatter(i, 32) * 110;
        c.fillEllipse(x, y, 7, 7, p.c(i % 3 == 0 ? "pink" : i % 3 == 1 ? "sun" : "white"));
        c.fillEllipse(x, y, 2.5, 2.5, p.c("orange"));
    }
}

// The lettering scales with the board: a height of 70 gives a size of 43.4. `colour` is a palette
// key, not a colour value.
void signboard(PaintContext& p, const Rect& r, const char* text, const char* colour) {
    Canvas& c = p.canvas;
    c.fillRound(r, 8, p.c("white"));
    c.strokeRound(r, 8, p.c("ink"), 4);
    displayText(p, r.inset(6), text, r.h * 0.62, p.c(colour));
}

void paintersTown(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    sky(p, r, p.c("sky").mix(p.c("sky-deep"), 0.3), p.c("cream"));
    // Top and height add up to 360 for all three houses (130 + 230, 100 + 260, 140 + 220), which
    // is where the street begins. Keep that sum when moving a house, or it will float or sink.
    house(p, {r.x - 10, r.y + 130, 190, 230}, p.c("peach"), p.c("red"));
    house(p, {r.x + 200, r.y + 100, 200, 260}, p.c("cream"), p.c("sky-deep"));
    house(p, {r.x + 420, r.y + 140, 200, 220}, p.c("pink-soft"), p.c("lilac"));
    signboard(p, {r.x + 20, r.y + 150, 130, 70}, "あい", "pink");
    signboard(p, {r.x + 225, r.y + 120, 150, 80}, "ことば", "sky-deep");
    signboard(p, {r.x + 440, r.y + 160, 140, 70}, "えのぐ", "orange");
    for (double x : {20.0, 100.0}) {
        window(p, r.x + x, r.y + 250, 46, 56, p.c("sky"));
    }
    window(p, r.x + 240, r.y + 230, 46, 56, p.c("sky"));
    window(p, r.x + 314, r.y + 230, 46, 56, p.c("sky"));
    c.fillRound({r.x + 480, r.y + 270, 60, 90}, 6, p.c("wood"));
    c.strokeRound({r.x + 480, r.y + 270, 60, 90}, 6, p.c("ink"), 3);
    // the street, and paint spilt on it
    c.fillRound({r.x, r.y + 360, r.w, r.h - 360}, 0, p.c("grey").mix(p.c("cream"), 0.5));
    cairo_move_to(cr, r.x, r.y + 360);
    cairo_line_to(cr, r.right(), r.y + 360);
    strokeLine(cr, p.c("ink"), 4);
    for (int i = 0; i < 14; ++i) {
        // Integer division splits the slabs into two rows of seven, the second shifted by half the
        // 90-pixel spacing. Slab 9 lands at x 2 * 90 + 45 = 225 and y 414.
        double x = r.x + (i % 7) * 90 + (i / 7) * 45, y = r.y + 380 + (i / 7) * 34;
        c.strokeRound({x, y, 70, 24}, 8, p.c("ink").withAlpha(0.2), 2);
    }
    const char* spots[] = {"pink", "sun", "sky-deep", "mint-deep"};
    for (int i = 0; i < 4; ++i) {
        c.fillEllipse(r.x + 80 + i * 140, r.y + 410 + (i % 2) * 14, 22, 9, p.c(spots[i]));
    }
}

// Sea and boat are painted before the quay, and the post office and post box after it, so that the
// buildings stand on the quay and the water ends at its edge.
void harbour(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    sky(p, r, p.c("sky-deep").mix(p.c("sky"), 0.2), p.c("sky").mix(p.c("white"), 0.4));
    cloud(p, r.x + 350, r.y + 50, 1.0, p.c("white"));
    c.gradientRound({r.x, r.y + 240, r.w, r.h - 240}, 0, p.c("sky-deep"),
                    p.c("navy").mix(p.c("sky-deep"), 0.5));
    for (int i = 0; i < 10; ++i) {
        // Waves may fall as low as 380, but the quay is painted later from 360 down and hides
        // those that do.
        double x = r.x + scatter(i, 41) * r.w, y = r.y + 260 + scatter(i, 42) * 120;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 10, y - 8, x + 20, y - 8, x + 30, y);
        strokeLine(cr, p.c("white").withAlpha(0.8), 3);
    }
    // a little boat
    cairo_move_to(cr, r.x + 420, r.y + 290);
    cairo_line_to(cr, r.x + 540, r.y + 290);
    cairo_line_to(cr, r.x + 520, r.y + 320);
    cairo_line_to(cr, r.x + 440, r.y + 320);
    cairo_close_path(cr);
    fillStroke(p, p.c("red"), 4);
    cairo_move_to(cr, r.x + 480, r.y + 290);
    cairo_line_to(cr, r.x + 480, r.y + 210);
    cairo_line_to(cr, r.x + 530, r.y + 280);
    cairo_close_path(cr);
    fillStroke(p, p.c("white"), 4);
    // the post office on the quay
    c.fillRound({r.x, r.y + 360, r.w, r.h - 360}, 0, p.c("cream").mix(p.c("wood"), 0.25));
    cairo_move_to(cr, r.x, r.y + 360);
    cairo_line_to(cr, r.right(), r.y + 360);
    strokeLine(cr, p.c("ink"), 4);
    // Walls and door both end at 370, ten pixels inside the quay, while the post box ends at 390
    // and therefore seems nearer.
    house(p, {r.x + 40, r.y + 170, 260, 200}, p.c("red").mix(p.c("white"), 0.25), p.c("navy"));
    c.fillRound({r.x + 80, r.y + 185, 180, 44}, 8, p.c("white"));
    c.strokeRound({r.x + 80, r.y + 185, 180, 44}, 8, p.c("ink"), 3);
    inkText(p, {r.x + 84, r.y + 189, 172, 36}, "〒 ゆうびんきょく", 24);
    window(p, r.x + 70, r.y + 250, 56, 56, p.c("sky"));
    window(p, r.x + 214, r.y + 250, 56, 56, p.c("sky"));
    c.fillRound({r.x + 144, r.y + 270, 52, 100}, 6, p.c("wood"));
    c.strokeRound({r.x + 144, r.y + 270, 52, 100}, 6, p.c("ink"), 3);
    // the post box
    c.fillRound({r.x + 340, r.y + 300, 44, 90}, 12, p.c("red"));
    c.strokeRound({r.x + 340, r.y + 300, 44, 90}, 12, p.c("ink"), 4);
    c.fillRound({r.x + 348, r.y + 320, 28, 6}, 3, p.c("ink"));
    // gulls
    for (int i = 0; i < 3; ++i) {
        double x = r.x + 170 + i * 80, y = r.y + 70 + (i % 2) * 30;
        cairo_move_to(cr, x - 16, y);
        // Two arcs meet at (x, y), the bird's body, and are stroked as one line.
        cairo_curve_to(cr, x - 10, y - 10, x - 4, y - 10, x, y);
        cairo_curve_to(cr, x + 4, y - 10, x + 10, y - 10, x + 16, y);
        strokeLine(cr, p.c("ink"), 3);
    }
}

void towerFoot(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    sky(p, r, p.c("lilac").mix(p.c("sky-deep"), 0.3), p.c("pink-soft"));
    cloud(p, r.x + 30, r.y + 120, 1.0, p.c("white"));
    cloud(p, r.x + 460, r.y + 80, 0.8, p.c("white"));
    hill(p, r, r.x - 60, r.right() + 60, r.y + 340, r.y + 370, p.c("moss"));
    // the old tower, too tall to fit: it runs out of the top of the picture
    cairo_move_to(cr, r.x + 200, r.y + 400);
    cairo_line_to(cr, r.x + 228, r.y - 10);
    cairo_line_to(cr, r.x + 372, r.y - 10);
    cairo_line_to(cr, r.x + 400, r.y + 400);
    cairo_close_path(cr);
    fillStroke(p, p.c("grey").mix(p.c("cream"), 0.4), 5);
    stones(p, r.x + 204, r.x + 396, r.y, r.y + 400, 26);
    // The radius is half the door's width of 76, so its ends are full half circles. The windows
    // below follow the same rule with 14 and 28.
    c.roundRect({r.x + 262, r.y + 300, 76, 100}, 38);
    fillStroke(p, p.c("wood").mix(p.c("ink"), 0.3), 4);
    for (double y : {60.0, 170.0}) {
        c.roundRect({r.x + 286, r.y + y, 28, 44}, 14);
        fillStroke(p, p.c("sun").mix(p.c("cream"), 0.5), 3);
    }
    for (int k = 0; k < 3; ++k) {
        // Going down, a step is 28 wider and starts 14 further left, which keeps the stairs
        // centred. Writing 120.0 makes the width floating point; an int computed at run time would
        // be a narrowing conversion inside the braces.
        c.fillRound({r.x + 240 - k * 14, r.y + 400 + k * 14, 120.0 + k * 28, 14}, 2, p.c("grey"));
        c.strokeRound({r.x + 240 - k * 14, r.y + 400 + k * 14, 120.0 + k * 28, 14}, 2, p.c("ink"), 3);
    }
    flyingLeaves(p, {r.x + 180, r.y + 20, 240, 200}, 8, 51);
}

void towerTop(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    sky(p, r, p.c("lilac").mix(p.c("sky-deep"), 0.2), p.c("orange").mix(p.c("pink-soft"), 0.5));
    // A disc with a wider, fainter one over it makes the glow. The parapet is painted later from
    // 320 down and cuts the sun off, so it seems to be rising.
    c.fillEllipse(r.x + 300, r.y + 300, 90, 90, p.c("sun").withAlpha(0.9));
    c.fillEllipse(r.x + 300, r.y + 300, 120, 120, p.c("sun").withAlpha(0.3));
    cloud(p, r.x + 60, r.y + 200, 1.0, p.c("pink-soft"));
    cloud(p, r.x + 440, r.y + 230, 0.9, p.c("pink-soft"));
    twinkles(p, r, 20, 61, r.y + 120);
    // the parapet with its merlons, stone against the dawn
    c.fillRound({r.x - 5, r.y + 320, r.w + 10, 140}, 0, p.c("grey").mix(p.c("lilac"), 0.3));
    // Merlons are 70 wide every 110, leaving gaps of 40. They end at 330, on the ink line drawn
    // next and at the height where the stone courses start.
    for (int i = 0; i < 6; ++i) {
        c.fillRound({r.x + i * 110, r.y + 290, 70, 40}, 2, p.c("grey").mix(p.c("lilac"), 0.3));
        c.strokeRound({r.x + i * 110, r.y + 290, 70, 40}, 2, p.c("ink"), 4);
    }
    cairo_move_to(c.cr(), r.x, r.y + 330);
    cairo_line_to(c.cr(), r.right(), r.y + 330);
    strokeLine(c.cr(), p.c("ink"), 4);
    stones(p, r.x, r.right(), r.y + 330, r.bottom(), 30);
    flyingLeaves(p, {r.x + 20, r.y + 30, 560, 240}, 14, 71);
}

} // namespace

void paintStoryBack(PaintContext& p) {
    for (const Unit& u : p.units) {
        if (u.kind != "scene") {
            p.unknown(u);
        }
        int place = 0;
        // The number in the path picks the place. If the path does not match, place stays 0 and
        // the garden is painted.
        std::sscanf(p.picture.path.c_str(), "sequence/storyback/storyback%d.dds", &place);
        cairo_t* cr = p.canvas.cr();
        cairo_save(cr);
        cairo_rectangle(cr, u.rect.x, u.rect.y, u.rect.w, u.rect.h);
        // The painters overshoot their rectangle on purpose (hills, tower, houses), and the clip
        // keeps that off the rest of the canvas. A clip can only shrink, so the save and restore
        // around it are what reopen the canvas for the next unit.
        cairo_clip(cr);
        void (*painters[])(PaintContext&, const Rect&) = {garden,       starHill, frozenLake, windHill,
                                                          paintersTown, harbour,  towerFoot,  towerTop};
        // The order of the table is the numbering of the places, so new entries belong at the end,
        // with the 8 raised to match. Higher numbers wrap around: 11 gives 3, windHill.
        painters[place % 8](p, u.rect);
        cairo_restore(cr);
    }
}

void paintStoryTitle(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        if (u.kind != "title") {
            p.unknown(u);
        }
        // shown over black: white lettering between two small leaves
        const Rect& r = u.rect;
        TextStyle t;
        t.size = 26;
        t.weight = 800;
        t.fill = p.c("white");
        t.outline = p.c("ink");
        t.outlineWidth = 3;
        // The 48 pixels left free at either side are for the leaves. A leaf is 26 long and centred
        // 24 from the edge, so it stays between 11 and 37 and clear of the text.
        c.text(r.inset(48, 2), u.meaning, t);
        // Stepping by 2 yields just -1 and 1; the sign mirrors both the position and the tilt.
        for (int side = -1; side <= 1; side += 2) {
            double x = r.cx() + side * (r.w / 2 - 24);
            wordLeaf(p, x, r.cy(), 26, side * 0.5, "", p.c("mint"));
        }
    }
}

namespace {

void captionStrip(PaintContext& p, const Rect& r, const std::string& text) {
    Canvas& c = p.canvas;
    c.fillRound(r, 0, p.c("paper"));
    c.fillRound({r.x, r.y, r.w, 8}, 0, p.c("pink"));
    c.strokeRound(r.inset(14), 20, p.c("pink-soft"), 3);
    // The side margin of 66 clears the leaves, which are 32 long, centred 34 from the edge and so
    // end by 50.
    inkText(p, r.inset(66, 26), text, 30);
    for (int side = -1; side <= 1; side += 2) {
        double x = r.cx() + side * (r.w / 2 - 34);
        wordLeaf(p, x, r.cy(), 32, side * 0.6, "", p.c("mint-deep").mix(p.c("white"), 0.3));
    }
}

// The ending: the tree full of words again at dawn, the keeper, the heroine and the boy of the tower.
void illustrationTree(PaintContext& p, const Rect& r) {
    sky(p, r, p.c("lilac").mix(p.c("sky-deep"), 0.2), p.c("orange").mix(p.c("pink-soft"), 0.5));
    p.canvas.fillEllipse(r.x + 400, r.y + 250, 140, 140, p.c("sun").withAlpha(0.5));
    hill(p, r, r.x - 80, r.right() + 80, r.y + 300, r.y + 360, p.c("moss"));
    wordTree(p, r.x + 400, r.y + 400, 380, true);
    flyingLeaves(p, {r.x + 20, r.y + 20, r.w - 40, 200}, 16, 81);
    // The three faces are painted after the tree and the loose leaves so that nothing crosses
    // them.
    drawCastFace(p, 1, 1, r.x + 20, r.y + 200, 0.68);
    drawRinmeFace(p, r.x + 300, r.y + 190, 0.7, 16);
    drawCastFace(p, 7, 7, r.x + 540, r.y + 200, 0.68);
}

// Every story stage cleared: the heroine among all her partners under the tree.
void illustrationEveryone(PaintContext& p, const Rect& r) {
    sky(p, r, p.c("sky-deep").mix(p.c("sky"), 0.3), p.c("pink-soft"));
    twinkles(p, r, 30, 91, r.y + 200);
    hill(p, r, r.x - 80, r.right() + 80, r.y + 260, r.y + 330, p.c("mint-deep").mix(p.c("moss"), 0.4));
    wordTree(p, r.x + 400, r.y + 330, 300, true);
    flyingLeaves(p, {r.x + 20, r.y + 20, r.w - 40, 160}, 12, 93);
    // The back row: members 2 to 6, 150 apart, at offsets 30 to 630. They must be painted before
    // the larger faces below, which stand in front and overlap them.
    for (int member = 2; member <= 6; ++member) {
        drawCastFace(p, member, 1, r.x + 30 + (member - 2) * 150, r.y + 140, 0.42);
    }
    drawCastFace(p, 1, 0, r.x + 20, r.y + 240, 0.56);
    drawCastFace(p, 7, 7, r.x + 578, r.y + 240, 0.56);
    drawRinmeFace(p, r.x + 270, r.y + 180, 0.75, 16);
}

} // namespace

void paintClearIllust(PaintContext& p) {
    // Stays 1 if the path does not match, which selects the tree picture. Any number other than 1
    // selects the group picture.
    int n = 1;
    std::sscanf(p.picture.path.c_str(), "sequence/clearillust%d.dds", &n);
    for (const Unit& u : p.units) {
        if (u.kind == "illustration") {
            cairo_t* cr = p.canvas.cr();
            cairo_save(cr);
            cairo_rectangle(cr, u.rect.x, u.rect.y, u.rect.w, u.rect.h);
            cairo_clip(cr);
            if (n == 1) {
                illustrationTree(p, u.rect);
            } else {
                illustrationEveryone(p, u.rect);
            }
            // The frame is drawn over the finished picture. Its 4-pixel line is centred 2 pixels
            // inside the edge, so its full width fits within the clip.
            p.canvas.strokeRound(u.rect.inset(2), 0, p.c("ink"), 4);
            cairo_restore(cr);
        } else if (u.kind == "caption") {
            captionStrip(p, u.rect, u.meaning);
        } else {
            p.unknown(u);
        }
    }
}

} // namespace VzArt
