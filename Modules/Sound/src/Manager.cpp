/*
 * Keeps one process-wide sound output behind static functions. create() picks the null or the SDL
 * output and must not be called again before destroy(). While no output exists, mixer() returns an
 * empty Mixer.
 */
#include "AudioOutput.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Sound/Manager.h>

namespace VuroZiv::Sound {

namespace {

class ManagerImpl {
public:
    explicit ManagerImpl(Output output)
        : mOutput(output == OUTPUT_NULL ? createNullOutput() : createSdlOutput()) {}
    Mixer mixer() const { return mOutput->mixer(); }

private:
    std::unique_ptr<AudioOutput> mOutput;
};

ManagerImpl* gManagerImpl = nullptr;

} // namespace

void Manager::create(Output output) {
    VZ_ASSERT(!gManagerImpl);
    gManagerImpl = new ManagerImpl(output);
}

void Manager::destroy() {
    delete gManagerImpl;
    gManagerImpl = nullptr;
}

bool Manager::exists() {
    return gManagerImpl != nullptr;
}

Mixer Manager::mixer() {
    return gManagerImpl ? gManagerImpl->mixer() : Mixer();
}

} // namespace VuroZiv::Sound
