/*
 * Opens the default SDL audio device, whose callback pulls 16-bit samples from a mixer. The mixer
 * is built from the obtained format, since SDL may change the rate and channel count here but not
 * the sample format. The device opens paused and starts only once the mixer and frame size that
 * the callback uses are set. If no device opens, the failure is logged and mixer() returns an
 * empty Mixer.
 */
#include "../AudioOutput.h"

#include <VuroZiv/DebugStream.h>

#include <SDL.h>

#include <cstdint>

namespace VuroZiv::Sound {

namespace {

// Frames per device callback: about 23 ms at 44100 Hz, far inside the voices' half-second refill margin.
constexpr int DEVICE_FRAMES = 1024;

class SdlOutput : public AudioOutput {
public:
    SdlOutput() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            DebugStream::instance() << "Sound: no audio device (" << SDL_GetError() << ")";
            DebugStream::instance().endLine();
            return;
        }
        mInitialised = true;
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = DEVICE_FRAMES;
        wanted.callback = &SdlOutput::callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (mDevice == 0) {
            DebugStream::instance() << "Sound: no audio device (" << SDL_GetError() << ")";
            DebugStream::instance().endLine();
            return;
        }
        mMixer =
            Mixer::create(obtained.freq, obtained.channels, obtained.samples > 0 ? obtained.samples : 1024);
        mFrameBytes = obtained.channels * 2;
        SDL_PauseAudioDevice(mDevice, 0);
    }

    ~SdlOutput() override {
        // The callback uses mMixer, so the device is closed before the members are destroyed.
        if (mDevice != 0) {
            SDL_CloseAudioDevice(mDevice); // waits for a callback in progress
        }
        // Kept apart from the device check, because the subsystem can be running although no
        // device was opened.
        if (mInitialised) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    Mixer mixer() const override { return mMixer; }

private:
    static void callback(void* self, Uint8* stream, int length) {
        auto* output = static_cast<SdlOutput*>(self);
        // SDL gives the length in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
        output->mMixer.render(reinterpret_cast<std::int16_t*>(stream), length / output->mFrameBytes);
    }

    bool mInitialised = false;
    SDL_AudioDeviceID mDevice = 0;
    int mFrameBytes = 4;
    Mixer mMixer;
};

} // namespace

std::unique_ptr<AudioOutput> createSdlOutput() {
    return std::make_unique<SdlOutput>();
}

} // namespace VuroZiv::Sound
