#pragma once

#include "GAME/SoundSink.h"
#include "MenuPresses.h"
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

using namespace MenuPresses;

} // namespace ScreensTest
