// A picture being drawn: a cairo image surface with the few shape and text helpers the painters share.
#pragma once

#include "DdsFile.h"
#include "Palette.h"

#include <cairo.h>
#include <string>

namespace VzArt {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    Rect inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    Rect inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

enum class Face {
    Label, // rounded-looking heavy face for labels and titles
    Glyph, // IPAGothic, for the kana glyphs
};

struct TextStyle {
    Face face = Face::Label;
    double size = 24; // largest pixel size; shrunk until the text fits the box
    int weight = 800; // Pango weight
    Colour fill{1, 1, 1, 1};
    Colour outline{0, 0, 0, 0};
    double outlineWidth = 0; // pixels of outline around every stroke (0: none)
    enum Align { Left, Centre, Right } align = Centre;
};

class Canvas {
public:
    Canvas(int width, int height);
    // Draws on the given surface (a vector one, for example), which the canvas then owns.
    Canvas(cairo_surface_t* surface, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return mCr; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    void set(const Colour& c);
    void roundRect(const Rect& r, double radius);
    void fillRound(const Rect& r, double radius, const Colour& c);
    void strokeRound(const Rect& r, double radius, const Colour& c, double width);
    // A soft vertical gradient from top to bottom inside a rounded rectangle.
    void gradientRound(const Rect& r, double radius, const Colour& top, const Colour& bottom);
    void ellipse(double cx, double cy, double rx, double ry);
    void fillEllipse(double cx, double cy, double rx, double ry, const Colour& c);
    // A five-pointed star centred at (cx, cy).
    void star(double cx, double cy, double outer, double inner, double turn = 0);

    // Draws one line (or lines split by '\n') centred vertically in box; shrinks the size until it fits.
    // Returns the size used.
    double text(const Rect& box, const std::string& utf8, const TextStyle& style);

    Image image() const; // straight alpha, B G R A
    void writePng(const std::string& path) const;

private:
    int mWidth;
    int mHeight;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

} // namespace VzArt
