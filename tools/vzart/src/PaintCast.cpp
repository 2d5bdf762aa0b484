// The partners' face sheets and the story's chapter-partner sheet.
#include "Cast.h"
#include "Style.h"

#include <cstdio>

namespace VzArt {

void paintCastSheet(PaintContext& p) {
    int member = 0;
    std::sscanf(p.picture.path.c_str(), "chara/%d", &member);
    for (const Unit& u : p.units) {
        if (u.kind != "face") {
            p.unknown(u);
        }
        // faces stand in one row, numbered from the left
        int face = static_cast<int>(u.rect.x / u.rect.h);
        // The scene draws the partner over the text box, whose text starts 310 rows down the cell: the
        // body fades out above it so the words stay readable on any costume.
        cairo_t* cr = p.canvas.cr();
        double s = u.rect.h / 360;
        cairo_push_group(cr);
        drawCastFace(p, member, face, u.rect.x, u.rect.y, s);
        cairo_pop_group_to_source(cr);
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, u.rect.y + 268 * s, 0, u.rect.y + 330 * s);
        cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
        cairo_mask(cr, fade);
        cairo_pattern_destroy(fade);
    }
}

void paintStoryChara(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        if (u.kind != "partner" && u.kind != "hidden") {
            p.unknown(u);
        }
        // The board preview covers the cell but for its lower middle: the portrait stays there, in a
        // round badge, and leaves the right part to the memo balloon's tail.
        double s = u.rect.w / 250;
        Rect free{u.rect.x + 50 * s, u.rect.y + 155 * s, 200 * s, 95 * s};
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_rectangle(cr, free.x, free.y, free.w, free.h);
        cairo_clip(cr);
        double bx = free.x + 58 * s, by = free.y + 50 * s, br = 44 * s;
        c.fillEllipse(bx, by + 2 * s, br, br, p.c("shade"));
        c.fillEllipse(bx, by, br, br, p.c(u.kind == "hidden" ? "grey" : "pink-soft"));
        c.ellipse(bx, by, br, br);
        c.set(p.c("white"));
        cairo_set_line_width(cr, 4 * s);
        cairo_stroke(cr);
        double scale = 0.27 * s, size = 360 * scale;
        if (u.kind == "hidden") {
            drawHiddenFigure(p, bx - size / 2, by - 50 * s, scale);
        } else {
            drawCastFace(p, castMember(u.meaning), 0, bx - size / 2, by - 50 * s, scale);
        }
        cairo_restore(cr);
        // a name plate beside the badge, under where the memo balloon ends
        Rect plate{free.x + 92 * s, free.y + 68 * s, 104 * s, 25 * s};
        c.fillRound(plate, 12 * s, p.c("white"));
        c.strokeRound(plate, 12 * s, p.c("pink"), 2.5 * s);
        inkText(p, plate.inset(8 * s, 2 * s), u.kind == "hidden" ? "？？？" : u.meaning, 17 * s);
    }
}

} // namespace VzArt
