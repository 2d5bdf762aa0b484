/*
 * Reads named colours from a tab-separated file and hands them out by name. Loading parses each
 * entry with parseColour and stops at the first bad line with its file and line number, so a
 * loaded palette holds only well-formed colours; a later lookup can fail only on the name.
 */
#include "Palette.h"

#include "Catalogue.h"

#include <fstream>
#include <stdexcept>

namespace VzArt {

// The result is written only after every digit has passed, so a false return leaves *out as it
// was.
bool parseColour(const std::string& text, Colour* out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha starts at 255, which makes the six-digit form opaque.
    int v[4] = {0, 0, 0, 255};
    // i stands just before each digit pair and i / 2 is the channel: in "#FF8000", i = 2 reads
    // "80" and stores 128 as green.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int byte = 0;
        for (size_t k = 1; k <= 2; ++k) {
            char c = text[i + k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) {
                return false;
            }
            byte = byte * 16 + d;
        }
        v[i / 2] = byte;
    }
    *out = {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
    return true;
}

Palette Palette::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    Palette p;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the number in an error matches the file.
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        auto f = splitTabs(line);
        if (f[0] == "name") {
            continue;
        }
        Colour c;
        if (f.size() != 2 || !parseColour(f[1], &c)) {
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": expected a name and #RRGGBB[AA]");
        }
        // A repeated name replaces the earlier colour.
        p.mColours[f[0]] = c;
    }
    return p;
}

const Colour& Palette::operator[](const std::string& name) const {
    auto it = mColours.find(name);
    if (it == mColours.end()) {
        throw std::runtime_error("palette has no colour named " + name);
    }
    return it->second;
}

} // namespace VzArt
