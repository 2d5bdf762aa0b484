#pragma once

#include <VuroZiv/Platform/Layer.h>

#include <memory>

namespace VuroZiv::Platform {

// The game's platform: an SDL2 window with an OpenGL context, SDL events and keyboard, SDL message boxes
// (standard error when no display can show one), a steady millisecond clock, game pads as keys. Under
// SDL_VIDEODRIVER=offscreen it gives a GL context without a display, which the scripted driver uses for
// screenshots. SIGHUP, SIGTERM and SIGINT arrive as close requests.
class SdlLayer : public Layer {
public:
    SdlLayer();
    ~SdlLayer() override;

    std::uint32_t milliseconds() override;
    void sleep(unsigned ms) override;
    long long calendarSeconds() override;

    // Refuses to run unseen: without a reachable display (and no SDL_VIDEODRIVER asking for one that needs
    // none) there is no window, and windowFailure() says why.
    bool createWindow(const WindowRequest& request) override;
    std::string windowFailure() override;
    void destroyWindow() override;
    void* windowHandle() override;
    int glVersion() override;
    void drawableSize(int& width, int& height) override;
    Rect windowRect() override;
    void setFullScreen(bool on, const Rect& windowedRect) override;
    void present() override;

    bool nextEvent(Event& event) override;
    void readKeyboard(std::uint8_t keys[256]) override;
    void readPads(std::uint8_t keys[256]) override;
    bool setVirtualPad(int control, bool down) override;
    void showMessageBox(const char* caption, const char* text) override;

    // The "Critical Error!" box of the assertion handler, without an owner window.
    static void showCriticalErrorBox(const char* caption, const char* text);

private:
    void startDriverLoading();

    struct State;
    std::unique_ptr<State> mState;
};

} // namespace VuroZiv::Platform
