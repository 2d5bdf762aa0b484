#pragma once

#include <cstdint>
#include <string_view>

// The text of a game screen: strings queued during the frame in one of the game's four fonts and drawn
// together, as one layer, by draw(). Text is Shift-JIS; a line feed starts a new line.
class GameText {
public:
    enum Font { FONT_17 = 0, FONT_23 = 1, FONT_28 = 2, FONT_20 = 3 };

    virtual ~GameText() = default;
    virtual void add(int font, int x, int y, std::string_view text, std::uint32_t color) = 0;
    virtual void draw() = 0;
};
