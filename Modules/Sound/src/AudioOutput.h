#pragma once

#include <VuroZiv/Sound/Mixer.h>

#include <memory>

namespace VuroZiv::Sound {

// Where a mixer's frames go. An output owns the device (if any) and the mixer it renders.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Empty when no device could be opened.
    virtual Mixer mixer() const = 0;
};

// The system's audio device through SDL; an output without a mixer when none can be opened.
std::unique_ptr<AudioOutput> createSdlOutput();
// No device at all: a mixer rendered only on request.
std::unique_ptr<AudioOutput> createNullOutput();

} // namespace VuroZiv::Sound
