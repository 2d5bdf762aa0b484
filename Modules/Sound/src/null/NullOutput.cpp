/*
 * Supplies a 44100 Hz stereo mixer with no device behind it, so nothing here asks that mixer to
 * render.
 */
#include "../AudioOutput.h"

namespace VuroZiv::Sound {

namespace {

class NullOutput : public AudioOutput {
public:
    NullOutput() : mMixer(Mixer::create(44100, 2, 1024)) {}
    Mixer mixer() const override { return mMixer; }

private:
    Mixer mMixer;
};

} // namespace

std::unique_ptr<AudioOutput> createNullOutput() {
    return std::make_unique<NullOutput>();
}

} // namespace VuroZiv::Sound
