#pragma once

namespace VuroZiv::Graphics {

// Framework diagnostics on screen: text printed during a frame is drawn at its end in 8 x 16 pixel cells from
// the top-left corner (one line per line feed; single-byte codes 32 to 126 and 161 to 223) and then cleared.
class DebugText {
public:
    static void create();
    static void destroy();
    static bool exists();

    static void print(const char* text);
    // Draws and clears what was printed this frame (the frame driver calls it before endDraw).
    static void draw();
};

} // namespace VuroZiv::Graphics
