#pragma once

#include <cstddef>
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

// Cells whose catalogue ids end in a number (face-0, face-1, ... or stg1011, stg1012, ...), looked up by that
// number. A number the catalogue has no cell for gives an empty cell, which draws nothing.
template <std::size_t N>
struct SpriteFamily {
    int first;
    SpriteCell cells[N]; // the cell numbered first + i; an empty cell where the catalogue has none

    constexpr SpriteCell operator[](int number) const {
        const int i = number - first;
        return i >= 0 && i < static_cast<int>(N) ? cells[i] : SpriteCell{cells[0].picture, 0, 0, 0, 0};
    }
};

// The cell numbered `number` of the which-th of several families, whatever their sizes (the sheets of one
// kind, one a series); an empty cell when there is no which-th family.
template <std::size_t... N>
constexpr SpriteCell familyCell(int which, int number, const SpriteFamily<N>&... families) {
    SpriteCell cell{};
    int i = 0;
    ((i++ == which ? cell = families[number] : cell), ...);
    return cell;
}
