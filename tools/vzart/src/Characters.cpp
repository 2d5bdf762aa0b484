/*
 * Paints the heroine's portrait and full figure, a bird, a winged letter tile and a family of
 * small round friends as cairo paths. Each public drawing function saves the cairo state, moves
 * and scales to design units of its own, paints from back to front and restores the state. The
 * portrait and the full figure share one head routine and one table of expressions. The friends
 * have no table: their features are computed from a series and an index, so the same pair gives
 * the same friend every time.
 */
#include "Characters.h"

#include "FaceParts.h"
#include "Style.h"

#include <cmath>

namespace VzArt {

namespace {

// The position in the table is the face number callers pass, so reordering rows changes existing
// pictures; drawRinmeBody also picks rows 1 and 16 directly. The last column holds bit flags that
// can be joined with |.
const Expression FACES[20] = {
    {Eyes::Open, Mouth::Smile, Brows::Normal, None},               // 0 smile
    {Eyes::Happy, Mouth::Grin, Brows::Raised, Sparkles},           // 1 delight
    {Eyes::Open, Mouth::Talk, Brows::Normal, None},                // 2 talking
    {Eyes::Wide, Mouth::SmallO, Brows::Raised, Exclaim},           // 3 surprise
    {Eyes::LookUp, Mouth::Flat, Brows::OneUp, Thought},            // 4 thinking
    {Eyes::Wink, Mouth::Grin, Brows::Normal, Sparkles},            // 5 wink
    {Eyes::Open, Mouth::Wavy, Brows::Sad, Sweat},                  // 6 troubled
    {Eyes::Open, Mouth::Pout, Brows::Angry, Anger | Blush},        // 7 cross
    {Eyes::Happy, Mouth::Laugh, Brows::Raised, None},              // 8 laughing
    {Eyes::Open, Mouth::Grin, Brows::Determined, Sparkles},        // 9 fired up
    {Eyes::Happy, Mouth::Gentle, Brows::Sad, Blush},               // 10 shy
    {Eyes::Half, Mouth::SmallO, Brows::Normal, Zzz},               // 11 sleepy
    {Eyes::Star, Mouth::Grin, Brows::Raised, Sparkles},            // 12 starry
    {Eyes::Open, Mouth::Flat, Brows::OneUp, Question},             // 13 puzzled
    {Eyes::Closed, Mouth::Grin, Brows::Raised, Sparkles},          // 14 proud
    {Eyes::Sad, Mouth::Frown, Brows::Sad, Tears},                  // 15 downcast
    {Eyes::Happy, Mouth::Laugh, Brows::Raised, Sparkles | ArmsUp}, // 16 hooray
    {Eyes::Wide, Mouth::Wavy, Brows::Sad, ManySweat},              // 17 flustered
    {Eyes::Open, Mouth::Gentle, Brows::Normal, Blush},             // 18 calm
    {Eyes::Wink, Mouth::Tongue, Brows::Normal, None},              // 19 teasing
};

// Rinme's head, centred at (cx, cy) in a space where the face is about 220 wide.
void head(PaintContext& p, double cx, double cy, const Expression& e) {
    // The order of the shapes is what layers them: back hair, face, side locks, fringe, then the
    // features, which come last so that the fringe cannot cover eyes or brows.
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    // back hair: a bob that ends at the jaw, so the chin shows below it
    c.roundRect({cx - 138, cy - 128, 276, 205}, 100);
    fillStroke(p, p.c("hair"), 6);
    // face
    c.ellipse(cx, cy + 10, 112, 104);
    fillStroke(p, p.c("skin"), 6);
    // side locks over the cheeks' edge, curling out at the ends
    for (int side = -1; side <= 1; side += 2) {
        // Multiplying the x offsets by side mirrors the lock: the first pass starts at cx - 96,
        // the second at cx + 96.
        cairo_move_to(cr, cx + side * 96, cy - 40);
        cairo_curve_to(cr, cx + side * 92, cy + 30, cx + side * 100, cy + 70, cx + side * 126, cy + 92);
        cairo_curve_to(cr, cx + side * 150, cy + 60, cx + side * 146, cy, cx + side * 134, cy - 50);
        cairo_close_path(cr);
        fillStroke(p, p.c("hair"), 6);
    }
    // bangs: scalloped fringe
    cairo_move_to(cr, cx - 128, cy + 10);
    // One curve runs over the top from left to right, then four shorter ones come back as the
    // scallops. A cubic curve does not reach its control points: the top peaks at cy + 0.25 * 10 -
    // 0.75 * 120 = cy - 87.5, not at cy - 120.
    cairo_curve_to(cr, cx - 140, cy - 120, cx + 140, cy - 120, cx + 128, cy + 10);
    cairo_curve_to(cr, cx + 110, cy - 40, cx + 90, cy - 40, cx + 70, cy - 30);
    cairo_curve_to(cr, cx + 55, cy - 60, cx + 30, cy - 60, cx + 15, cy - 35);
    cairo_curve_to(cr, cx - 5, cy - 62, cx - 35, cy - 62, cx - 50, cy - 32);
    cairo_curve_to(cr, cx - 70, cy - 50, cx - 100, cy - 45, cx - 128, cy + 10);
    cairo_close_path(cr);
    fillStroke(p, p.c("hair"), 6);
    // shine on the hair
    cairo_move_to(cr, cx - 70, cy - 78);
    cairo_curve_to(cr, cx - 40, cy - 96, cx + 10, cy - 100, cx + 40, cy - 92);
    strokeLine(cr, p.c("white").withAlpha(0.45), 8);
    // hair clip: a star on the right
    c.star(cx + 92, cy - 62, 26, 11, 0.2);
    fillStroke(p, p.c("sun"), 4);
    FeatureStyle style{p.c("hair"), p.c("hair-dark"), p.c("skin")};
    faceFeatures(p, cx, cy, e, style);
    faceExtras(p, cx, cy, e);
}

// The arms are painted before the torso, which then covers their inner ends. With top = 282, as
// the portrait passes it, the 140 high torso runs down to 422 and is cut off by the clip at 360.
void shoulders(PaintContext& p, double cx, double top, bool armsUp) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    if (armsUp) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * 70, top + 40);
            cairo_curve_to(cr, cx + side * 120, top + 10, cx + side * 140, top - 60, cx + side * 150,
                           top - 110);
            // The same curve is stroked twice, 34 wide in ink and then 24 wide in the sleeve
            // colour, which leaves an ink edge of 5 on either side. The ink pass has to come
            // first.
            strokeLine(cr, p.c("ink"), 34);
            cairo_move_to(cr, cx + side * 70, top + 40);
            cairo_curve_to(cr, cx + side * 120, top + 10, cx + side * 140, top - 60, cx + side * 150,
                           top - 110);
            strokeLine(cr, p.c("sky-deep"), 24);
            c.fillEllipse(cx + side * 150, top - 118, 17, 17, p.c("skin"));
            c.ellipse(cx + side * 150, top - 118, 17, 17);
            strokeLine(cr, p.c("ink"), 4);
        }
    }
    c.roundRect({cx - 105, top, 210, 140}, 60);
    fillStroke(p, p.c("sky-deep"), 6);
    // sailor collar and a ribbon
    cairo_move_to(cr, cx - 60, top + 6);
    cairo_line_to(cr, cx, top + 60);
    cairo_line_to(cr, cx + 60, top + 6);
    cairo_close_path(cr);
    fillStroke(p, p.c("white"), 4);
    c.ellipse(cx - 16, top + 58, 16, 10);
    fillStroke(p, p.c("pink"), 3.5);
    c.ellipse(cx + 16, top + 58, 16, 10);
    fillStroke(p, p.c("pink"), 3.5);
    c.fillEllipse(cx, top + 58, 8, 8, p.c("pink"));
}

// Scrambles the bits so that nearby inputs give unrelated outputs. Unsigned arithmetic wraps by
// definition, and each step can be undone, so different inputs never meet in one output. Zero
// stays zero.
uint32_t mixBits(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

} // namespace

void drawRinmeFace(PaintContext& p, double x, double y, double scale, int face) {
    cairo_t* cr = p.canvas.cr();
    cairo_save(cr);
    // The clip is set before the translate and scale, so it is given in the caller's units; at
    // scale 0.5 it is 180 x 180. It keeps the drawing out of neighbouring cells, and cairo_restore
    // lifts it again.
    cairo_rectangle(cr, x, y, 360 * scale, 360 * scale);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // In C++ the remainder of a negative number is negative, hence the second step: face -1 gives
    // -1, then 19, and stays 19. Face 23 wraps to 3, so the index is in 0..19 for every input.
    const Expression& e = FACES[((face % 20) + 20) % 20];
    shoulders(p, 180, 282, e.extras & ArmsUp);
    head(p, 180, 160, e);
    cairo_restore(cr);
}

void drawRinmeBody(PaintContext& p, const Rect& box, int pose) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The smaller ratio wins, so the figure keeps its proportions and is centred along the other
    // side: a box of 840 x 410 gives min(2, 1) = 1.
    double s = std::min(box.w / 420, box.h / 410);
    cairo_translate(cr, box.cx(), box.cy());
    cairo_scale(cr, s, s);
    // body space: head centre (0, -70), feet near y = 190
    const Colour& ink = p.c("ink");
    // Using the middle point for both controls pulls the limb towards it without touching it. At
    // half way the curve is at (start + 6 * middle + end) / 8, so the first leg below passes x =
    // (-20 - 360 - 110) / 8 = -61.25. Ink 30 wide under colour 20 wide leaves an edge of 5.
    auto limb = [&](double x0, double y0, double x1, double y1, double x2, double y2, const Colour& col) {
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x1, y1, x1, y1, x2, y2);
        strokeLine(cr, ink, 30);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x1, y1, x1, y1, x2, y2);
        strokeLine(cr, col, 20);
    };
    // Pose 0 is the running figure and any other value gives the one with both arms up. Limbs come
    // before the dress because they start inside it, legs at y = 120 and arms at y = 60, and the
    // dress hides those ends. Each shoe follows its leg to cover the lower end.
    if (pose == 0) {
        limb(-20, 120, -60, 150, -110, 140, p.c("skin")); // back leg
        limb(20, 120, 50, 160, 40, 200, p.c("skin"));     // front leg
        c.fillEllipse(-118, 140, 20, 14, p.c("pink"));
        c.ellipse(-118, 140, 20, 14);
        strokeLine(cr, ink, 4);
        c.fillEllipse(50, 204, 24, 14, p.c("pink"));
        c.ellipse(50, 204, 24, 14);
        strokeLine(cr, ink, 4);
        limb(-40, 60, -100, 70, -120, 20, p.c("sky-deep"));
        limb(40, 60, 100, 90, 140, 60, p.c("sky-deep"));
    } else {
        limb(-20, 120, -30, 160, -40, 195, p.c("skin"));
        limb(20, 120, 30, 160, 40, 195, p.c("skin"));
        c.fillEllipse(-44, 200, 24, 14, p.c("pink"));
        c.ellipse(-44, 200, 24, 14);
        strokeLine(cr, ink, 4);
        c.fillEllipse(44, 200, 24, 14, p.c("pink"));
        c.ellipse(44, 200, 24, 14);
        strokeLine(cr, ink, 4);
        limb(-40, 60, -100, 20, -130, -60, p.c("sky-deep"));
        limb(40, 60, 100, 20, 130, -60, p.c("sky-deep"));
    }
    // dress
    cairo_move_to(cr, -50, 40);
    cairo_line_to(cr, 50, 40);
    cairo_line_to(cr, 75, 135);
    // The controls at y = 145 make the hem sag to 142.5 in the middle, from 135 at the corners.
    cairo_curve_to(cr, 30, 145, -30, 145, -75, 135);
    cairo_close_path(cr);
    fillStroke(p, p.c("sky-deep"), 6);
    cairo_move_to(cr, -30, 42);
    cairo_line_to(cr, 0, 80);
    cairo_line_to(cr, 30, 42);
    cairo_close_path(cr);
    fillStroke(p, p.c("white"), 4);
    cairo_save(cr);
    // The inner save limits this smaller scale to the head. It is drawn about its own origin, now
    // at (0, -100), and its 276 wide hair comes out about 215 body units wide.
    cairo_translate(cr, 0, -100);
    cairo_scale(cr, 0.78, 0.78);
    // The raised arms of the second pose come from the limbs above, since shoulders is not called
    // here.
    head(p, 0, 0, FACES[pose == 0 ? 1 : 16]);
    cairo_restore(cr);
    cairo_restore(cr);
}

void drawBird(PaintContext& p, const Rect& box) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Design space is 240 x 172 around the box centre, with the bird facing right: the tail
    // reaches x = -115 and the beak x = 112.
    double s = std::min(box.w / 240, box.h / 172);
    cairo_translate(cr, box.cx(), box.cy());
    cairo_scale(cr, s, s);
    // tail, body, wing, face
    cairo_move_to(cr, -70, 0);
    cairo_line_to(cr, -115, -30);
    cairo_line_to(cr, -110, 20);
    cairo_close_path(cr);
    fillStroke(p, p.c("mint-deep"), 5);
    c.ellipse(0, 5, 85, 70);
    fillStroke(p, p.c("sky-deep"), 6);
    c.fillEllipse(10, 30, 55, 38, p.c("white").withAlpha(0.85));
    cairo_move_to(cr, -30, -10);
    // The wing's top comes to y = -0.25 * 10 - 0.75 * 90 = -70, just above the body's top edge at
    // 5 - 70 = -65.
    cairo_curve_to(cr, -60, -90, 30, -90, 20, -10);
    cairo_close_path(cr);
    fillStroke(p, p.c("sky"), 5);
    c.fillEllipse(42, -18, 12, 15, p.c("ink"));
    c.fillEllipse(46, -23, 4, 5, p.c("white"));
    cairo_move_to(cr, 78, -10);
    cairo_line_to(cr, 112, 2);
    cairo_line_to(cr, 78, 14);
    cairo_close_path(cr);
    fillStroke(p, p.c("orange"), 4);
    c.fillEllipse(50, 15, 12, 7, p.c("cheek").withAlpha(0.7));
    cairo_restore(cr);
}

void drawWingedTile(PaintContext& p, const Rect& box, const std::string& kana) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    double s = std::min(box.w / 234, box.h / 163);
    cairo_translate(cr, box.cx(), box.cy());
    cairo_scale(cr, s, s);
    for (int side = -1; side <= 1; side += 2) {
        // The wings start at x = 45, inside the tile's half width of 62, so the tile painted
        // afterwards hides their roots.
        cairo_move_to(cr, side * 45, -10);
        cairo_curve_to(cr, side * 90, -80, side * 120, -60, side * 112, -30);
        cairo_curve_to(cr, side * 125, -10, side * 110, 10, side * 95, 8);
        cairo_curve_to(cr, side * 100, 25, side * 80, 35, side * 45, 20);
        cairo_close_path(cr);
        fillStroke(p, p.c("white"), 5);
    }
    c.roundRect({-62, -66, 124, 132}, 16);
    fillStroke(p, p.c("pink"), 6);
    // The gloss fades from half white to nothing over the upper part of the tile. It goes on
    // before the letter, so the letter keeps its full colour.
    c.gradientRound({-56, -60, 112, 50}, 12, p.c("white").withAlpha(0.5), p.c("white").withAlpha(0));
    TextStyle t;
    t.face = Face::Glyph;
    t.size = 96;
    t.weight = 400;
    t.fill = p.c("white");
    t.outline = p.c("ink");
    t.outlineWidth = 12;
    c.text({-56, -60, 112, 118}, kana, t);
    cairo_restore(cr);
}

void drawFriend(PaintContext& p, const Rect& box, int series, int index) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    // Each feature from its own hash, so that neighbours differ in more than one way.
    auto pick = [&](int feature, int choices) {
        // Gives a value from 0 to choices - 1 that is fixed for a series, index and feature. The
        // key series * 64 + index stays distinct between series only while index is below 64. A
        // new feature needs an unused feature number, or its choice will be tied to an existing
        // one.
        return static_cast<int>(
            mixBits(mixBits(static_cast<uint32_t>(series * 64 + index)) + feature * 0x9E3779B9u) %
            static_cast<uint32_t>(choices));
    };
    const char* bodies[] = {"pink", "sky-deep", "mint-deep", "sun", "orange", "lilac", "peach", "hair"};
    // colours walk round the palette so no two neighbours on a sheet share one
    const Colour body = p.c(bodies[(index * 3 + series + pick(0, 2)) % 8]);
    const Colour belly = p.c("white").mix(body, 0.15);
    // Ears walk in the same way, but the step is 0, 1 or 2, so two friends in a row can share
    // them. The value 5 falls to the hat in the default case, and extra 4 means no extra at all.
    int ears = (index + series * 2 + pick(1, 2)) % 6, eyes = pick(2, 3), mouthKind = pick(3, 3),
        extra = pick(4, 5);
    // Ranges from 0.85 to 1.05 in steps of 0.05. It scales heights and vertical offsets but not
    // widths, so ears, feet and face follow the body's edge as it gets flatter or taller.
    double squash = 0.85 + pick(5, 5) * 0.05;
    cairo_save(cr);
    cairo_rectangle(cr, box.x + 50 * box.w / 250, box.y + 155 * box.h / 250, 200 * box.w / 250,
                    95 * box.h / 250);
    cairo_clip(cr);
    // The free mode draws the sheet over the board preview, 50 pixels off the screen's left edge: the
    // friend sits in the strip the preview leaves free (x 50-250, y 155-250 of the cell), left of the
    // score label. It is about 265 units tall from the antenna's tip to the feet.
    double s = box.w / 250 * 0.34;
    // Positions are fractions of the box, but the scale comes from its width alone, so a box that
    // is not square does not stretch the friend. In a 250 x 250 box the 190 wide body becomes 64.6
    // wide, from x = 87.7 to 152.3.
    cairo_translate(cr, box.x + 120 * box.w / 250, box.y + 214 * box.h / 250);
    cairo_scale(cr, s, s);
    const Colour& ink = p.c("ink");
    // ears behind the body
    switch (ears) {
    case 0: // cat
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 30, -70 * squash);
            cairo_line_to(cr, side * 70, -120 * squash);
            cairo_line_to(cr, side * 78, -50 * squash);
            cairo_close_path(cr);
            fillStroke(p, body, 5);
        }
        break;
    case 1: // rabbit
        for (int side = -1; side <= 1; side += 2) {
            c.ellipse(side * 35, -125 * squash, 17, 48);
            fillStroke(p, body, 5);
            c.fillEllipse(side * 35, -122 * squash, 7, 32, p.c("pink-soft"));
        }
        break;
    case 2: // bear
        for (int side = -1; side <= 1; side += 2) {
            c.ellipse(side * 62, -72 * squash, 24, 24);
            fillStroke(p, body, 5);
            c.fillEllipse(side * 62, -72 * squash, 11, 11, p.c("pink-soft"));
        }
        break;
    case 3: // antenna
        cairo_move_to(cr, 0, -85 * squash);
        // The tip and its ball have fixed heights, while the foot follows squash; a flatter friend
        // therefore gets a longer antenna. The foot lies inside the body, which is painted over
        // it.
        cairo_curve_to(cr, 10, -120, 30, -130, 30, -140);
        strokeLine(cr, ink, 5);
        c.ellipse(30, -146, 13, 13);
        fillStroke(p, p.c("sun"), 4);
        break;
    case 4: // sprout
        cairo_move_to(cr, 0, -85 * squash);
        cairo_line_to(cr, 0, -118);
        strokeLine(cr, ink, 5);
        for (int side = -1; side <= 1; side += 2) {
            c.ellipse(side * 20, -124, 22, 11);
            fillStroke(p, p.c("mint-deep"), 4);
        }
        break;
    default: // none: a little hat instead
        c.roundRect({-40, -125 * squash, 80, 50}, 10);
        fillStroke(p, p.c("ink-soft"), 4);
        c.roundRect({-62, -82 * squash, 124, 14}, 7);
        fillStroke(p, p.c("ink-soft"), 4);
        c.fillRound({-40, -95 * squash, 80, 10}, 0, p.c("pink"));
        break;
    }
    // body
    c.ellipse(0, 0, 95, 92 * squash);
    fillStroke(p, body, 6);
    c.fillEllipse(0, 32 * squash, 58, 46 * squash, belly);
    // feet
    for (int side = -1; side <= 1; side += 2) {
        c.ellipse(side * 42, 88 * squash, 26, 14);
        fillStroke(p, body, 5);
    }
    // face
    double ey = -18 * squash;
    for (int side = -1; side <= 1; side += 2) {
        double x = side * 32;
        if (eyes == 0) {
            c.fillEllipse(x, ey, 9, 12, ink);
            // The highlight offset is not multiplied by side, so both eyes catch the light on the
            // same side.
            c.fillEllipse(x + 3, ey - 4, 3.5, 4, p.c("white"));
        } else if (eyes == 1) {
            cairo_move_to(cr, x - 12, ey + 4);
            cairo_curve_to(cr, x - 6, ey - 10, x + 6, ey - 10, x + 12, ey + 4);
            strokeLine(cr, ink, 5);
        } else {
            c.fillEllipse(x, ey, 14, 16, p.c("white"));
            c.ellipse(x, ey, 14, 16);
            strokeLine(cr, ink, 3.5);
            c.fillEllipse(x + 2, ey + 3, 8, 10, ink);
            c.fillEllipse(x + 5, ey - 1, 3, 3, p.c("white"));
        }
        c.fillEllipse(side * 55, ey + 24, 13, 7, p.c("cheek").withAlpha(0.7));
    }
    double my = 12 * squash;
    // Kind 0 is one arc, kind 1 two arcs meeting in the middle, and kind 2 an open mouth, whose
    // path must be closed because it is filled.
    if (mouthKind == 0) {
        cairo_move_to(cr, -12, my);
        cairo_curve_to(cr, -6, my + 9, 6, my + 9, 12, my);
        strokeLine(cr, ink, 4.5);
    } else if (mouthKind == 1) {
        cairo_move_to(cr, -14, my);
        cairo_curve_to(cr, -12, my + 8, -2, my + 8, 0, my);
        cairo_curve_to(cr, 2, my + 8, 12, my + 8, 14, my);
        strokeLine(cr, ink, 4);
    } else {
        cairo_move_to(cr, -12, my - 2);
        cairo_curve_to(cr, -8, my + 16, 8, my + 16, 12, my - 2);
        cairo_close_path(cr);
        fillStroke(p, p.c("pink").mix(ink, 0.3), 3.5);
    }
    // something to tell friends apart
    switch (extra) {
    case 0: // bow
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 0, 52 * squash);
            cairo_line_to(cr, side * 26, 40 * squash);
            cairo_line_to(cr, side * 26, 66 * squash);
            cairo_close_path(cr);
            fillStroke(p, p.c("pink"), 3.5);
        }
        c.fillEllipse(0, 53 * squash, 7, 7, p.c("pink"));
        break;
    case 1: // star on the forehead
        c.star(0, -58 * squash, 13, 6);
        fillStroke(p, p.c("sun"), 3);
        break;
    case 2: // scarf
        c.roundRect({-70, 48 * squash, 140, 18}, 9);
        fillStroke(p, p.c("sky"), 3.5);
        break;
    case 3: // freckles of sparkle
        // Placed at the upper right, outside the body's ellipse; unlike the other extras it does
        // not move with squash.
        sparkle(p, 85, -80, 14);
        break;
    default:
        break;
    }
    // Also lifts the strip's clip, which would otherwise cut off whatever is drawn next.
    cairo_restore(cr);
}

} // namespace VzArt
