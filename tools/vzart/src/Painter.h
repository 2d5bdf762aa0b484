// Painters draw the pictures: one function per painter name of pictures.tsv. A painter receives the
// picture's art units (the catalogue's cells with overlapping cells of the same kind and meaning merged,
// columns of other cells left out) and must know every kind it is given.
#pragma once

#include "Canvas.h"
#include "Catalogue.h"
#include "StageLibrary.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace VzArt {

struct Unit {
    std::string kind;
    std::string meaning;
    std::string id; // id of the first cell
    Rect rect;
    std::vector<Cell> cells;
};

struct PaintContext {
    Canvas& canvas;
    const Palette& palette;
    const Picture& picture;
    const std::vector<Unit>& units;
    const StageLibrary& stages;

    const Colour& c(const std::string& name) const { return palette[name]; }
    [[noreturn]] void unknown(const Unit& unit) const;
};

using PainterFunction = std::function<void(PaintContext&)>;

// Cells whose kind is "span" are columns made of other cells: they are documented, not painted.
std::vector<Unit> makeUnits(const std::vector<Cell>& cells);
const std::map<std::string, PainterFunction>& painters();

// Painter functions, grouped by the screens they serve.
void paintBlank(PaintContext& p);
void paintTitle(PaintContext& p);
void paintFree(PaintContext& p);
void paintTutorial(PaintContext& p);
void paintThumbs(PaintContext& p);
void paintBackground(PaintContext& p);
void paintWall(PaintContext& p);
void paintHolder(PaintContext& p);
void paintHolderBack(PaintContext& p);
void paintBalloon(PaintContext& p);
void paintFound(PaintContext& p);
void paintPanel(PaintContext& p);
void paintMoji(PaintContext& p);
void paintDic(PaintContext& p);
void paintClearCond(PaintContext& p);
void paintPause(PaintContext& p);
void paintSelector(PaintContext& p);
void paintRinme(PaintContext& p);
void paintFreeChara(PaintContext& p);
void paintStory(PaintContext& p);
void paintCastSheet(PaintContext& p);
void paintStoryChara(PaintContext& p);
void paintStoryBack(PaintContext& p);
void paintStoryTitle(PaintContext& p);
void paintClearIllust(PaintContext& p);

} // namespace VzArt
