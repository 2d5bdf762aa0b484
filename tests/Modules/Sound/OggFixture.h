#pragma once

// Small Ogg Vorbis files made in the test itself, and a clock that drives a mixer without a device.
#include <VuroZiv/Sound/Mixer.h>

#include <cstdint>
#include <vector>

namespace SoundTest {

struct Tone {
    double seconds = 1.0;
    double frequency = 441.0;
    int rate = 44100;
    int channels = 1;
    double amplitude = 0.5;
    int serial = 1;
};

// An Ogg Vorbis file of a sine tone.
std::vector<char> encodeTone(const Tone& tone);
// Every sample of an Ogg Vorbis file (interleaved), decoded straight through the library.
std::vector<std::int16_t> decodeAll(const std::vector<char>& file);

// Renders a mixer in 10 ms steps and polls its players every 100 ms of rendered sound, as the refill threads
// would on a real device; keeps everything rendered.
class ManualClock {
public:
    explicit ManualClock(VuroZiv::Sound::Mixer mixer);
    ~ManualClock();
    void advance(int milliseconds);
    // Interleaved frames rendered so far.
    const std::vector<std::int16_t>& recorded() const { return mRecorded; }
    // One channel of what was rendered.
    std::vector<std::int16_t> channel(int c) const;
    int renderedMilliseconds() const { return mSteps * 10; }

private:
    VuroZiv::Sound::Mixer mMixer;
    std::vector<std::int16_t> mRecorded;
    int mSteps = 0;
};

} // namespace SoundTest
