/*
 * Holds the program's one window state and answers the public WindowCreator calls from it. The
 * Impl registers itself on construction, opens the window through the platform layer, and turns
 * the layer's events into the flags, wheel direction and dropped files that the getters read. A
 * close event only sets a flag; the window itself goes in destroyWindow(), which the destructor
 * also calls.
 */
#include "WindowCreatorImpl.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Moji.h>

#include <functional>
#include <thread>

namespace VuroZiv {

namespace {

// Not owned: set by the constructor and cleared by the destructor, so exists() holds just between
// them.
WindowCreator::Impl* gWindowImpl = nullptr;

} // namespace

WindowCreator::Impl::Impl(Platform::Layer& layer, std::string commandLine)
    : mCommandLine(std::move(commandLine)), mLayer(layer) {
    VZ_ASSERT(!gWindowImpl && "WindowCreator : the window state exists already.");
    // Start one minute before the wrap so that every run crosses it early: a difference taken the wrong way
    // shows up at once instead of after 49 days.
    mClockBias = 0xFFFFFFFFu - mLayer.milliseconds() - 60000u;
    mThreadId = std::hash<std::thread::id>{}(std::this_thread::get_id());
    gWindowImpl = this;
}

WindowCreator::Impl::~Impl() {
    destroyWindow();
    gWindowImpl = nullptr;
}

WindowCreator::Impl* WindowCreator::Impl::instance() {
    return gWindowImpl;
}

bool WindowCreator::Impl::createWindow(bool vsync) {
    Platform::WindowRequest request;
    request.titleUtf8 = Moji::toUtf8(mTitle);
    request.width = mWindowWidth;
    request.height = mWindowHeight;
    request.fullScreen = mFullScreen;
    request.vsync = vsync;
    request.dragAndDrop = mDragAndDrop;
    if (!mLayer.createWindow(request)) {
        return false;
    }
    mWindowCreated = true;
    mWindowHandle = mLayer.windowHandle();
    // A new window has the focus; a lost focus arrives as an event.
    mActive = true;
    return true;
}

void WindowCreator::Impl::destroyWindow() {
    if (mWindowCreated) {
        // Reached only after a successful createWindow(), so a second call does not destroy the
        // window twice.
        mLayer.destroyWindow();
        mWindowCreated = false;
    }
    mWindowHandle = nullptr;
}

void WindowCreator::Impl::handlePendingEvents() {
    Platform::Event event;
    while (mLayer.nextEvent(event)) {
        handleEvent(event);
    }
}

void WindowCreator::Impl::handleEvent(const Platform::Event& event) {
    using Platform::EventType;
    switch (event.type) {
    case EventType::CLOSE:
        // Not destroyed here: the game gets one more frame to see the request and release its objects.
        mEndRequested = true;
        break;
    case EventType::MINIMIZE:
        mMinimized = true;
        mActive = false;
        break;
    case EventType::RESTORE:
        mMinimized = false;
        mActive = true;
        break;
    case EventType::FOCUS_GAINED:
        // Focus gained while minimized does not activate the window; RESTORE does.
        mActive = !mMinimized;
        break;
    case EventType::FOCUS_LOST:
        mActive = false;
        break;
    case EventType::WHEEL:
        // Only the direction is kept: a turn of 3 reads as 1, and of several events before a read
        // the last one counts.
        mMouseWheel = event.value > 0 ? 1 : -1;
        break;
    case EventType::TOGGLE_FULL_SCREEN:
        if (!mForbidFullScreen) {
            switchFullScreen(!mFullScreen);
        }
        break;
    case EventType::MAXIMIZE:
        if (!mForbidFullScreen) {
            switchFullScreen(true);
        }
        break;
    case EventType::DROP_BEGIN:
        if (mDragAndDrop) {
            // A new drop replaces the files of the one before.
            mDroppedFiles.clear();
        }
        break;
    case EventType::DROP_FILE:
        if (mDragAndDrop) {
            mDroppedFiles.push_back(event.text);
        }
        break;
    }
}

void WindowCreator::Impl::switchFullScreen(bool on) {
    if (on == mFullScreen) {
        return;
    }
    // Before the start only the flag changes; createWindow() passes it on in its request.
    if (mStarted) {
        if (on) {
            // Taken before the switch, while the window still has its windowed place. The layer
            // gets it back on the return, and windowedSize() reports it in the meantime.
            mWindowedRect = mLayer.windowRect();
        }
        mLayer.setFullScreen(on, mWindowedRect);
    }
    mFullScreen = on;
}

std::uint32_t WindowCreator::Impl::time() const {
    // The unsigned sum wraps on purpose: it starts near 0xFFFFFFFF - 60000 and reaches 0 about a
    // minute later. Subtracting an earlier time in 32 unsigned bits still gives the right span: 5
    // - 0xFFFFFFFB is 10.
    return mLayer.milliseconds() + mClockBias;
}

WindowCreator WindowCreator::instance() {
    VZ_ASSERT(gWindowImpl && "WindowCreator : there is no window.");
    return WindowCreator(gWindowImpl);
}

bool WindowCreator::exists() {
    return gWindowImpl != nullptr;
}

void* WindowCreator::windowHandle() const {
    return mImpl->mWindowHandle;
}
bool WindowCreator::isActive() const {
    return mImpl->mActive;
}
bool WindowCreator::isMinimized() const {
    return mImpl->mMinimized;
}
bool WindowCreator::isFullScreen() const {
    return mImpl->mFullScreen;
}

int WindowCreator::mouseWheel() {
    // Reading clears the wheel, so a second call gives 0 until the next wheel event.
    const int wheel = mImpl->mMouseWheel;
    mImpl->mMouseWheel = 0;
    return wheel;
}

const std::vector<std::string>& WindowCreator::droppedFiles() const {
    return mImpl->mDroppedFiles;
}
const std::string& WindowCreator::commandLine() const {
    return mImpl->mCommandLine;
}
std::uint32_t WindowCreator::time() const {
    return mImpl->time();
}
int WindowCreator::width() const {
    return mImpl->mWidth;
}
int WindowCreator::height() const {
    return mImpl->mHeight;
}
void WindowCreator::windowedSize(int& width, int& height) const {
    const Platform::Rect rect = mImpl->mFullScreen ? mImpl->mWindowedRect : mImpl->layer().windowRect();
    // A rectangle without a positive width and height counts as unknown, and the size
    // createWindow() requests is given instead.
    const bool known = rect.width > 0 && rect.height > 0;
    width = known ? rect.width : mImpl->mWindowWidth;
    height = known ? rect.height : mImpl->mWindowHeight;
}
void WindowCreator::drawableSize(int& width, int& height) const {
    mImpl->layer().drawableSize(width, height);
}
int WindowCreator::glVersion() const {
    return mImpl->layer().glVersion();
}

} // namespace VuroZiv
