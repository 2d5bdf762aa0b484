// Pictures of the menus: title and loading screen, free mode, tutorial, and the character sheets.
#include "Characters.h"
#include "Style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace VzArt {

namespace {

// A row of letters, each on its own coloured tile, like the pieces of the game.
void tileLogo(PaintContext& p, const Rect& r, const std::string& subtitle) {
    // The two arrays run in parallel: tile i takes letters[i] and colours[i], and both the loop
    // and the width sum below count on exactly five entries.
    const char* letters[] = {"ヴ", "ェ", "ル", "モ", "ラ"};
    const char* colours[] = {"pink", "orange", "sun", "mint-deep", "sky-deep"};
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    // Five tiles of 104 and four gaps of 10 make 560, so the row starts 280 left of the cell's
    // middle.
    double size = 104, gap = 10, x0 = r.cx() - (5 * size + 4 * gap) / 2;
    for (int i = 0; i < 5; ++i) {
        double x = x0 + i * (size + gap), y = r.y + 16 + (i % 2 ? 10 : 0);
        cairo_save(cr);
        // The origin moves to the tile's centre before the turn, and the tile's box is laid around
        // that origin, so each tile tilts about its own middle. The restore at the end of the pass
        // undoes both; without it the shifts and tilts would add up from letter to letter.
        cairo_translate(cr, x + size / 2, y + size / 2);
        cairo_rotate(cr, (i % 2 ? 1 : -1) * 0.06);
        Rect tile{-size / 2, -size / 2, size, size};
        // Painted from back to front: shadow, face, sheen, dark lower edge, rim, then the letter.
        // The shadow has to come first so that only its shifted edge shows.
        c.fillRound({tile.x + 4, tile.y + 8, size, size}, 18, p.c("shade"));
        c.fillRound(tile, 18, p.c(colours[i]));
        c.gradientRound(tile.inset(4), 14, p.c("white").withAlpha(0.55), p.c("white").withAlpha(0));
        c.fillRound({tile.x, tile.bottom() - 12, size, 12}, 6, p.c("ink").withAlpha(0.25));
        c.strokeRound(tile, 18, p.c("ink"), 5);
        TextStyle t;
        t.size = 86;
        t.weight = 900;
        t.fill = p.c("white");
        t.outline = p.c("ink");
        t.outlineWidth = 12;
        c.text(tile.inset(8), letters[i], t);
        cairo_restore(cr);
    }
    Rect sub{r.cx() - 150, r.bottom() - 58, 300, 44};
    c.fillRound(sub, 22, p.c("ink"));
    whiteText(p, sub.inset(12, 4), subtitle, 28, 0.1);
    for (int side = -1; side <= 1; side += 2) {
        // The bar is 300 wide, so 175 from the middle puts each star's centre 25 past the bar's
        // end.
        c.star(r.cx() + side * 175, sub.cy(), 16, 7);
        c.set(p.c("sun"));
        cairo_fill_preserve(cr);
        c.set(p.c("ink"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

} // namespace

namespace {

// The title screen draws its cells at different x (logo 115, loading caption 125, key caption and cursor bar
// 120, item labels 270): each cell's content is centred on the screen's middle column, x 400, wherever in
// its cell that falls, so that logo, captions, labels and bar line up.
Rect centredOnScreen(const Rect& r, double screenX, double width) {
    // Turns the screen's x 400 into a place in the cell: for a cell drawn at screen x 115 it lies
    // 285 in from the cell's left edge.
    double centre = r.x + 400 - screenX;
    // The half width is cut to the nearer cell edge, so the box stays centred and never leaves the
    // cell. With screenX 270 the centre is 130 in, so the box is at most 260 wide however wide the
    // cell is. The centre must lie inside the cell, or the half width turns negative.
    double half = std::min({width / 2, centre - r.x, r.right() - centre});
    return {centre - half, r.y, 2 * half, r.h};
}

} // namespace

// Draws each unit by its kind, in list order, on one shared canvas. Logo, captions, menu labels
// and bar go through centredOnScreen, whose screenX must match the x at which the game draws that
// cell; if one changes alone, that line slips off the common middle.
void paintTitle(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        const Rect& r = u.rect;
        if (u.kind == "logo") {
            tileLogo(p, centredOnScreen(r, 115, r.w), "ことばパズル");
        } else if (u.kind == "caption") {
            double screenX = u.id == "loading-caption" ? 125 : 120;
            inkText(p, centredOnScreen(r, screenX, r.w).inset(6, 2), u.meaning, 30);
        } else if (u.kind == "menu") {
            inkText(p, centredOnScreen(r, 270, r.w).inset(4, 1), u.meaning, 31);
        } else if (u.kind == "badge") {
            cairo_t* cr = c.cr();
            Rect b = r.inset(3);
            // The face is 4 shorter than the inset box to leave the shadow visible below it. The
            // shadow ends 2 past that box at the right and bottom, which the inset of 3 keeps
            // within the cell.
            c.fillRound({b.x + 2, b.y + 4, b.w, b.h - 2}, 22, p.c("shade"));
            c.fillRound({b.x, b.y, b.w, b.h - 4}, 22, p.c("sun"));
            c.strokeRound({b.x, b.y, b.w, b.h - 4}, 22, p.c("ink"), 3);
            // label on top, room for the digits across the middle (rows 18..42), % at the right
            c.fillRound({r.x + 16, r.y + 44, 66, 4}, 2, p.c("white").withAlpha(0.8));
            inkText(p, {r.x + 14, r.y + 3, 70, 16}, "たっせい", 13);
            inkText(p, {r.x + 74, r.y + 20, 20, 22}, "%", 18);
            (void)cr;
        } else if (u.kind == "digit") {
            digit(p, r, u.meaning, 20, 3.5);
        } else if (u.kind == "bar") {
            // The centre lies 280 into the cell, so the full 380 needs a cell at least 470 wide;
            // in a narrower one the bar shrinks evenly on both sides.
            Rect bar = centredOnScreen(r, 120, 380).inset(3);
            c.fillRound(bar, 24, p.c("sun").withAlpha(0.55));
            c.strokeRound(bar, 24, p.c("orange"), 3);
            c.star(bar.x + 27, bar.cy(), 13, 6);
            c.set(p.c("orange"));
            cairo_fill(c.cr());
            // No colour is set again here: cairo's fill uses up the path but keeps the source, so
            // this star is orange too.
            c.star(bar.right() - 27, bar.cy(), 13, 6);
            cairo_fill(c.cr());
        } else if (u.kind == "runner") {
            drawRinmeBody(p, r, 0);
        } else if (u.kind == "bird") {
            drawBird(p, r);
        } else if (u.kind == "tile") {
            drawWingedTile(p, r, "あ");
        } else {
            p.unknown(u);
        }
    }
}

// Draws each unit by its kind. The order inside a branch is the layering, later shapes covering
// earlier ones, and the shared cairo context carries colour and line width on, so each branch sets
// what it needs before painting.
void paintFree(PaintContext& p) {
    Canvas& c = p.canvas;
    cairo_t* cr = c.cr();
    for (const Unit& u : p.units) {
        const Rect& r = u.rect;
        if (u.kind == "bar") {
            // drawn tinted light blue: keep it white and grey so the tint decides the colour
            c.fillRound(r.inset(1), 18, p.c("white"));
            // Stripes 14 wide at a step of 28 leave gaps as wide as the stripes.
            for (double x = r.x + 10; x < r.right() - 10; x += 28) {
                c.fillRound({x, r.y + 8, 14, r.h - 16}, 7, Colour{0.9, 0.9, 0.9, 1});
            }
            c.strokeRound(r.inset(2), 17, Colour{0.55, 0.55, 0.6, 1}, 3);
        } else if (u.kind == "heading") {
            c.star(r.x + 26, r.cy(), 20, 9);
            c.set(p.c("sun"));
            cairo_fill_preserve(cr);
            c.set(p.c("ink"));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            inkText(p, {r.x + 52, r.y, r.w - 56, r.h}, u.meaning, 42, TextStyle::Left);
        } else if (u.kind == "series-panel") {
            panelBox(p, r, 24, "paper", "sky-deep", 5);
            inkText(p, {r.x + 20, r.y + 8, r.w - 40, 32}, "シリーズをえらんでね", 22);
            inkText(p, {r.x + 20, r.bottom() - 48, r.w - 40, 30}, "Ｚできめる　Ｘでもどる", 18);
        } else if (u.kind == "series") {
            static int n = 0;
            const char* fills[] = {"mint", "sky", "pink-soft", "cream", "peach",
                                   "mint", "sky", "pink-soft", "lilac"};
            // atoi reads the number at the start of the text and stops at the first other
            // character; the colours count from 0, so series 1 takes the first one.
            int i = std::atoi(u.meaning.c_str()) - 1;
            (void)n;
            // Adding 9 before the remainder keeps the index valid when the text has no leading
            // number: atoi gives 0, i is -1, and (-1 + 9) % 9 picks the last colour. A tenth
            // series would wrap round to the first.
            c.fillRound(r.inset(2), 20, p.c(fills[(i + 9) % 9]));
            c.strokeRound(r.inset(2), 20, p.c("ink-soft"), 2.5);
            c.fillEllipse(r.x + 56, r.cy(), 16, 16, p.c("white"));
            c.ellipse(r.x + 56, r.cy(), 16, 16);
            c.set(p.c("ink-soft"));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // The text is split at its first space, number before and name after. Without a space
            // both parts are the whole text, because npos + 1 wraps to 0.
            std::string number = u.meaning.substr(0, u.meaning.find(' '));
            std::string name = u.meaning.substr(u.meaning.find(' ') + 1);
            // This box runs from 42 to 70, so its middle falls on the disc's centre at 56.
            inkText(p, {r.x + 42, r.y + 6, 28, r.h - 12}, number, 22);
            inkText(p, {r.x + 80, r.y + 4, r.w - 90, r.h - 8}, name, 24, TextStyle::Left);
        } else if (u.kind == "grid") {
            // one frame; its top and bottom rims are cut again to be drawn in front of the cards
            c.fillRound(r, 20, p.c("sky-deep"));
            // Leaves a rim of 8 at the sides, 12 at the top and 15 at the bottom; the cuts for the
            // front rims depend on these sizes.
            c.fillRound({r.x + 8, r.y + 12, r.w - 16, r.h - 27}, 8, p.c("paper"));
        } else if (u.kind == "lock") {
            c.fillRound(r.inset(1), 6, Colour{0.45, 0.47, 0.55, 0.82});
            Rect body{r.cx() - 16, r.cy() - 4, 32, 24};
            // The shackle is a whole rounded outline whose lower end reaches 8 below the centre.
            // The body, painted afterwards, covers from 4 above to 20 below and hides that end, so
            // the order matters.
            c.roundRect({r.cx() - 11, r.cy() - 22, 22, 30}, 11);
            c.set(p.c("white"));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            c.fillRound(body, 5, p.c("sun"));
            c.strokeRound(body, 5, p.c("ink"), 2.5);
            c.fillEllipse(body.cx(), body.cy() - 2, 3.5, 3.5, p.c("ink"));
        } else if (u.kind == "card") {
            c.fillRound(r.inset(0.5), 8, p.c("white"));
            c.strokeRound(r.inset(1), 8, p.c("ink-soft"), 2);
        } else if (u.kind == "glow") {
            glowRing(p, r, 16);
        } else if (u.kind == "arrow") {
            // The head below is laid out pointing right. With y running down, a negative turn
            // points it up; every text other than the up arrow gives a down arrow.
            double turn = u.meaning == "↑" ? -M_PI / 2 : M_PI / 2;
            cairo_save(cr);
            cairo_translate(cr, r.cx(), r.cy());
            cairo_rotate(cr, turn);
            cairo_move_to(cr, -7, -13);
            cairo_line_to(cr, 7, 0);
            cairo_line_to(cr, -7, 13);
            cairo_close_path(cr);
            cairo_restore(cr);
            // The path survives the restore, since cairo fixes its points when they are added and
            // does not keep the path in the saved state.
            c.set(p.c("orange"));
            cairo_fill_preserve(cr);
            c.set(p.c("ink"));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        } else if (u.kind == "cleared") {
            clearedSeal(p, r);
        } else if (u.kind == "detail") {
            panelBox(p, r, 22, "paper", "mint-deep", 5);
            c.fillRound({r.x + 10, r.y + 6, r.w - 20, 32}, 14, p.c("mint"));
            // the board preview is drawn into this box
            c.fillRound({r.x + 6, r.y + 42, r.w - 12, 312}, 12, p.c("sky").mix(p.c("white"), 0.4));
        } else if (u.kind == "small-label") {
            scoreLabel(p, r, u.meaning);
        } else if (u.kind == "digit") {
            scoreDigit(p, r, u.meaning);
        } else {
            p.unknown(u);
        }
    }
}

// Units are painted in list order, so the picture has to come before whatever overlaps it: it
// fills its whole cell and would cover anything drawn there earlier.
void paintTutorial(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        const Rect& r = u.rect;
        if (u.kind == "picture") {
            c.gradientRound(r, 0, p.c("sky").mix(p.c("white"), 0.3), p.c("mint").mix(p.c("white"), 0.3));
            // The puffs are 80 wide but only 57 apart, so they overlap into one bank; i % 3 sets
            // their centres at y 580, 574 and 568 in turn.
            for (int i = 0; i < 14; ++i) {
                c.fillEllipse(60 + i * 57, 580 - (i % 3) * 6, 40, 26, p.c("white").withAlpha(0.6));
            }
            Rect title{24, 20, 420, 70};
            c.fillRound(title, 35, p.c("ink"));
            whiteText(p, title.inset(20, 8), "チュートリアル", 44, 0.1);
            // name plate and the box the lesson's board preview is drawn into
            panelBox(p, {30, 96, 400, 372}, 22, "paper", "sky-deep", 5);
            // The panel starts at y 96 and this box at 150, which leaves a strip of 54 above it
            // for the name.
            c.fillRound({45, 150, 372, 311}, 12, p.c("sky").mix(p.c("white"), 0.5));
            panelBox(p, {456, 20, 320, 52}, 22, "paper", "pink", 4);
            inkText(p, {470, 26, 292, 40}, "レッスンをえらんでね", 26);
        } else if (u.kind == "lesson") {
            Rect row = r.inset(4, 5);
            c.fillRound({row.x + 2, row.y + 4, row.w, row.h}, 22, p.c("shade"));
            c.fillRound(row, 22, p.c("white"));
            c.strokeRound(row, 22, p.c("sky-deep"), 3);
            inkText(p, {row.x + 60, row.y + 4, row.w - 76, row.h - 8}, u.meaning, 28, TextStyle::Left);
        } else if (u.kind == "glow") {
            glowRing(p, r, 24);
        } else if (u.kind == "cleared") {
            clearedSeal(p, r);
        } else if (u.kind == "runner") {
            // The runner's cell starts in the picture's last rows (which fall below the screen where the
            // picture is drawn): clear them, or the turned runner carries a strip of the picture along.
            cairo_t* cr = c.cr();
            // The save and restore confine the clearing operator to this rectangle; left on, it
            // would make the runner's own shapes erase instead of paint.
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            // (with a margin of a few pixels, which the filtering of a turned sprite reaches into)
            cairo_rectangle(cr, r.x - 2, r.y - 3, r.w + 4, r.h + 3);
            cairo_fill(cr);
            cairo_restore(cr);
            drawRinmeBody(p, r, 1);
        } else {
            p.unknown(u);
        }
    }
}

void paintRinme(PaintContext& p) {
    int face = 0;
    for (const Unit& u : p.units) {
        if (u.kind != "face") {
            p.unknown(u);
        }
        // the face number is the cell's place in the five-per-row grid
        face = static_cast<int>(u.rect.y / 360) * 5 + static_cast<int>(u.rect.x / 360);
        // A cell at x 360, y 720 is face 2 * 5 + 1 = 11. The last factor scales the drawing by
        // cell width, 1 for a cell 360 wide.
        drawRinmeFace(p, u.rect.x, u.rect.y, u.rect.w / 360, face);
    }
}

void paintFreeChara(PaintContext& p) {
    int series = 0;
    // The series comes from the picture's path: "chara/free3.dds" gives 3. A path that does not
    // match up to the number leaves series at 0.
    std::sscanf(p.picture.path.c_str(), "chara/free%d.dds", &series);
    for (const Unit& u : p.units) {
        if (u.kind != "critter") {
            p.unknown(u);
        }
        // Cells are 250 square, four to a row, counted from 0: x 500, y 250 gives 1 * 4 + 2 = 6.
        // The casts drop the fraction, so an offset within a cell does not change its index.
        int index = static_cast<int>(u.rect.y / 250) * 4 + static_cast<int>(u.rect.x / 250);
        drawFriend(p, u.rect, series, index);
    }
}

} // namespace VzArt
