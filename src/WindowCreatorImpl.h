#pragma once

#include <VuroZiv/Platform/Layer.h>
#include <VuroZiv/WindowCreator.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VuroZiv {

// The window state of the running process. The entry sequence creates it before anything else and deletes it
// last; handleEvent() is the window procedure.
class WindowCreator::Impl {
public:
    Impl(Platform::Layer& layer, std::string commandLine);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    static Impl* instance();

    // Creates the window from the state's size, title and modes. False when the window system refuses.
    bool createWindow(bool vsync);
    void destroyWindow();

    void handleEvent(const Platform::Event& event);
    // Handles every event that is waiting.
    void handlePendingEvents();
    // Switches the window (not the graphics device) to full screen or back; nothing when already there.
    void switchFullScreen(bool on);

    std::uint32_t time() const;

    Platform::Layer& layer() { return mLayer; }

    int mWidth = 640;
    int mHeight = 480;
    int mWindowWidth = 640; // the size the window opens with when windowed
    int mWindowHeight = 480;
    bool mFullScreen = false;
    bool mMinimized = false;
    bool mActive = false;
    std::string mTitle = "A VuroZiv Application"; // Shift-JIS, at most 103 bytes
    std::string mCommandLine;
    bool mEndRequested = false;
    bool mEnded = false;
    bool mStarted = false;
    bool mForbidFullScreen = false;
    bool mDragAndDrop = false;
    int mMouseWheel = 0;
    std::uint32_t mClockBias = 0;
    std::uint64_t mThreadId = 0;
    std::vector<std::string> mDroppedFiles;
    void* mWindowHandle = nullptr;
    Platform::Rect mWindowedRect;

private:
    Platform::Layer& mLayer;
    bool mWindowCreated = false;
};

} // namespace VuroZiv
