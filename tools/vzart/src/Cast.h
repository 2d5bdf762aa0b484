// The story's partners, drawn with the same hand as the protagonist: the keeper Sobe, the stargazer Karuno,
// the skater Yuchika, the windmill keeper Tamikaze, the painter Horone, the penguin postman Penji and the
// boy of the tower, Rokube. Members are numbered as the script's speakers (1..7).
#pragma once

#include "Painter.h"

#include <string>

namespace VzArt {

constexpr int CAST_MEMBERS = 7;
constexpr int CAST_FACES = 8; // smile, happy, talking, surprised, thinking, sad, cross, shy

// The member number of a script name (そべ 1 .. ろくべ 7); 0 for any other name.
int castMember(const std::string& name);
// Member m's face f filling a 360 x 360 box at (x, y), drawn at `scale` of that size.
void drawCastFace(PaintContext& p, int member, int face, double x, double y, double scale);
// A hooded figure with a question mark: the one still hidden in the tower.
void drawHiddenFigure(PaintContext& p, double x, double y, double scale);

} // namespace VzArt
