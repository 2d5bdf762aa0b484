#pragma once

#include <VuroZiv/Platform/KeyLatch.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace VuroZiv::Platform {

// The game pads of the SDL layer, read as the keys they stand for. Pads are opened and closed as they come
// and go; a button tapped between two frames is latched like a key. The joysticks are looked over only when
// SDL reports one added or removed: asking SDL whether a joystick is a game controller is not free (SDL 2.26
// adds a mapping to its list on every question about a pad it mapped by itself), so never once a frame.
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

    // Button and stick events between two frames, and pads added or removed.
    void handle(const SDL_Event& event, KeyLatch& latch);
    // Takes the pads' device events from SDL's queue, for a layer whose events nobody else takes.
    void takeDeviceEvents();
    // Marks the keys every connected pad holds now.
    void read(std::uint8_t keys[256]);
    // The test pad: attached on first use, a standard pad with every button and axis.
    bool setVirtual(int control, bool down);

private:
    void refresh();

    bool mStarted = false;
    // A pad came or went since the joysticks were last looked over.
    bool mDevicesChanged = false;
    std::vector<SDL_GameController*> mOpen;
    SDL_Joystick* mVirtual = nullptr;
};

} // namespace VuroZiv::Platform
