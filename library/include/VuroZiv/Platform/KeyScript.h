#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace VuroZiv::Platform {

// A key script: one event per line, '#' starts a comment.
//   <frame> down <key> | <frame> up <key>   the key changes before frame <frame>'s input update
//   <frame> press <key>                     down before <frame>, up before the next frame
//   <frame> end                             a window close before frame <frame>
//   <frame> shot <path>                     the picture of frame <frame> is saved after it is drawn
// Frames count from 0, the first running frame. Key names: a-z, 0-9, space, return, tab, escape, shift,
// control, alt, f1-f12, up, down, left, right, num0-num9; a pad control is "pad:" and its name (pad:a,
// pad:start, pad:stick-left, ...: Input/PlatformKeys.h), pressed on a virtual pad that the game reads like a
// real one.
class KeyScript {
public:
    enum class Action { DOWN, UP, END, SHOT };

    struct Step {
        unsigned frame = 0;
        Action action = Action::END;
        int virtualKey = 0;
        int padControl = -1; // a pad control instead of a key (Input/PadControl.h)
        std::string path;
    };

    // Parses text; on a bad line returns false with error "line <n>: <reason>" and leaves the script empty.
    bool parse(std::string_view text, std::string& error);

    // Adds a window close before the given frame (the --frames limit).
    void addEnd(unsigned frame);

    // The steps in the order they apply: by frame, then in file order (a press adds its up at the next
    // frame).
    const std::vector<Step>& steps() const { return mSteps; }
    bool hasShots() const;
    bool hasPadSteps() const;

private:
    std::vector<Step> mSteps;
};

} // namespace VuroZiv::Platform
