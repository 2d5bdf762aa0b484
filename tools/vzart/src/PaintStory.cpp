// The story mode's sheet: the chapter screen (list, grid, details) and the dialogue scene's frame and box.
#include "Style.h"

#include <cmath>
#include <cstdlib>

namespace VzArt {

namespace {

// Keys into the palette, taken in turn by chapterRow, which has the count of six written into its
// modulo.
const char* CHAPTER_FILLS[] = {"sky", "mint", "sun", "peach", "pink-soft", "lilac"};

void starMark(PaintContext& p, double cx, double cy, double r, const Colour& fill) {
    Canvas& c = p.canvas;
    c.star(cx, cy, r, r * 0.45);
    c.set(fill);
    // Filling with preserve keeps the path, so the same star can be outlined without building it
    // again. The outline goes on top and stays whole.
    cairo_fill_preserve(c.cr());
    c.set(p.c("ink"));
    cairo_set_line_width(c.cr(), 3);
    cairo_stroke(c.cr());
}

void leaf(PaintContext& p, double cx, double cy, double len, double turn, const Colour& fill) {
    cairo_t* cr = p.canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len / 4, -len / 3, len / 4, -len / 3, len / 2, 0);
    cairo_curve_to(cr, len / 4, len / 3, -len / 4, len / 3, -len / 2, 0);
    cairo_close_path(cr);
    // Cairo stores path points already transformed, and the path is not part of the saved state,
    // so the turned leaf survives this restore. It is then painted with the caller's own
    // transformation.
    cairo_restore(cr);
    p.canvas.set(fill);
    cairo_fill_preserve(cr);
    p.canvas.set(p.c("ink"));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// "N name" rows: a numbered disc at the left (right of the cleared seal's place) and the name.
void chapterRow(PaintContext& p, const Rect& r, const std::string& meaning, bool closed) {
    Canvas& c = p.canvas;
    int n = std::atoi(meaning.c_str());
    // With no space in the text, find returns npos: the number becomes the whole string, and npos
    // + 1 wraps to 0, so the name does as well.
    std::string number = meaning.substr(0, meaning.find(' '));
    std::string name = meaning.substr(meaning.find(' ') + 1);
    // Chapter 1 takes the first colour ((1 + 5) % 6 = 0) and chapter 7 starts over. Text without a
    // leading number makes atoi return 0, which takes the last colour. A closed row is grey
    // whatever its number.
    Colour fill = closed ? Colour{0.82, 0.83, 0.87, 1} : p.c(CHAPTER_FILLS[(n + 5) % 6]);
    c.fillRound(r.inset(2), 20, fill);
    c.strokeRound(r.inset(2), 20, p.c("ink-soft"), 2.5);
    c.fillEllipse(r.x + 62, r.cy(), 16, 16, p.c("white"));
    c.ellipse(r.x + 62, r.cy(), 16, 16);
    c.set(p.c("ink-soft"));
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
    // The number is drawn on closed rows as well; it is the name that they withhold.
    inkText(p, {r.x + 48, r.y + 6, 28, r.h - 12}, number, 22);
    if (closed) {
        TextStyle s;
        s.size = 24;
        s.fill = p.c("ink-soft");
        s.align = TextStyle::Left;
        c.text({r.x + 88, r.y + 4, r.w - 130, r.h - 8}, "？？？？？", s);
        Rect body{r.right() - 40, r.cy() - 4, 22, 16};
        // The shackle is a rounded box reaching from 12 above the lock's body to 8 inside it. The
        // body is filled afterwards and hides the lower part, leaving an arch.
        c.roundRect({body.cx() - 7, body.y - 12, 14, 20}, 7);
        c.set(p.c("ink-soft"));
        cairo_set_line_width(c.cr(), 3.5);
        cairo_stroke(c.cr());
        c.fillRound(body, 4, p.c("sun"));
        c.strokeRound(body, 4, p.c("ink"), 2);
    } else {
        inkText(p, {r.x + 86, r.y + 4, r.w - 96, r.h - 8}, name, 24, TextStyle::Left);
    }
}

void scrollPanel(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    panelBox(p, r, 24, "paper", "pink", 5);
    inkText(p, {r.x + 20, r.y + 8, r.w - 40, 30}, "しょうをえらんでね", 22);
    // The hint's box is centred 30 pixels above the panel's bottom, the same height as the two
    // leaves that flank it. Move them together.
    inkText(p, {r.x + 20, r.bottom() - 44, r.w - 40, 28}, "Ｚできめる　Ｘでもどる", 18);
    // leaves of the word tree beside the keys' hint, below the rows
    leaf(p, r.x + 24, r.bottom() - 30, 22, -0.5, p.c("mint-deep"));
    leaf(p, r.right() - 24, r.bottom() - 30, 20, 0.6, p.c("mint-deep"));
    (void)c;
}

// One style serves both texts: the small "/8" changes size, fill and outline width but inherits
// the weight and the ink outline. The total is fixed lettering, so it does not follow the number
// of chapters.
void countDigit(PaintContext& p, const Rect& r, const std::string& d) {
    TextStyle s;
    s.size = 44;
    s.weight = 900;
    s.fill = p.c("pink");
    s.outline = p.c("ink");
    s.outlineWidth = 6;
    p.canvas.text({r.x + 8, r.y + 4, r.w - 36, r.h - 24}, d, s);
    s.size = 18;
    s.fill = p.c("white");
    s.outlineWidth = 4;
    p.canvas.text({r.right() - 32, r.y + 26, 28, 24}, "/8", s);
    inkText(p, {r.x + 4, r.bottom() - 18, r.w - 8, 15}, "クリア", 12);
}

// A balloon tail pointing up from the text box towards the speaker; its base covers the box's rim.
void speakerTail(PaintContext& p, const Rect& r, const std::string& rim) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    double apexX = r.cx(), apexY = r.y + 2, baseY = r.y + 34;
    // The filled shape includes a block below the tail that reaches to the cell's bottom. The
    // outline that follows is an open path along the two slanted sides, so no line separates the
    // tail from the box.
    cairo_move_to(cr, apexX, apexY);
    cairo_line_to(cr, r.right() - 2, baseY);
    cairo_line_to(cr, r.right() - 2, r.bottom());
    cairo_line_to(cr, r.x + 2, r.bottom());
    cairo_line_to(cr, r.x + 2, baseY);
    cairo_close_path(cr);
    c.set(p.c("paper"));
    cairo_fill(cr);
    cairo_move_to(cr, r.x + 2, baseY);
    cairo_line_to(cr, apexX, apexY);
    cairo_line_to(cr, r.right() - 2, baseY);
    c.set(p.c(rim));
    cairo_set_line_width(cr, 4);
    // A round join keeps the sharp apex from growing a long spike. The setting is not restored
    // here and so outlasts this call.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void sceneFrame(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    c.fillRound(r.inset(1), 22, p.c("pink"));
    c.gradientRound(r.inset(5), 18, p.c("pink-soft"), p.c("pink"));
    c.strokeRound(r.inset(3), 20, p.c("ink"), 3);
    // the inside shows faintly through the background: keep it light
    Rect inside{r.x + 15, r.y + 15, r.w - 30, r.h - 30};
    // A negative inset grows the rectangle: the ink shape is 2 pixels larger on every side than
    // the paper laid over it, which leaves a thin border around the window.
    c.fillRound(inside.inset(-2), 6, p.c("ink"));
    c.fillRound(inside, 4, p.c("paper"));
    for (auto [x, y] : {std::pair{r.x + 8, r.y + 8},
                        {r.right() - 8, r.y + 8},
                        {r.x + 8, r.bottom() - 8},
                        {r.right() - 8, r.bottom() - 8}}) {
        c.star(x, y, 11, 5);
        c.set(p.c("sun"));
        cairo_fill_preserve(c.cr());
        c.set(p.c("ink"));
        cairo_set_line_width(c.cr(), 2);
        cairo_stroke(c.cr());
    }
}

void textBox(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    // the box's body starts where the speaker tails end; the text sits 60 pixels below the cell's top
    Rect body{r.x + 2, r.y + 32, r.w - 4, r.h - 34};
    // The shadow ends exactly at the body's right and bottom edges, while the paper is inset by 2,
    // so a narrow strip of shade shows there and the shadow adds nothing to the size of the box.
    c.fillRound({body.x + 2, body.y + 4, body.w - 2, body.h - 4}, 20, p.c("shade"));
    c.fillRound(body.inset(2), 18, p.c("paper").withAlpha(0.94));
    c.strokeRound(body.inset(2), 18, p.c("sky-deep"), 4);
    c.strokeRound(body.inset(9), 12, p.c("sky").withAlpha(0.9), 2);
    // "next" mark at the bottom right corner
    cairo_t* cr = c.cr();
    double x = body.right() - 24, y = body.bottom() - 18;
    cairo_move_to(cr, x - 8, y - 6);
    cairo_line_to(cr, x + 8, y - 6);
    cairo_line_to(cr, x, y + 5);
    cairo_close_path(cr);
    c.set(p.c("pink"));
    cairo_fill(cr);
}

// The body is set in 26 pixels from the left and 10 from the bottom to leave the tail room within
// the cell.
void memoBalloon(PaintContext& p, const Rect& r) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    Rect body{r.x + 26, r.y + 4, r.w - 30, r.h - 14};
    // the tail points down-left, at the character below the balloon
    auto tail = [&]() {
        cairo_move_to(cr, body.x + 10, body.bottom() - 44);
        cairo_line_to(cr, r.x + 2, r.bottom() - 4);
        cairo_line_to(cr, body.x + 34, body.bottom() - 6);
        cairo_close_path(cr);
    };
    c.fillRound({body.x + 2, body.y + 5, body.w - 2, body.h - 2}, 26, p.c("shade"));
    // Body and tail are first stroked with a wide line, then both filled white. The fills cover
    // the inner half of the strokes and the seam between the two shapes; finishing one shape
    // before the other would leave a line across the joint.
    c.strokeRound(body, 26, p.c("ink-soft"), 7);
    tail();
    c.set(p.c("ink-soft"));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    c.fillRound(body, 26, p.c("white"));
    // Stroking consumed the path, so the tail is traced again for its fill.
    tail();
    c.set(p.c("white"));
    cairo_fill(cr);
    c.strokeRound(body.inset(7), 20, p.c("pink-soft"), 2);
}

} // namespace

// The unit's kind chooses the drawing, and its meaning supplies the text where there is one. A new
// kind needs its own branch here, or it ends up at p.unknown.
void paintStory(PaintContext& p) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    for (const Unit& u : p.units) {
        const Rect& r = u.rect;
        if (u.kind == "bar") {
            // drawn tinted pink: white and grey only, so the tint decides the colour
            c.fillRound(r.inset(1), 18, p.c("white"));
            for (double x = r.x + 10; x < r.right() - 10; x += 28) {
                c.fillEllipse(x + 7, r.cy(), 6, 6, Colour{0.9, 0.9, 0.9, 1});
            }
            c.strokeRound(r.inset(2), 17, Colour{0.55, 0.55, 0.6, 1}, 3);
        } else if (u.kind == "heading") {
            leaf(p, r.x + 26, r.cy(), 36, -0.6, p.c("mint-deep"));
            // The text starts at 52, past the leaf, which is 36 long and centred at 26 and so ends
            // by 44.
            inkText(p, {r.x + 52, r.y, r.w - 56, r.h}, u.meaning, 42, TextStyle::Left);
        } else if (u.kind == "story-picture") {
            scrollPanel(p, r);
        } else if (u.kind == "chapter") {
            chapterRow(p, r, u.meaning, false);
        } else if (u.kind == "chapter-closed") {
            chapterRow(p, r, u.meaning, true);
        } else if (u.kind == "grid") {
            c.fillRound(r, 20, p.c("pink"));
            // Leaves a pink rim 8 pixels wide around the paper.
            c.fillRound({r.x + 8, r.y + 8, r.w - 16, r.h - 16}, 12, p.c("paper"));
            c.strokeRound(r.inset(1.5), 19, p.c("ink"), 3);
        } else if (u.kind == "cleared") {
            clearedSeal(p, r);
        } else if (u.kind == "detail") {
            panelBox(p, r, 22, "paper", "pink", 5);
            c.fillRound({r.x + 10, r.y + 6, r.w - 20, 32}, 14, p.c("pink-soft"));
            c.fillRound({r.x + 6, r.y + 42, r.w - 12, 312}, 12, p.c("sky").mix(p.c("white"), 0.4));
        } else if (u.kind == "glow") {
            glowRing(p, r, 16);
        } else if (u.kind == "card") {
            c.fillRound(r.inset(0.5), 8, p.c("white"));
            c.strokeRound(r.inset(1), 8, p.c("ink-soft"), 2);
        } else if (u.kind == "count") {
            countDigit(p, r, u.meaning);
        } else if (u.kind == "small-label") {
            scoreLabel(p, r, u.meaning);
        } else if (u.kind == "digit") {
            scoreDigit(p, r, u.meaning);
        } else if (u.kind == "lock") {
            // The cover is slightly see-through, so whatever the lock is laid over still shows
            // faintly.
            c.fillRound(r.inset(1), 6, Colour{0.45, 0.47, 0.55, 0.85});
            TextStyle s;
            s.size = 46;
            s.weight = 900;
            s.fill = p.c("white");
            s.outline = p.c("ink");
            s.outlineWidth = 6;
            c.text(r.inset(6), "？", s);
            starMark(p, r.right() - 14, r.y + 14, 9, p.c("sun"));
        } else if (u.kind == "scene-frame") {
            sceneFrame(p, r);
        } else if (u.kind == "text-box") {
            textBox(p, r);
        } else if (u.kind == "speaker") {
            // The rim must be the colour that textBox uses for its outer border, or the tail will
            // look detached. Both lines are 4 wide.
            speakerTail(p, r, "sky-deep");
            // a dot in the speaker's colour tells who talks even when the faces are hidden
            bool hero = u.id == "marker-protagonist";
            // The id decides the colour: "marker-protagonist" gets the hair colour and any other
            // speaker gets pink.
            c.fillEllipse(r.cx(), r.y + 24, 5, 5, p.c(hero ? "hair" : "pink"));
        } else if (u.kind == "memo") {
            memoBalloon(p, r);
        } else {
            p.unknown(u);
        }
    }
    (void)cr;
}

} // namespace VzArt
