/*
 * Keeps the single framework state, hands its configuration to the managers and runs the work
 * around each frame. The configuration setters only store values; startFiles() and then start()
 * copy them into StartSettings. After that preUpdate() and postUpdate() bracket a frame, sharing
 * the frame number. The Framework methods reach the state through impl(), which asserts that
 * gFrameworkImpl has been set by the constructor and not yet cleared by the destructor.
 */
#include "FrameworkImpl.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Trace.h>

#include <algorithm>

namespace VuroZiv {

namespace {

Framework::Impl* gFrameworkImpl = nullptr;

// The window system gets the title in a 104-byte buffer: at most 103 bytes, cut before a split character.
std::string fitTitle(const char* title) {
    std::string out;
    const std::size_t limit = 103;
    for (std::size_t i = 0; title[i] != '\0';) {
        const unsigned char c = static_cast<unsigned char>(title[i]);
        // A lead byte right before the terminator counts as one byte, so i never steps past the
        // NUL. With 102 bytes in out, a two-byte character would make 104 and is dropped whole.
        const std::size_t length = (Moji::isLeadByte(c) && title[i + 1] != '\0') ? 2 : 1;
        if (out.size() + length > limit) {
            break;
        }
        out.append(title + i, length);
        i += length;
    }
    return out;
}

Framework::Impl& impl() {
    VZ_ASSERT(gFrameworkImpl && "Framework : there is no framework.");
    return *gFrameworkImpl;
}

} // namespace

// ---- configuration ----

void Framework::Configuration::setWidth(int width) {
    mImpl->mWidth = width;
}
void Framework::Configuration::setHeight(int height) {
    mImpl->mHeight = height;
}
void Framework::Configuration::setWindowSize(int width, int height) {
    mImpl->mWindowWidth = width;
    mImpl->mWindowHeight = height;
}
void Framework::Configuration::enableFullScreen(bool on) {
    mImpl->mFullScreen = on;
}
void Framework::Configuration::forbidFullScreen(bool on) {
    mImpl->mForbidFullScreen = on;
}
void Framework::Configuration::enableDragAndDrop(bool on) {
    mImpl->mDragAndDrop = on;
}
void Framework::Configuration::enableVSync(bool on) {
    mImpl->mVSync = on;
}
void Framework::Configuration::enableAntiAlias(bool on) {
    mImpl->mAntiAlias = on;
}
void Framework::Configuration::setTitle(const char* title) {
    mImpl->mTitle = fitTitle(title ? title : "");
}

void Framework::Configuration::setArchiveNumber(int number) {
    VZ_ASSERT(number >= 0 && "Framework::Configuration::setArchiveNumber() : negative number.");
    // Replaces the whole list with empty names, so the number must be set before the names; a
    // later call discards them.
    mImpl->mArchiveNames.assign(static_cast<std::size_t>(number), std::string());
}

void Framework::Configuration::setArchiveName(int index, const char* name) {
    VZ_ASSERT(index >= 0 && index < static_cast<int>(mImpl->mArchiveNames.size()) &&
              "Framework::Configuration::setArchiveName() : index out of range.");
    mImpl->mArchiveNames[static_cast<std::size_t>(index)] = name ? name : "";
}

void Framework::Configuration::setLoadMode(int mode) {
    // Values other than 0 and 2 become 1: a mode of 5 is stored as 1.
    mImpl->mLoadMode = (mode == 0 || mode == 2) ? mode : 1;
}
void Framework::Configuration::setExtraThreadNumber(int number) {
    mImpl->mExtraThreadNumber = std::max(number, 0);
}
void Framework::Configuration::enableThrowOnAssertion(bool on) {
    setThrowOnAssertion(on);
}
void Framework::Configuration::setRelease(Release release) {
    mImpl->mRelease = release;
}
void Framework::Configuration::setPrepare(Prepare prepare) {
    mImpl->mPrepare = prepare;
}

// ---- private state ----

Framework::Impl::Impl(WindowCreator::Impl& window) : mWindow(window) {
    VZ_ASSERT(!gFrameworkImpl && "Framework : the framework exists already.");
    // Filling every slot with the current time makes the first intervals and spans count from
    // construction instead of from zero.
    mFrameHistory.fill(mWindow.time());
    gFrameworkImpl = this;
}

Framework::Impl::~Impl() {
    mConfiguration.mArchiveNames.clear();
    // The global pointer is cleared only after this, so code run by a manager's shutdown can still
    // reach the framework.
    mManagers.destroyAll();
    gFrameworkImpl = nullptr;
}

Framework::Impl* Framework::Impl::instance() {
    return gFrameworkImpl;
}

void Framework::Impl::startFiles() {
    Managers::StartSettings settings;
    settings.extraThreadNumber = mConfiguration.mExtraThreadNumber;
    settings.archiveNames = mConfiguration.mArchiveNames;
    settings.loadMode = settings.archiveNames.empty() ? 1 : mConfiguration.mLoadMode;
    Managers::startFiles(settings, mManagers);
    // The file manager has its own copy of the names now.
    mConfiguration.mArchiveNames.clear();
}

void Framework::Impl::start() {
    Managers::StartSettings settings;
    settings.windowHandle = mWindow.mWindowHandle;
    settings.width = mConfiguration.mWidth;
    settings.height = mConfiguration.mHeight;
    settings.fullScreen = mConfiguration.mFullScreen;
    settings.vsync = mConfiguration.mVSync;
    settings.antiAlias = mConfiguration.mAntiAlias;
    Managers::start(settings, mManagers);
    // Set last: if a manager throws, this stays false and enableFullScreen() goes on storing the
    // choice without touching window or graphics.
    mStarted = true;
}

void Framework::Impl::preUpdate() {
    Trace::setFrame(mFrameNumber);
    std::uint32_t t = time();
    // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 10 is 16. A target
    // of 0 never waits.
    while (t - mPreviousFrameTime < mFrameIntervalTarget) {
        mWindow.layer().sleep(1);
        t = time();
    }
    mPreviousFrameTime = t;
    mPreviousFrameInterval = t - mFrameHistory.back();
    const std::uint32_t span = t - mFrameHistory.front();
    if (span != 0) {
        // Sixty frames times 1000 ms over the time they took: a span of 960 gives 62, truncated. A
        // zero span keeps the last rate.
        mFrameRate = 60000u / span;
    }
    // Drops the oldest time by moving the rest down one slot; the interval and span above must be
    // read before this.
    std::copy(mFrameHistory.begin() + 1, mFrameHistory.end(), mFrameHistory.begin());
    mFrameHistory.back() = t;

    Managers::beginDraw();
    // The scripted driver applies the frame's keys (and lets the loader drain) here; what that queues for the
    // window state is taken before the snapshot.
    mWindow.layer().beforeInput(mFrameNumber);
    mWindow.handlePendingEvents();
    Managers::updateInput();
}

void Framework::Impl::postUpdate() {
    Managers::drawDebugText();
    Managers::endDraw();
    // Runs between the end of drawing and present(), with the number preUpdate() used, since the
    // increment comes last.
    mWindow.layer().afterDraw(mFrameNumber);
    mWindow.layer().present();
    ++mFrameNumber;
}

void Framework::Impl::enableFullScreen(bool on) {
    // Forbidding blocks both directions, so a configuration that already has full screen on keeps
    // it.
    if (mConfiguration.mForbidFullScreen) {
        return;
    }
    if (mStarted && on != mConfiguration.mFullScreen) {
        mWindow.switchFullScreen(on);
        Managers::setGraphicsFullScreen(on);
    }
    mConfiguration.mFullScreen = on;
}

// ---- the handle ----

Framework Framework::instance() {
    // Called only for its assertion that a framework exists.
    impl();
    return Framework();
}

bool Framework::exists() {
    return gFrameworkImpl != nullptr;
}

int Framework::width() const {
    return impl().mConfiguration.mWidth;
}
int Framework::height() const {
    return impl().mConfiguration.mHeight;
}
const char* Framework::title() const {
    return impl().mConfiguration.mTitle.c_str();
}
std::uint32_t Framework::time() const {
    return impl().time();
}

void Framework::setFrameRate(int fps) {
    VZ_ASSERT(fps > 0 && "Framework::setFrameRate() : the rate must be positive.");
    // Whole milliseconds, rounded down: 60 gives 16, and rates above 1000 give 0, which turns the
    // waiting off.
    impl().mFrameIntervalTarget = 1000u / static_cast<unsigned>(fps);
}

unsigned Framework::frameRate() const {
    return impl().mFrameRate;
}
unsigned Framework::previousFrameInterval() const {
    return impl().mPreviousFrameInterval;
}
void Framework::requestEnd() {
    impl().mEndRequested = true;
}
bool Framework::isEndRequested() const {
    return impl().mEndRequested;
}
bool Framework::isFullScreen() const {
    return impl().mConfiguration.mFullScreen;
}
void Framework::enableFullScreen(bool on) {
    impl().enableFullScreen(on);
}
long long Framework::calendarTime() const {
    return impl().mWindow.layer().calendarSeconds();
}

} // namespace VuroZiv
