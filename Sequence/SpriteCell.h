#pragma once

#include <string_view>

// A source rectangle of a picture, in its pixels; the picture is its path under data/image/. The named cells
// are generated from the picture catalogue into SpriteCells.h.
struct SpriteCell {
    std::string_view picture;
    int x;
    int y;
    int w;
    int h;
};

struct NamedSpriteCell {
    std::string_view id;
    SpriteCell cell;
};
