// Stage cards: a miniature of each stage's board, drawn from the stage files that exist.
#include "Style.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace VzArt {

// Each card is drawn back to front: rounded backdrop, then the board's squares row by row. A
// missing stage leaves the card untouched, but a unit of another kind throws and ends the
// painting.
void paintThumbs(PaintContext& p) {
    Canvas& c = p.canvas;
    for (const Unit& u : p.units) {
        if (u.kind != "thumb") {
            p.unknown(u);
        }
        // Skipping three characters turns "stg12" into 12; atoi gives 0 when no digit follows.
        int number = std::atoi(u.meaning.c_str() + 3); // "stg<number>"
        const StageBoard* board = p.stages.find(number);
        if (!board) {
            continue; // no stage file yet: the card stays empty
        }
        const Rect& r = u.rect;
        c.fillRound(r.inset(1), 6, p.c("sky").mix(p.c("white"), 0.4));
        // The tighter direction sets the square size, with 8 units kept free both ways. A 108 by
        // 88 card with a 10 by 10 board gets min(10, 8) = 8, and the spare width is split evenly.
        double cell = std::min((r.w - 8) / board->width, (r.h - 8) / board->height);
        double x0 = r.x + (r.w - cell * board->width) / 2, y0 = r.y + (r.h - cell * board->height) / 2;
        for (int y = 0; y < board->height; ++y) {
            for (int x = 0; x < board->width; ++x) {
                const ::Cell& bc = board->at(x, y); // a square of the board, not a catalogue cell
                // A jumbo piece is drawn once, from its origin square and at its full size; its
                // other squares are skipped so they don't paint over it.
                if (bc.type == CELL_NOTHING || (bc.jumbo > 0 && (bc.jumboX != x || bc.jumboY != y))) {
                    continue;
                }
                double size = cell * std::max(1, bc.jumbo);
                Rect sq{x0 + x * cell, y0 + y * cell, size, size};
                // The colour is packed as 0xRRGGBB and higher bits are ignored: 0xFF8000 becomes
                // 1, 0.5, 0.
                const auto colour = static_cast<std::uint32_t>(bc.color);
                Colour fill{((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                            (colour & 255) / 255.0, 1};
                c.fillRound(sq.inset(0.4), std::max(0.5, cell * 0.15), fill);
                c.strokeRound(sq.inset(0.4), std::max(0.5, cell * 0.15), p.c("ink").withAlpha(0.6),
                              std::max(0.5, cell * 0.08));
                if (bc.type == CELL_STAR) {
                    c.star(sq.cx(), sq.cy(), size * 0.38, size * 0.16);
                    c.set(p.c("white"));
                    cairo_fill(c.cr());
                }
                if (bc.moji != 0) {
                    c.fillEllipse(sq.cx(), sq.cy(), size * 0.25, size * 0.25, p.c("white"));
                }
            }
        }
    }
}

} // namespace VzArt
