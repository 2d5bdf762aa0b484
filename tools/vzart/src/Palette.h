// Named colours of the art style, read from palette.tsv.
#pragma once

#include <map>
#include <string>

namespace VzArt {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Colour mix(const Colour& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

class Palette {
public:
    static Palette load(const std::string& path);            // throws std::runtime_error on bad input
    const Colour& operator[](const std::string& name) const; // throws on an unknown name

private:
    std::map<std::string, Colour> mColours;
};

// Parses #RRGGBB or #RRGGBBAA; returns false on anything else.
bool parseColour(const std::string& text, Colour* out);

} // namespace VzArt
