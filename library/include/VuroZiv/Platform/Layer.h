#pragma once

#include <cstdint>
#include <string>

// The small layer between the framework and the machine it runs on: a clock, one window with its GL context
// and its events, the keyboard state and message boxes. The game runs on the SDL form; tests run on the
// scripted form (a virtual clock, key scripts, recorded boxes, a window only when pixels are wanted).
namespace VuroZiv::Platform {

// What the window system tells the window state, one event at a time.
enum class EventType {
    CLOSE,              // the user asked to close the window
    MINIMIZE,           // iconified
    RESTORE,            // back from the icon
    FOCUS_GAINED,       //
    FOCUS_LOST,         //
    WHEEL,              // one notch; value > 0 away from the user
    TOGGLE_FULL_SCREEN, // Alt+Enter or F11
    MAXIMIZE,           // the window manager's maximise command
    DROP_BEGIN,         // a drop of one or more files starts
    DROP_FILE,          // one dropped file; text is its name
};

struct Event {
    EventType type = EventType::CLOSE;
    int value = 0;
    std::string text;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowRequest {
    std::string titleUtf8;
    int width = 640;
    int height = 480;
    bool fullScreen = false;
    bool vsync = true;
    bool dragAndDrop = false;
    // The player may resize the window; the picture keeps its shape inside.
    bool resizable = true;
};

class Layer {
public:
    virtual ~Layer() = default;

    // A millisecond clock (any origin; users take unsigned differences) and the sleep that paces frames.
    virtual std::uint32_t milliseconds() = 0;
    virtual void sleep(unsigned ms) = 0;
    // Calendar seconds, the seed of the game's random sequences.
    virtual long long calendarSeconds() = 0;

    // The one window with a current GL context (3.3 core, else 2.1). False when it cannot be made.
    virtual bool createWindow(const WindowRequest& request) = 0;
    // After a failed createWindow: one line telling the player why (no display, say); empty when unknown.
    virtual std::string windowFailure() { return {}; }
    virtual void destroyWindow() = 0;
    // The native window (an SDL_Window*), null when there is none.
    virtual void* windowHandle() = 0;
    // The GL version of the current context as major * 10 + minor; 0 without a context.
    virtual int glVersion() = 0;
    // Size of the GL drawable in pixels (the window's client area; the desktop in full-screen mode).
    virtual void drawableSize(int& width, int& height) = 0;
    // The window's client rectangle on the screen.
    virtual Rect windowRect() = 0;
    // Full screen is a borderless desktop-size window; leaving it puts the window back on windowedRect.
    virtual void setFullScreen(bool on, const Rect& windowedRect) = 0;
    virtual void present() = 0;

    // Takes the next pending window event; false when none is waiting. Never blocks.
    virtual bool nextEvent(Event& event) = 0;

    // The down state (1) of the 256 virtual keys (Input/VirtualKey.h) at this moment, game pads included.
    virtual void readKeyboard(std::uint8_t keys[256]) = 0;
    // Marks the virtual keys that the connected game pads hold down at this moment; leaves the others alone.
    virtual void readPads(std::uint8_t keys[256]) { (void)keys; }
    // Sets a control (Input/PadControl.h) of a pad made for tests and scripts, connected on first use. False
    // with a debug line when no such pad can be made.
    virtual bool setVirtualPad(int control, bool down) {
        (void)control;
        (void)down;
        return false;
    }

    // An error box (UTF-8 texts) owned by the window when there is one; returns when it is closed.
    virtual void showMessageBox(const char* caption, const char* text) = 0;

    // The scripted driver's two points in a running frame: before the input update (keys, loader queue) and
    // after the frame's picture is drawn, before it is presented (screenshots).
    virtual void beforeInput(unsigned frame) { (void)frame; }
    virtual void afterDraw(unsigned frame) { (void)frame; }
};

// The layer the framework runs on; null when none is installed (headless unit tests: every key is up).
Layer* current();
void setCurrent(Layer* layer);

} // namespace VuroZiv::Platform
