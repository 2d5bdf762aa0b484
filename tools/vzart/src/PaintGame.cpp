// Pictures of the game screen: frame, wall, piece list, balloon, square marks, tiles, glyphs, popups,
// clear-condition words, pause and result pictures, the selector.
#include "Style.h"

#include <cmath>
#include <stdexcept>

namespace VzArt {

namespace {

void clearRect(Canvas& c, const Rect& r, double radius) {
    cairo_save(c.cr());
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.roundRect(r, radius);
    cairo_fill(c.cr());
    cairo_restore(c.cr());
}

// Rotating arrow for the turning squares: an arc with a head; clockwise when cw.
void turnArrow(PaintContext& p, double cx, double cy, double r, double start, double sweep, bool cw,
               double width) {
    cairo_t* cr = p.canvas.cr();
    double end = cw ? start + sweep : start - sweep;
    cairo_new_path(cr);
    if (cw) {
        cairo_arc(cr, cx, cy, r, start, end);
    } else {
        cairo_arc_negative(cr, cx, cy, r, start, end);
    }
    p.canvas.set(p.c("ink").withAlpha(0.35));
    cairo_set_line_width(cr, width + 4);
    cairo_stroke_preserve(cr);
    p.canvas.set(p.c("white").withAlpha(0.9));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // head: a triangle tangent to the arc at its end
    double ex = cx + r * std::cos(end), ey = cy + r * std::sin(end);
    double tx = -std::sin(end) * (cw ? 1 : -1), ty = std::cos(end) * (cw ? 1 : -1);
    double nx = std::cos(end), ny = std::sin(end);
    double len = width * 1.9, half = width * 1.35;
    cairo_move_to(cr, ex + tx * len, ey + ty * len);
    cairo_line_to(cr, ex + nx * half, ey + ny * half);
    cairo_line_to(cr, ex - nx * half, ey - ny * half);
    cairo_close_path(cr);
    p.canvas.set(p.c("ink").withAlpha(0.35));
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    p.canvas.set(p.c("white").withAlpha(0.9));
    cairo_fill(cr);
}

} // namespace

void paintWall(PaintContext& p) {
    for (const Unit& u : p.units) {
        if (u.kind != "wall") {
            p.unknown(u);
        }
        Canvas& c = p.canvas;
        c.gradientRound(u.rect, 0, p.c("sky").mix(p.c("white"), 0.35), p.c("mint").mix(p.c("white"), 0.3));
        // A quiet polka-dot pattern, offset every other row.
        for (int row = 0; row * 30 < u.rect.h + 30; ++row) {
            for (int col = 0; col * 30 < u.rect.w + 30; ++col) {
                double x = col * 30 + (row % 2) * 15, y = row * 30;
                c.fillEllipse(x, y, 4, 4, p.c("white").withAlpha(0.55));
            }
        }
    }
}

void paintBackground(PaintContext& p) {
    for (const Unit& u : p.units) {
        if (u.kind != "background") {
            p.unknown(u);
        }
        Canvas& c = p.canvas;
        c.gradientRound(u.rect, 0, p.c("cream"), p.c("peach").mix(p.c("cream"), 0.4));
        // stripes along the bottom, where the balloon and the character stand
        for (int i = 0; i < 40; ++i) {
            c.fillRound({i * 40.0 - 20, 560, 20, 40}, 0, p.c("white").withAlpha(0.25));
        }
        // the window through which the wall and the board show
        Rect window{104, 12, 542, 418};
        c.fillRound(window.inset(-6), 24, p.c("sky-deep"));
        c.fillRound(window.inset(-2), 20, p.c("white"));
        clearRect(c, window, 18);
        // time box with its label
        panelBox(p, {688, 20, 104, 48}, 14, "white", "sky-deep", 3);
        inkText(p, {648, 26, 40, 36}, "のこり", 13);
        // clear-condition panel
        panelBox(p, {654, 68, 142, 380}, 16, "paper", "mint-deep", 3);
        inkText(p, {660, 424, 130, 20}, "クリアじょうけん", 14);
        // score box and its label: the label is a tab on the box's rim at the right, where neither the
        // chain counter above (x 30-129, zooming down to y 543 at the left) nor the digits (y 550 on) reach
        panelBox(p, {4, 544, 140, 48}, 12, "white", "pink", 3);
        c.fillRound({86, 534, 54, 17}, 8, p.c("pink"));
        c.strokeRound({86, 534, 54, 17}, 8, p.c("white"), 1.5);
        whiteText(p, {88, 534, 50, 17}, "スコア", 12, 2.5);
    }
}

void paintHolderBack(PaintContext& p) {
    for (const Unit& u : p.units) {
        if (u.kind != "holderbg") {
            p.unknown(u);
        }
        Canvas& c = p.canvas;
        c.gradientRound(u.rect.inset(1), 12, p.c("cream"), p.c("peach").mix(p.c("cream"), 0.5));
        for (int row = 0; row < 10; ++row) {
            double y = 56 + 40 * row;
            c.fillRound({8, y + 2, 46, 38}, 6, p.c("white").withAlpha(0.5));
        }
    }
}

void paintHolder(PaintContext& p) {
    for (const Unit& u : p.units) {
        if (u.kind != "holder") {
            p.unknown(u);
        }
        Canvas& c = p.canvas;
        // caps over the rows that scroll away, sides as a rim
        c.gradientRound({1, 1, 61, 54}, 12, p.c("sky-deep").mix(p.c("white"), 0.2), p.c("sky-deep"));
        c.fillRound({1, 30, 61, 25}, 0, p.c("sky-deep"));
        c.fillRound({1, 418, 61, 19}, 0, p.c("sky-deep"));
        c.fillRound({1, 418, 61, 19}, 8, p.c("sky-deep"));
        c.strokeRound({2, 2, 59, 434}, 12, p.c("ink-soft"), 3);
        c.fillRound({2, 54, 4, 366}, 0, p.c("sky-deep"));
        c.fillRound({57, 54, 4, 366}, 0, p.c("sky-deep"));
        whiteText(p, {6, 12, 51, 30}, "てふだ", 15, 3.5);
    }
}

void paintBalloon(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        if (u.kind == "balloon") {
            Rect body{4, 4, 512, 126};
            cairo_t* cr = c.cr();
            // the tail points right, towards the character; stroking first and filling over it leaves one
            // outline around body and tail together
            auto shape = [&] {
                c.roundRect(body, 28);
                cairo_move_to(cr, 496, 50);
                cairo_line_to(cr, 541, 66);
                cairo_line_to(cr, 496, 90);
                cairo_close_path(cr);
            };
            shape();
            c.set(p.c("ink-soft"));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            shape();
            c.set(p.c("white"));
            cairo_fill(cr);
            c.strokeRound(body.inset(6), 22, p.c("sky").withAlpha(0.9), 2);
        } else if (u.kind == "small-label") {
            inkText(p, u.rect, u.meaning, 15);
        } else if (u.kind == "digit") {
            TextStyle s;
            s.size = 24;
            s.weight = 900;
            s.fill = p.c("orange");
            s.outline = p.c("ink");
            s.outlineWidth = 4;
            c.text(u.rect, u.meaning, s);
        } else {
            p.unknown(u);
        }
    }
}

void paintFound(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        if (u.kind != "mark") {
            p.unknown(u);
        }
        // Keep 5 pixels clear at the edges: rows of marks touch, and the tile's own border sits there.
        Rect r = u.rect.inset(5);
        const std::string& m = u.meaning;
        // every square: a soft inner sheen so plain squares look like tiles
        c.gradientRound(r, 8, p.c("white").withAlpha(0.35), p.c("white").withAlpha(0.0));
        if (m == "BLOCK") {
            continue;
        }
        if (m == "STAR") {
            c.star(r.cx(), r.cy() + 2, 28, 12);
            c.set(p.c("ink").withAlpha(0.35));
            cairo_set_line_width(c.cr(), 5);
            cairo_stroke_preserve(c.cr());
            c.set(p.c("white").withAlpha(0.9));
            cairo_fill(c.cr());
            continue;
        }
        const std::string arrows[] = {"→", "↓", "←", "↑"};
        for (int k = 0; k < 4; ++k) {
            if (m == arrows[k]) {
                arrowShape(p, r.inset(10, 14), k * M_PI / 2, p.c("white").withAlpha(0.9),
                           p.c("ink").withAlpha(0.35), 4);
                if (k % 2) {
                    // vertical arrows need the box turned too
                }
            }
        }
        if (m.size() == 2 && (m[0] == 'R' || m[0] == 'L')) {
            bool cw = m[0] == 'R';
            double base = (m[1] - '1') * M_PI / 2;
            turnArrow(p, r.cx(), r.cy(), 22, base - M_PI * 0.95, M_PI * 1.45, cw, 6);
        } else if (m == "I1" || m == "I2") {
            double base = m == "I1" ? 0 : M_PI / 2;
            turnArrow(p, r.cx(), r.cy(), 22, base - M_PI * 0.9, M_PI * 0.7, true, 5);
            turnArrow(p, r.cx(), r.cy(), 22, base + M_PI * 0.1, M_PI * 0.7, true, 5);
        }
    }
}

void paintPanel(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        if (u.kind != "tile") {
            p.unknown(u);
        }
        const Rect& r = u.rect;
        double s = r.w / 60.0; // scale against the largest plain tile
        double radius = std::max(2.0, 6 * s * (r.w > 100 ? 0.5 : 1));
        double line = std::max(1.0, 2 * std::sqrt(s));
        Rect face{r.x + line / 2, r.y + line / 2, r.w - line, r.h - line};
        // translucent middle: the backdrop colour behind the tile shows through
        c.fillRound(face, radius, p.c("white").withAlpha(0.14));
        // light from the top, shade at the bottom edge
        c.gradientRound({face.x, face.y, face.w, face.h * 0.45}, radius, p.c("white").withAlpha(0.55),
                        p.c("white").withAlpha(0.0));
        c.fillRound({face.x, face.bottom() - std::max(3.0, 5 * s), face.w, std::max(3.0, 5 * s)}, radius,
                    p.c("ink").withAlpha(0.35));
        c.strokeRound(face, radius, p.c("ink").withAlpha(0.8), line);
        c.strokeRound(face.inset(line * 1.5), radius, p.c("white").withAlpha(0.45), std::max(1.0, line / 2));
    }
}

void paintMoji(PaintContext& p) {
    for (const Unit& u : p.units) {
        if (u.kind != "glyph") {
            p.unknown(u);
        }
        TextStyle s;
        s.face = Face::Glyph;
        s.weight = 400;
        s.size = 150;
        s.fill = p.c("white");
        s.outline = p.c("ink");
        s.outlineWidth = 22;
        // Every kana at one size, so small kana stay smaller than the others, as in print.
        p.canvas.text(u.rect.inset(10), u.meaning, s);
    }
}

void paintDic(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        const Rect& r = u.rect;
        if (u.kind == "popup") {
            panelBox(p, r, 14, "paper", "sky-deep", 3);
        } else if (u.kind == "star") {
            c.star(r.cx(), r.cy() + 1, 9.5, 4.2);
            c.set(p.c("sun"));
            cairo_fill_preserve(c.cr());
            c.set(p.c("ink"));
            cairo_set_line_width(c.cr(), 1.5);
            cairo_stroke(c.cr());
        } else if (u.kind == "frame") {
            panelBox(p, r, 20, "paper", "sky-deep", 5);
            c.fillRound({r.x + 300, r.bottom() - 40, 150, 26}, 13, p.c("sky-deep"));
            whiteText(p, {r.x + 300, r.bottom() - 40, 150, 26}, "ことばずかん", 17, 3);
        } else if (u.kind == "list") {
            // The list frame is cut in three rows (top, body, bottom) of three pieces each; the middle and
            // right pieces repeat the columns from x + 11 on, so the rounded corners stay in the first 11
            // and the last 16 columns, and the right rim lies past the end of the rows' bars.
            double l = r.x, w = r.w;
            const Colour& rim = p.c("sky-deep");
            auto clearOutside = [&](double y, double h) {
                cairo_save(c.cr());
                cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
                cairo_rectangle(c.cr(), l, y, w, h);
                cairo_fill(c.cr());
                cairo_restore(c.cr());
            };
            if (u.meaning == "一覧の中身") {
                c.fillRound({l + 2, r.y, 7, r.h}, 0, rim);
                c.fillRound({l + 9, r.y, w - 17, r.h}, 0, p.c("paper"));
                c.fillRound({l + w - 8, r.y, 7, r.h}, 0, rim);
            } else {
                bool top = u.meaning == "一覧の上端";
                double y = top ? r.y + 2 : r.y - 20;
                c.fillRound({l + 2, y, w - 3, r.h + 18}, 9, rim);
                // a title band of small stars, spaced so that the repeated pieces keep the rhythm
                double bandY = top ? r.y + 6 : r.bottom() - 20;
                for (double x = l + 31; x < l + w - 16; x += 40) {
                    c.star(x, bandY + 7, 5, 2.2);
                    c.set(p.c("white"));
                    cairo_fill(c.cr());
                }
                if (top) {
                    c.fillRound({l + 9, r.y + 18, w - 17, r.h}, 4, p.c("paper"));
                    clearOutside(r.bottom(), 30);
                } else {
                    c.fillRound({l + 9, r.y - 20, w - 17, r.h + 6}, 4, p.c("paper"));
                    clearOutside(r.y - 30, 30);
                }
            }
        } else if (u.kind == "icon") {
            bool special = u.meaning.find("★") != std::string::npos;
            c.fillRound(r.inset(2), 10, p.c(special ? "sun" : "mint"));
            c.strokeRound(r.inset(2), 10, p.c("ink-soft"), 1.5);
            if (special) {
                c.star(r.x + 15, r.cy(), 8, 3.5);
                c.set(p.c("white"));
                cairo_fill_preserve(c.cr());
                c.set(p.c("ink"));
                cairo_set_line_width(c.cr(), 1.2);
                cairo_stroke(c.cr());
                inkText(p, {r.x + 24, r.y, r.w - 26, r.h}, "とく", 14);
            } else {
                inkText(p, r.inset(4, 2), "ことば", 14);
            }
        } else if (u.kind == "row") {
            // pieces of one long bar: a rounded start, then a band that runs on through the first piece's
            // end (x 460) and stops square there, which the last piece draws just inside the list's rim
            cairo_save(c.cr());
            cairo_rectangle(c.cr(), r.x, r.y, r.w - 5, r.h);
            cairo_clip(c.cr());
            c.fillRound({r.x, r.y + 2, r.w + 20, r.h - 4}, 8, p.c("sky").withAlpha(0.45));
            cairo_restore(c.cr());
            for (double x = r.x + 8; x < r.right() - 8; x += 8) {
                c.fillEllipse(x, r.bottom() - 3, 1.2, 1.2, p.c("ink-soft").withAlpha(0.6));
            }
        } else {
            p.unknown(u);
        }
    }
}

void paintClearCond(PaintContext& p) {
    for (const Unit& u : p.units) {
        if (u.kind == "char") {
            if (u.meaning == "、") {
                whiteText(p, {u.rect.x, u.rect.y, u.rect.w * 0.6, u.rect.h * 0.85}, u.meaning, 26, 5);
            } else if (u.meaning == "∞") {
                whiteText(p, u.rect.inset(1), u.meaning, 30, 4);
            } else {
                whiteText(p, u.rect.inset(3, 1), u.meaning, 27, 5);
            }
        } else if (u.kind == "digit") {
            // Keep the figure inside the narrow cut (24 pixels in the middle of the 40-pixel cell).
            Rect narrow{u.rect.cx() - 11, u.rect.y + 1, 22, u.rect.h - 2};
            digit(p, narrow, u.meaning, 28, 4.5);
        } else {
            p.unknown(u);
        }
    }
}

void paintSelector(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        if (u.kind == "arrow") {
            Rect r = u.rect.inset(6, 6);
            arrowShape(p, {r.x + 3, r.y + 5, r.w, r.h}, 0, p.c("ink").withAlpha(0.25), p.c("ink"), 0);
            arrowShape(p, r, 0, p.c("orange"), p.c("ink"), 5);
            arrowShape(p, {r.x + 10, r.y + 10, r.w - 30, r.h / 2 - 6}, 0, p.c("white").withAlpha(0.45),
                       p.c("white"), 0);
        } else if (u.kind == "pointer") {
            // points down and to the right: the tip sits at the cell's bottom-right corner. Short enough
            // that the turned tail stays inside the cell: the menu arrow's cell lies right above it.
            cairo_save(c.cr());
            cairo_rectangle(c.cr(), u.rect.x, u.rect.y, u.rect.w, u.rect.h);
            cairo_clip(c.cr());
            cairo_translate(c.cr(), u.rect.right() - 4, u.rect.bottom() - 4);
            cairo_rotate(c.cr(), std::atan2(88, 100));
            cairo_translate(c.cr(), -(u.rect.right() - 4), -(u.rect.bottom() - 4));
            Rect a{u.rect.right() - 4 - 96, u.rect.bottom() - 4 - 23, 96, 46};
            arrowShape(p, a, 0, p.c("pink"), p.c("ink"), 5);
            arrowShape(p, {a.x + 12, a.y + 8, a.w - 42, a.h / 2 - 6}, 0, p.c("white").withAlpha(0.5),
                       p.c("white"), 0);
            cairo_restore(c.cr());
        } else {
            p.unknown(u);
        }
    }
}

void paintPause(PaintContext& p) {
    Canvas& c = p.canvas;
    const char* letterColours[] = {"pink",     "orange", "sun",  "mint-deep",
                                   "sky-deep", "lilac",  "pink", "orange"};
    int letter = 0;
    for (const Unit& u : p.units) {
        const Rect& r = u.rect;
        if (u.kind == "letter") {
            displayText(p, r.inset(2), u.meaning, 78, p.c(letterColours[letter++ % 8]));
        } else if (u.kind == "clear-panel") {
            panelBox(p, r, 18, "paper", "pink", 4);
            inkText(p, {r.x + 22, r.y + 20, 150, 60}, "スコア", 34, TextStyle::Left);
            // the score is written from x 265 leftwards as it grows, on the row y 46..74
            c.fillRound({r.x + 160, r.y + 78, 180, 5}, 2, p.c("pink").withAlpha(0.6));
        } else if (u.kind == "pause-panel") {
            panelBox(p, r, 22, "paper", "sky-deep", 5);
            c.fillRound({r.x + 90, r.y + 4, 150, 30}, 15, p.c("sky-deep"));
            whiteText(p, {r.x + 90, r.y + 4, 150, 30}, "ポーズ", 22, 4);
            const char* items[] = {"つづける", "リトライ", "モードにもどる", "タイトルにもどる"};
            for (int i = 0; i < 4; ++i) {
                Rect row{r.x + 50, r.y + 38 + 43.0 * i, 262, 39};
                c.fillRound(row.inset(0, 3), 14, p.c("sky").withAlpha(0.55));
                inkText(p, row.inset(12, 3), items[i], 26, TextStyle::Left);
            }
            inkText(p, {r.x + 20, r.y + 222, 140, 28}, "スコア", 20);
            inkText(p, {r.x + 170, r.y + 222, 150, 28}, "ハイスコア", 20);
            // The scores are written in white on these boxes.
            c.fillRound({r.x + 24, r.y + 250, 130, 56}, 12, p.c("sky-deep"));
            c.fillRound({r.x + 176, r.y + 250, 140, 56}, 12, p.c("sky-deep"));
        } else if (u.kind == "menu-bar") {
            // item labels, as the catalogue names them, sit right of the arrow positions
            std::vector<double> arrows =
                u.id == "clear-menu" ? std::vector<double>{10, 326} : std::vector<double>{8, 301, 564};
            std::vector<std::string> labels;
            const std::string bar = "／";
            for (size_t from = 0, at = 0; at != std::string::npos; from = at + bar.size()) {
                at = u.meaning.find(bar, from);
                labels.push_back(u.meaning.substr(from, at == std::string::npos ? at : at - from));
            }
            if (labels.size() != arrows.size()) {
                throw std::runtime_error(p.picture.path + " " + u.id + ": " + std::to_string(arrows.size()) +
                                         " items expected in '" + u.meaning + "'");
            }
            c.fillRound(r.inset(1), r.h / 2, p.c("white").withAlpha(0.92));
            c.strokeRound(r.inset(2), r.h / 2 - 1, p.c("sky-deep"), 3);
            for (size_t i = 0; i < arrows.size(); ++i) {
                double x0 = arrows[i] + 52;
                double x1 = i + 1 < arrows.size() ? arrows[i + 1] - 6 : r.w - 10;
                inkText(p, {r.x + x0, r.y + 4, x1 - x0, r.h - 8}, labels[i], 28, TextStyle::Left);
            }
        } else if (u.kind == "banner") {
            Colour fill = u.id == "go" ? p.c("orange") : u.id == "ready" ? p.c("sky-deep") : p.c("lilac");
            c.fillRound(r.inset(4, 10), 34, p.c("white").withAlpha(0.85));
            c.strokeRound(r.inset(4, 10), 34, fill, 4);
            displayText(p, r.inset(16, 10), u.meaning, 64, fill);
        } else {
            p.unknown(u);
        }
    }
}

} // namespace VzArt
