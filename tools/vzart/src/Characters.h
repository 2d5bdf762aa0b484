// The cast, drawn from simple shapes: the protagonist Rinme (faces and small full-body poses), the bird,
// the winged tile and the free-mode friends.
#pragma once

#include "Painter.h"

namespace VzArt {

// Rinme's face number f (0..19) filling a 360 x 360 box at (x, y), drawn at `scale` of that size.
void drawRinmeFace(PaintContext& p, double x, double y, double scale, int face);
// Small full-body Rinme fitted into the box; pose 0 runs, pose 1 swings with her arms up.
void drawRinmeBody(PaintContext& p, const Rect& box, int pose);
void drawBird(PaintContext& p, const Rect& box);
void drawWingedTile(PaintContext& p, const Rect& box, const std::string& kana);
// A friend of the free mode: looks follow from (series, index), the same every run.
void drawFriend(PaintContext& p, const Rect& box, int series, int index);

} // namespace VzArt
