#pragma once

#include <VuroZiv/Platform/KeyLatch.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace VuroZiv::Platform {

// The game pads of the SDL layer, read as the keys they stand for. Pads are opened and closed as they come
// and go; a button tapped between two frames is latched like a key.
class SdlPads {
public:
    SdlPads() = default;
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;
    ~SdlPads();

    // Starts SDL's game controller support once; false (with a debug line) when SDL refuses.
    bool start();
    bool isStarted() const { return mStarted; }
    // Closes every pad and leaves SDL's game controller support.
    void stop();

    // Button and stick events between two frames.
    void handle(const SDL_Event& event, KeyLatch& latch);
    // Marks the keys every connected pad holds now.
    void read(std::uint8_t keys[256]);
    // The test pad: attached on first use, a standard pad with every button and axis.
    bool setVirtual(int control, bool down);

private:
    void refresh();

    bool mStarted = false;
    std::vector<SDL_GameController*> mOpen;
    SDL_Joystick* mVirtual = nullptr;
};

} // namespace VuroZiv::Platform
