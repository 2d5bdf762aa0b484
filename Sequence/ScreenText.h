#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace Sequence {

// The text of a menu screen: the menus' one face, 24 pixels unless told, on 512 x 512 glyph sheets shared
// with every screen writing at that size (ScreenFonts.h), and a renderer for 2048 characters in 128 strings. Strings are queued during the frame and drawn in one go by
// draw().
class ScreenText {
public:
    explicit ScreenText(int size = 24);
    ~ScreenText();
    ScreenText(const ScreenText&) = delete;
    ScreenText& operator=(const ScreenText&) = delete;

    // Shift-JIS text whose first line's top-left corner is (x, y).
    void add(int x, int y, std::string_view text, std::uint32_t color);
    void draw();

    class Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace Sequence
