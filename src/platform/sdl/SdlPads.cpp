/*
 * Turns the state of connected game pads into marks in the 256-byte key array that the keyboard
 * reading also fills, so a pad acts as another set of keys. Between frames, handle() latches
 * presses and notes device changes in a flag; read() then polls the open pads, running refresh()
 * first if that flag is set. Polling needs a successful start(), and stop() gives everything back
 * in reverse. setVirtual() drives a software pad that goes through the same path as a real one.
 */
#include "SdlPads.h"

#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Input/PadControl.h>
#include <VuroZiv/Input/PlatformKeys.h>
#include <VuroZiv/Input/VirtualKey.h>

#include <algorithm>

namespace VuroZiv::Platform {

namespace {

// The instance id stays with a pad as long as it is connected, while its device index shifts when
// another one leaves.
SDL_JoystickID instanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

// Sets a mark but never clears one, so the keyboard and several pads can add to the same array. A
// control without a key is skipped, and the mask keeps the index inside the 256 entries.
void mark(std::uint8_t keys[256], int virtualKey) {
    if (virtualKey != Input::VKEY_NONE) {
        keys[virtualKey & 0xFF] = 1;
    }
}

} // namespace

SdlPads::~SdlPads() {
    stop();
}

bool SdlPads::start() {
    if (mStarted) {
        return true;
    }
    // The game names its buttons by where they sit (A is the bottom one), not by what a maker printed on
    // them.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // The input module already ignores every key while the window is not active; SDL's own focus check would
    // also silence the pads of the scripted driver's offscreen window, which never has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        debugStream() << "SDL : no game pads : " << SDL_GetError() << endl;
        return false;
    }
    mStarted = true;
    // Opens the pads that are already plugged in, without waiting for a device event.
    refresh();
    return true;
}

void SdlPads::stop() {
    if (!mStarted) {
        return;
    }
    for (SDL_GameController* controller : mOpen) {
        SDL_GameControllerClose(controller);
    }
    mOpen.clear();
    if (mVirtual) {
        // The id has to be read before the close, since the handle is not valid afterwards.
        // Detaching wants a device index, so the loop below looks for the joystick that carries
        // this id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(mVirtual);
        SDL_JoystickClose(mVirtual);
        mVirtual = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    mStarted = false;
}

// Drops the pads that are gone, then opens the new ones. With pads A and B open, B pulled out and
// C plugged in, the first pass leaves A and the second adds C.
void SdlPads::refresh() {
    std::erase_if(mOpen, [](SDL_GameController* controller) {
        if (SDL_GameControllerGetAttached(controller)) {
            return false;
        }
        debugStream() << "SDL : pad removed" << endl;
        SDL_GameControllerClose(controller);
        return true;
    });
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // A pad that is already open must not enter the list twice: it would be read twice and
        // need a second close.
        if (std::any_of(mOpen.begin(), mOpen.end(),
                        [id](SDL_GameController* controller) { return instanceOf(controller) == id; })) {
            continue;
        }
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
            const char* name = SDL_GameControllerName(controller);
            debugStream() << "SDL : pad connected : " << (name ? name : "(no name)") << endl;
            mOpen.push_back(controller);
        }
    }
}

void SdlPads::handle(const SDL_Event& event, KeyLatch& latch) {
    switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
        latch.press(Input::virtualKeyFromPadButton(event.cbutton.button));
        break;
    case SDL_CONTROLLERBUTTONUP:
        latch.release(Input::virtualKeyFromPadButton(event.cbutton.button));
        break;
    // Stick motion sends no release to the latch; whether a direction is still held comes from the
    // polling in read().
    case SDL_CONTROLLERAXISMOTION:
        latch.press(Input::virtualKeyFromPadStick(event.caxis.axis, event.caxis.value));
        break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        // Several device events before the next read() cost one refresh() together. Until then a
        // removed pad stays in the list.
        mDevicesChanged = true;
        break;
    default:
        break;
    }
}

void SdlPads::takeDeviceEvents() {
    if (!mStarted) {
        return;
    }
    SDL_Event event;
    // Two ranges, because SDL's controller button and axis events are numbered between them and
    // must stay in the queue. The caller flushes a wider range right after this, so the device
    // changes have to be noted first.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED) > 0 ||
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED) >
               0) {
        mDevicesChanged = true;
    }
}

void SdlPads::read(std::uint8_t keys[256]) {
    if (!mStarted) {
        return;
    }
    // Brings SDL's pad state up to date even when nobody polls the event queue.
    SDL_GameControllerUpdate();
    if (mDevicesChanged) {
        mDevicesChanged = false;
        refresh();
    }
    for (SDL_GameController* controller : mOpen) {
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button))) {
                mark(keys, Input::virtualKeyFromPadButton(button));
            }
        }
        for (SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
            // Each axis gives at most one key, so a diagonal can mark two.
            mark(keys, Input::virtualKeyFromPadStick(axis, SDL_GameControllerGetAxis(controller, axis)));
        }
    }
}

// Starts the pads on demand, so it also works before the first frame is shown. A failed start or
// attach returns false, and the next call tries again.
bool SdlPads::setVirtual(int control, bool down) {
    if (!start()) {
        return false;
    }
    if (!mVirtual) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        mVirtual = index < 0 ? nullptr : SDL_JoystickOpen(index);
        if (!mVirtual) {
            debugStream() << "SDL : no virtual pad : " << SDL_GetError() << endl;
            return false;
        }
        // Its press must count in this frame, before SDL's event for it has been taken.
        mDevicesChanged = true;
    }
    if (control >= 0 && control < Input::PAD_BUTTON_COUNT) {
        return SDL_JoystickSetVirtualButton(mVirtual, control, down ? 1 : 0) == 0;
    }
    const bool vertical = control == Input::PAD_STICK_UP || control == Input::PAD_STICK_DOWN;
    const bool negative = control == Input::PAD_STICK_UP || control == Input::PAD_STICK_LEFT;
    if (!vertical && control != Input::PAD_STICK_LEFT && control != Input::PAD_STICK_RIGHT) {
        return false;
    }
    // Up gives the Y axis its minimum, -32768, since SDL's Y grows downwards; letting go puts the
    // axis back to 0. Opposite directions share one axis, so the last call decides.
    const Sint16 value = !down ? 0 : negative ? SDL_JOYSTICK_AXIS_MIN : SDL_JOYSTICK_AXIS_MAX;
    return SDL_JoystickSetVirtualAxis(
               mVirtual, vertical ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_LEFTX, value) == 0;
}

} // namespace VuroZiv::Platform
