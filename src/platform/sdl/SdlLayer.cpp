#include "FailureBox.h"
#include "GlDriverPreload.h"
#include "SdlPads.h"

#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Input/PlatformKeys.h>
#include <VuroZiv/Input/VirtualKey.h>
#include <VuroZiv/Platform/KeyLatch.h>
#include <VuroZiv/Platform/SdlLayer.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace VuroZiv::Platform {

struct SdlLayer::State {
    // Declared first, so that it goes last: its thread may still be loading when a failed start ends.
    GlDriverPreload driverPreload;
    bool eventsStarted = false;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int glVersion = 0;
    // SDL's key state shows only the moment of the snapshot: taps between two frames are kept here.
    KeyLatch keys;
    SdlPads pads;
    std::string windowFailure;
    bool lossReported = false;
    bool firstFrameShown = false;
    bool afterFirstFrameDone = false;
};

namespace {

// A termination request (the terminal closed, kill, Ctrl+C) is a close request: the game ends in order.
std::atomic<bool> gTerminationRequested{false};

void requestTermination(int) {
    gTerminationRequested.store(true, std::memory_order_relaxed);
}

// The window went away under the game (another client destroyed it or cut the connection): like a close
// request, the game gets its last frame and writes its save; what it draws meanwhile goes nowhere.
std::atomic<bool> gWindowLost{false};

int onXError(Display*, XErrorEvent* error) {
    if (!gWindowLost.exchange(true)) {
        debugStream() << "SDL : X error " << static_cast<int>(error->error_code)
                      << " : the window is gone, the game ends" << endl;
    }
    return 0;
}

int onXConnectionLost(Display*) {
    if (!gWindowLost.exchange(true)) {
        debugStream() << "SDL : the X connection is lost, the game ends" << endl;
    }
    return 0;
}

// Returning keeps the process alive; Xlib then fails every call on this connection at once.
void onXConnectionLostExit(Display*, void*) {}

// On X11 only: other window systems report the loss as events of their own.
void outliveWindowLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XSetErrorHandler(&onXError);
        XSetIOErrorHandler(&onXConnectionLost);
        XSetIOErrorExitHandler(info.info.x11.display, &onXConnectionLostExit, nullptr);
    }
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0] != '\0';
}

constexpr const char* NO_DISPLAY =
    "no display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set";

// SDL falls back to a driver without a display when none can be reached; the game must not run unseen unless
// SDL_VIDEODRIVER asked for such a driver.
bool hasNoDisplay() {
    return !isSet("SDL_VIDEODRIVER") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
}

std::string invisibleDriverReason() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || isSet("SDL_VIDEODRIVER") ||
        (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) {
        return {};
    }
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        return NO_DISPLAY;
    }
    const char* display = std::getenv(isSet("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
    return std::string("the display ") + display + " cannot be opened";
}

void standardErrorBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

// Asks for 3.3 core first, then 2.1; the window must exist with SDL_WINDOW_OPENGL.
SDL_GLContext createContext(SDL_Window* window, int& version) {
    struct Try {
        int major, minor, profile;
    };
    constexpr Try TRIES[] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE}, {2, 1, 0}};
    for (const Try& t : TRIES) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            version = t.major * 10 + t.minor;
            return context;
        }
    }
    return nullptr;
}

} // namespace

SdlLayer::SdlLayer() : mState(std::make_unique<State>()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catchTerminationSignals(&requestTermination);
}

SdlLayer::~SdlLayer() {
    destroyWindow();
    const bool padsStarted = mState->pads.isStarted();
    // A lost window took its resources with it; asking the window system to free them again only fails.
    if (gWindowLost.load()) {
        return;
    }
    mState->pads.stop();
    if (mState->videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (mState->videoStarted || mState->eventsStarted || padsStarted) {
        SDL_Quit();
    }
}

std::uint32_t SdlLayer::milliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SdlLayer::sleep(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

long long SdlLayer::calendarSeconds() {
    return static_cast<long long>(std::time(nullptr));
}

// The graphics driver loads while the video system starts. Its loading holds the dynamic loader's locks,
// which SDL's first subsystem needs to open the session bus library and every new thread needs for its own
// storage: the event subsystem starts first, and the game's start-up threads exist by the time the window is
// asked for.
void SdlLayer::startDriverLoading() {
    if (!mState->eventsStarted) {
        mState->eventsStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "dummy") != 0) {
        mState->driverPreload.start();
    }
}

bool SdlLayer::createWindow(const WindowRequest& request) {
    if (!mState->videoStarted) {
        // Checked before SDL probes the display servers, which would write their own complaints.
        if (hasNoDisplay()) {
            mState->windowFailure = NO_DISPLAY;
            return false;
        }
        // Holding the screen saver off asks the session bus, which a session without one starts first: that
        // waits until the first frame is shown.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        startDriverLoading();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            debugStream() << "SDL : no video : " << SDL_GetError() << endl;
            mState->windowFailure = std::string("no video output: ") + SDL_GetError();
            return false;
        }
        if (std::string reason = invisibleDriverReason(); !reason.empty()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            mState->windowFailure = reason;
            return false;
        }
        mState->videoStarted = true;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (request.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (request.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // A window without multisampling: the graphics device smooths its frames in a target of its own, made
    // after the first frame, since a multisampled window costs a software driver a third of a second to
    // start.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    mState->window = SDL_CreateWindow(request.titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, request.width, request.height, flags);
    if (mState->window) {
        mState->context = createContext(mState->window, mState->glVersion);
        if (!mState->context) {
            SDL_DestroyWindow(mState->window);
            mState->window = nullptr;
        }
    }
    if (!mState->window) {
        debugStream() << "SDL : no window with a GL context : " << SDL_GetError() << endl;
        mState->windowFailure = std::string("no window with OpenGL: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(mState->window, mState->context);
    // Small enough for any screen, large enough that the text stays readable.
    SDL_SetWindowMinimumSize(mState->window, 320, 240);
    outliveWindowLoss(mState->window);
    // Some servers refuse a swap interval (Xvfb does); the frame pacing holds the rate then.
    SDL_GL_SetSwapInterval(request.vsync ? 1 : 0);
    SDL_EventState(SDL_DROPFILE, request.dragAndDrop ? SDL_ENABLE : SDL_DISABLE);
    SDL_EventState(SDL_DROPBEGIN, request.dragAndDrop ? SDL_ENABLE : SDL_DISABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    // SDL starts with text input on: an input method in kana mode would then take the letter keys.
    SDL_StopTextInput();
    return true;
}

std::string SdlLayer::windowFailure() {
    return mState->windowFailure;
}

void SdlLayer::destroyWindow() {
    if (gWindowLost.load()) {
        mState->context = nullptr;
        mState->window = nullptr;
    }
    if (mState->context) {
        SDL_GL_DeleteContext(mState->context);
        mState->context = nullptr;
    }
    if (mState->window) {
        SDL_DestroyWindow(mState->window);
        mState->window = nullptr;
    }
    mState->glVersion = 0;
}

void* SdlLayer::windowHandle() {
    return mState->window;
}
int SdlLayer::glVersion() {
    return mState->glVersion;
}

void SdlLayer::drawableSize(int& width, int& height) {
    width = height = 0;
    if (mState->window) {
        SDL_GL_GetDrawableSize(mState->window, &width, &height);
    }
}

Rect SdlLayer::windowRect() {
    Rect rect;
    if (mState->window) {
        SDL_GetWindowPosition(mState->window, &rect.x, &rect.y);
        SDL_GetWindowSize(mState->window, &rect.width, &rect.height);
    }
    return rect;
}

void SdlLayer::setFullScreen(bool on, const Rect& windowedRect) {
    if (!mState->window) {
        return;
    }
    if (on) {
        SDL_SetWindowFullscreen(mState->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(mState->window, 0);
    // Without a window manager the window keeps the desktop size: put it back explicitly.
    if (windowedRect.width > 0 && windowedRect.height > 0) {
        SDL_SetWindowSize(mState->window, windowedRect.width, windowedRect.height);
        SDL_SetWindowPosition(mState->window, windowedRect.x, windowedRect.y);
    }
}

void SdlLayer::present() {
    // A swap to a window that is gone may wait for the display forever (Mesa's software driver does): the
    // frames until the game ends are not shown anyway.
    if (mState->window && !gWindowLost.load()) {
        SDL_GL_SwapWindow(mState->window);
        mState->firstFrameShown = true;
    }
}

bool SdlLayer::nextEvent(Event& event) {
    if (gTerminationRequested.exchange(false, std::memory_order_relaxed) ||
        (gWindowLost.load() && !mState->lossReported)) {
        mState->lossReported = gWindowLost.load();
        event = Event{EventType::CLOSE, 0, {}};
        return true;
    }
    if (!mState->videoStarted) {
        return false;
    }
    if (mState->firstFrameShown && !mState->afterFirstFrameDone) {
        // A player on a pad touches no key for minutes: the screen saver stays off while the game runs. The
        // pads start here too (opening the game controller subsystem scans the devices). Both wait until the
        // first frame is shown, which nothing should delay; nobody presses a button before it.
        mState->afterFirstFrameDone = true;
        SDL_DisableScreenSaver();
        mState->pads.start();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        event.value = 0;
        event.text.clear();
        switch (e.type) {
        case SDL_QUIT:
            event.type = EventType::CLOSE;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                event.type = EventType::CLOSE;
                return true;
            case SDL_WINDOWEVENT_MINIMIZED:
                event.type = EventType::MINIMIZE;
                return true;
            case SDL_WINDOWEVENT_RESTORED:
                event.type = EventType::RESTORE;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                event.type = EventType::FOCUS_GAINED;
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                event.type = EventType::FOCUS_LOST;
                return true;
            case SDL_WINDOWEVENT_MAXIMIZED:
                event.type = EventType::MAXIMIZE;
                return true;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) {
                break;
            }
            if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                // The chord belongs to the window: its Return must not also confirm a menu item.
                mState->keys.swallow(Input::VKEY_RETURN);
                event.type = EventType::TOGGLE_FULL_SCREEN;
                return true;
            }
            if (e.key.keysym.sym == SDLK_F11) {
                mState->keys.swallow(Input::VKEY_F1 + 10);
                event.type = EventType::TOGGLE_FULL_SCREEN;
                return true;
            }
            mState->keys.press(Input::virtualKeyFromSdlKey(e.key.keysym.scancode, e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            mState->keys.release(Input::virtualKeyFromSdlKey(e.key.keysym.scancode, e.key.keysym.sym));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            mState->pads.handle(e, mState->keys);
            break;
        case SDL_MOUSEWHEEL: {
            const int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (y != 0) {
                event.type = EventType::WHEEL;
                event.value = y;
                return true;
            }
            break;
        }
        case SDL_DROPBEGIN:
            event.type = EventType::DROP_BEGIN;
            return true;
        case SDL_DROPFILE:
            event.type = EventType::DROP_FILE;
            if (e.drop.file) {
                event.text = e.drop.file;
                SDL_free(e.drop.file);
            }
            return true;
        default:
            break;
        }
    }
    return false;
}

void SdlLayer::readKeyboard(std::uint8_t keys[256]) {
    if (mState->videoStarted) {
        Input::readSdlKeyboard(keys);
        mState->pads.read(keys);
        mState->keys.apply(keys);
    }
}

void SdlLayer::readPads(std::uint8_t keys[256]) {
    if (!mState->videoStarted) {
        // Nothing else takes this layer's events: the pads' own come and go are taken here, the rest would
        // only pile up.
        mState->pads.takeDeviceEvents();
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    }
    mState->pads.read(keys);
}

bool SdlLayer::setVirtualPad(int control, bool down) {
    return mState->pads.setVirtual(control, down);
}

// A box waits for the player, but not past a hang-up or termination signal: the run then ends as it would
// have after the box (the save was written before it was shown).
void SdlLayer::showMessageBox(const char* caption, const char* text) {
    if (!mState->videoStarted || !showBoxUntilSignalled(caption, text, mState->window)) {
        standardErrorBox(caption, text);
    }
}

void SdlLayer::showCriticalErrorBox(const char* caption, const char* text) {
    if (!showBoxUntilSignalled(caption, text, nullptr)) {
        standardErrorBox(caption, text);
    }
}

} // namespace VuroZiv::Platform
