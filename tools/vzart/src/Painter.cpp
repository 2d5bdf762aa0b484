/*
 * Prepares what a painter works on and finds the painter by name. Catalogue cells go through
 * makeUnits, which merges them into units; the caller puts those in a PaintContext and calls the
 * function that painters() holds for the picture. A painter that meets a kind it doesn't know
 * throws through unknown, which names the picture and the cell.
 */
#include "Painter.h"

#include <algorithm>
#include <stdexcept>

namespace VzArt {

void PaintContext::unknown(const Unit& unit) const {
    throw std::runtime_error("painter " + picture.painter + " of " + picture.path + " cannot draw kind '" +
                             unit.kind + "' (cell " + unit.id + ")");
}

namespace {

// The comparisons are strict, so rectangles that only share an edge stay apart: 0 to 10 and 10 to
// 20 don't overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

Rect unite(const Rect& a, const Rect& b) {
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    double x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

// The order of the cells matters: each joins the first unit of its kind and meaning that it
// overlaps, and finished units are not compared with each other.
std::vector<Unit> makeUnits(const std::vector<Cell>& cells) {
    std::vector<Unit> units;
    for (const Cell& cell : cells) {
        if (cell.kind == "span") {
            continue;
        }
        Rect r{double(cell.x), double(cell.y), double(cell.w), double(cell.h)};
        auto same = std::find_if(units.begin(), units.end(), [&](const Unit& u) {
            return u.kind == cell.kind && u.meaning == cell.meaning && overlaps(u.rect, r);
        });
        if (same != units.end()) {
            // The unit keeps its first cell's id while its rectangle grows, so later cells are
            // tested against the larger area: 0 to 10 joined by 8 to 20 becomes 0 to 20.
            same->rect = unite(same->rect, r);
            same->cells.push_back(cell);
        } else {
            units.push_back(Unit{cell.kind, cell.meaning, cell.id, r, {cell}});
        }
    }
    return units;
}

// Built on the first call and kept until the program ends, so references and iterators into it
// stay valid.
const std::map<std::string, PainterFunction>& painters() {
    static const std::map<std::string, PainterFunction> table = {
        {"blank", paintBlank},
        {"title", paintTitle},
        {"free", paintFree},
        {"tutorial", paintTutorial},
        {"thumbs", paintThumbs},
        {"background", paintBackground},
        {"wall", paintWall},
        {"holder", paintHolder},
        {"holderbg", paintHolderBack},
        {"balloon", paintBalloon},
        {"found", paintFound},
        {"panel", paintPanel},
        {"moji", paintMoji},
        {"dic", paintDic},
        {"clearcond", paintClearCond},
        {"pause", paintPause},
        {"selector", paintSelector},
        {"rinme", paintRinme},
        {"freechara", paintFreeChara},
        {"story", paintStory},
        {"cast", paintCastSheet},
        {"storychara", paintStoryChara},
        {"storyback", paintStoryBack},
        {"storytitle", paintStoryTitle},
        {"clearillust", paintClearIllust},
    };
    return table;
}

// Suits only pictures that yield no units, with no cells or just spans; the first unit throws.
void paintBlank(PaintContext& p) {
    for (const Unit& u : p.units) {
        p.unknown(u);
    }
}

} // namespace VzArt
