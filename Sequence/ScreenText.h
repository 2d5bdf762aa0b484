#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Sequence {

// The text of a menu screen: the menus' one face, 24 pixels, on a 512 x 512 glyph sheet, and a renderer for
// 2048 characters in 128 strings. Strings are queued during the frame and drawn in one go by draw().
class ScreenText {
public:
    struct Line {
        int x;
        int y;
        std::string text; // Shift-JIS
        std::uint32_t color;
    };

    ScreenText();
    ~ScreenText();
    ScreenText(const ScreenText&) = delete;
    ScreenText& operator=(const ScreenText&) = delete;

    void add(int x, int y, std::string_view text, std::uint32_t color);
    void draw();

    // What the last draw() drew, in queue order (for the screens' layout checks).
    const std::vector<Line>& drawnLines() const { return mDrawn; }

private:
    std::vector<Line> mQueued;
    std::vector<Line> mDrawn;
};

} // namespace Sequence
