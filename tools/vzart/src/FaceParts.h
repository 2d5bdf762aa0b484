// The pieces every face of the cast is made of: eyes, brows, mouths and the marks around a head, so that
// all characters share one drawing hand.
#pragma once

#include "Painter.h"

namespace VzArt {

enum class Eyes { Open, Happy, Wink, Wide, Half, Sad, Star, Closed, LookUp };
enum class Mouth { Smile, Grin, SmallO, Talk, Flat, Wavy, Pout, Laugh, Tongue, Frown, Gentle };
enum class Brows { Normal, Raised, Angry, Sad, OneUp, Determined };
enum Extra : unsigned {
    None = 0,
    Sparkles = 1,
    Sweat = 2,
    ManySweat = 4,
    Tears = 8,
    Blush = 16,
    Question = 32,
    Exclaim = 64,
    Zzz = 128,
    Anger = 256,
    Thought = 512,
    ArmsUp = 1024,
};

struct Expression {
    Eyes eyes;
    Mouth mouth;
    Brows brows;
    unsigned extras;
};

// What differs from one character's features to another's.
struct FeatureStyle {
    Colour iris; // lower half of an open eye
    Colour brow; // brow strokes
    Colour skin; // lids of half-closed eyes
    double eyeGap = 42;
    double eyeScale = 1;
    bool mouth = true; // a beak or a moustache stands in for the mouth
    bool cheeks = true;
};

void strokeLine(cairo_t* cr, const Colour& c, double width);
// Fills the current path and outlines it in ink.
void fillStroke(PaintContext& p, const Colour& fill, double width);
void sparkle(PaintContext& p, double x, double y, double r);
void drop(PaintContext& p, double x, double y, double r, const Colour& c);
void eye(PaintContext& p, double x, double y, Eyes kind, bool left, const FeatureStyle& s);
void brow(PaintContext& p, double x, double y, Brows kind, bool left, const FeatureStyle& s);
void mouth(PaintContext& p, double x, double y, Mouth kind);
// Cheeks, eyes, brows and mouth of a face centred at (cx, cy) about 220 wide.
void faceFeatures(PaintContext& p, double cx, double cy, const Expression& e, const FeatureStyle& s);
// Sparkles, drops, marks and thought bubbles around a head centred at (cx, cy).
void faceExtras(PaintContext& p, double cx, double cy, const Expression& e);

} // namespace VzArt
