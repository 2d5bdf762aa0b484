#pragma once

#include <VuroZiv/ReferenceType.h>
#include <VuroZiv/Scene/Font.h>

#include <cstdint>
#include <string_view>

namespace VuroZiv::Scene {

// Collects the strings of a frame and draws them once per frame, glyph by glyph, through a primitive renderer
// of its own. Text is Shift-JIS bytes; byte 10 starts a new line.
class StringRenderer {
public:
    // characterCapacity: laid-out characters per frame (more is the "range error." assertion); the string
    // queue and the renderer grow as needed.
    static StringRenderer create(int characterCapacity, int stringCapacity);

    StringRenderer();
    StringRenderer(const StringRenderer& other);
    StringRenderer(StringRenderer&& other) noexcept;
    StringRenderer& operator=(const StringRenderer& other);
    StringRenderer& operator=(StringRenderer&& other) noexcept;
    ~StringRenderer();

    // The font of strings added from now on.
    void setFont(const Font& font);
    // Queues a string whose first line's top-left is (x, y) in logical pixels. With wrap, a glyph that would
    // cross the right edge of the screen starts a new line at x. Larger depths are drawn first (underneath).
    void add(int x, int y, std::string_view text, std::uint32_t color = 0xFFFFFFFF, bool wrap = false,
             float depth = 0.f);
    // Lays out and draws every queued string, then forgets them. At most once per frame.
    void draw();

    class Impl;

private:
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Scene
