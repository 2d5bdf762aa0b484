/*
 * Helpers for menu tests: a sound sink that records ids, and ready-made inputs with one key or
 * none pressed.
 */
#pragma once

#include "GAME/SoundSink.h"
#include "Sequence/MenuKeys.h"

#include <vector>

namespace ScreensTest {

// Keeps the ids of the sounds played, in order.
struct SoundLog : SoundSink {
    std::vector<int> ids;
    void playSe(int id) override { ids.push_back(id); }
    std::vector<int> take() {
        std::vector<int> out;
        // The swap leaves ids empty, so each call returns only the sounds since the previous one.
        out.swap(ids);
        return out;
    }
};

inline const Sequence::MenuKeys NO_KEYS{};
inline const Sequence::MenuKeys UP{.up = true};
inline const Sequence::MenuKeys DOWN{.down = true};
inline const Sequence::MenuKeys LEFT{.left = true};
inline const Sequence::MenuKeys RIGHT{.right = true};
inline const Sequence::MenuKeys CONFIRM{.confirm = true};
inline const Sequence::MenuKeys BACK{.back = true};

} // namespace ScreensTest
