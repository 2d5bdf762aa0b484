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
        out.swap(ids);
        return out;
    }
};

inline const Sequence::MenuKeys kNoKeys{};
inline const Sequence::MenuKeys kUp{.up = true};
inline const Sequence::MenuKeys kDown{.down = true};
inline const Sequence::MenuKeys kLeft{.left = true};
inline const Sequence::MenuKeys kRight{.right = true};
inline const Sequence::MenuKeys kConfirm{.confirm = true};
inline const Sequence::MenuKeys kBack{.back = true};

} // namespace ScreensTest
