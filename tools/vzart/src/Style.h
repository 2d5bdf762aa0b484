// The shared look: panels, plates and lettering every painter uses, so all pictures match.
#pragma once

#include "Painter.h"

namespace VzArt {

// A soft panel: a faint drop shadow, a light fill and a coloured rim.
void panelBox(PaintContext& p, const Rect& r, double radius, const std::string& fill, const std::string& rim,
              double rimWidth = 4);
// Ink lettering with a white outline (for light backgrounds).
double inkText(PaintContext& p, const Rect& box, const std::string& text, double size,
               TextStyle::Align align = TextStyle::Centre);
// White lettering with an ink outline (reads on any colour).
double whiteText(PaintContext& p, const Rect& box, const std::string& text, double size, double outline,
                 TextStyle::Align align = TextStyle::Centre);
// Big display lettering: a colour fill with a thick ink outline and a white inner rim.
void displayText(PaintContext& p, const Rect& box, const std::string& text, double size, const Colour& fill);
// One digit, white with an ink outline, fitted to the box (tints colour it on screen).
void digit(PaintContext& p, const Rect& box, const std::string& d, double size, double outline);
// The score panel's small label and its digits (free mode's and the story's detail panels), in plain ink.
void scoreLabel(PaintContext& p, const Rect& box, const std::string& text);
void scoreDigit(PaintContext& p, const Rect& box, const std::string& d);
// An arrow pointing right inside the box, turned by `turn` radians about the box centre.
void arrowShape(PaintContext& p, const Rect& box, double turn, const Colour& fill, const Colour& rim,
                double rimWidth);
// A round seal with a star: the "cleared" mark.
void clearedSeal(PaintContext& p, const Rect& box);
// A glow ring that the screens tint with a pulsing colour: white, strongest at the rim.
void glowRing(PaintContext& p, const Rect& box, double radius);

} // namespace VzArt
