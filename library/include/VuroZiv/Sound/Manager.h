#pragma once

#include <VuroZiv/Sound/Mixer.h>

namespace VuroZiv::Sound {

enum Output {
    OUTPUT_DEVICE = 0, // the system's audio device through SDL (silent when none can be opened)
    OUTPUT_NULL = 1,   // a mixer with no device: nothing is rendered unless someone calls Mixer::render
};

// The framework's sound module: opens the audio output at start-up and owns the one mixer that every voice
// of the process plays through.
class Manager {
public:
    static void create(Output output = OUTPUT_DEVICE);
    static void destroy();
    static bool exists();

    // The process's mixer; empty when the manager does not exist or no device could be opened.
    static Mixer mixer();
};

} // namespace VuroZiv::Sound
