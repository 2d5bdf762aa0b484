#pragma once

#include "FrameworkManagers.h"
#include "WindowCreatorImpl.h"

#include <VuroZiv/Framework.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace VuroZiv {

// What the game's configure() fills.
class Framework::Configuration::Impl {
public:
    int mWidth = 640;
    int mHeight = 480;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    bool mFullScreen = false;
    bool mForbidFullScreen = false;
    bool mDragAndDrop = false;
    bool mVSync = true;
    bool mAntiAlias = true;
    std::string mTitle = "A VuroZiv Framework Application";
    std::vector<std::string> mArchiveNames;
    int mLoadMode = 1;
    int mExtraThreadNumber = 0;
    Framework::Configuration::Release mRelease = nullptr;
    Framework::Configuration::Prepare mPrepare = nullptr;
};

// The framework's private state. There is one; the entry sequence creates it and the frame procedure deletes
// it when the end is requested. Deleting it shuts the managers down in the reverse order of their start.
class Framework::Impl {
public:
    explicit Impl(WindowCreator::Impl& window);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    static Impl* instance();

    // The managers in their order, in two steps: those the window does not need, then the others once it
    // exists. An exception leaves the ones already made for the destructor.
    void startFiles();
    void start();
    // Pacing, frame history, begin of drawing and the frame's input snapshot.
    void preUpdate();
    // Debug text, end of drawing, present.
    void postUpdate();
    void enableFullScreen(bool on);
    std::uint32_t time() const { return mWindow.time(); }

    WindowCreator::Impl& mWindow;
    Configuration::Impl mConfiguration;
    std::array<std::uint32_t, 60> mFrameHistory{}; // oldest first
    std::uint32_t mPreviousFrameTime = 0;
    std::uint32_t mPreviousFrameInterval = 0;
    std::uint32_t mFrameRate = 0;
    std::uint32_t mFrameIntervalTarget = 0;
    bool mEndRequested = false;
    bool mStarted = false;
    // Running frames so far; the number of the frame being run once preUpdate() has begun it.
    unsigned mFrameNumber = 0;
    Managers::Stack mManagers;
};

} // namespace VuroZiv
