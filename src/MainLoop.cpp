#include "FrameworkImpl.h"

#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Platform/Entry.h>
#include <VuroZiv/Platform/ProcessAge.h>
#include <VuroZiv/RunFailure.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace VuroZiv::Platform {

const char* const FAILURE_CAPTION = "致命的エラー";
const char* const START_FAILURE_TEXT = "致命的な問題があり、起動できません。申し訳ありませんが終了いたします";
const char* const RUN_FAILURE_TEXT = "致命的な問題があり、継続できません。申し訳ありませんが終了いたします";

namespace {

// With VZ_REPORT_FIRST_FRAME set, one line says how long after the process's start its first frame was
// presented: how start-up is measured on a real display.
void reportFirstFrame() {
    static bool reported = false;
    if (reported) {
        return;
    }
    reported = true;
    const char* wanted = std::getenv("VZ_REPORT_FIRST_FRAME");
    if (wanted && *wanted && std::strcmp(wanted, "0") != 0) {
        debugStream() << "Framework : first frame presented " << static_cast<int>(processAgeMilliseconds())
                      << " ms after the process started" << endl;
    }
}

// One turn of the loop while the window is not ended. Any fault leaves it as an exception; the loop ends the
// run then (endAfterFault).
void runFrame(WindowCreator::Impl& window) {
    Framework::Impl* framework = Framework::Impl::instance();
    bool sleeping = window.mMinimized;
    if (!Managers::isGraphicsValid()) {
        Managers::restoreGraphics();
        sleeping = true;
    }
    // A close request gets its frame even while minimised: the game must see it to release its objects and
    // write the save file before the framework goes.
    if (window.mEndRequested && Managers::isGraphicsValid()) {
        sleeping = false;
    }
    // A toggle made on the window side reaches the graphics device here.
    if (window.mFullScreen != framework->mConfiguration.mFullScreen) {
        framework->enableFullScreen(window.mFullScreen);
    }
    if (!sleeping) {
        framework->preUpdate();
    }
    if (window.mEndRequested) {
        framework->mEndRequested = true;
    }
    if (sleeping) {
        window.layer().sleep(50);
    } else {
        Managers::checkLoaderFailure();
        RunFailure::raiseKept();
        Framework::instance().update();
        framework->postUpdate();
        reportFirstFrame();
    }
    if (framework->mEndRequested) {
        delete framework;
        window.mEnded = true;
    }
}

// The game's release hook, at an orderly end or after a fault; a fault met in it is written down and skipped.
void releaseGame(Framework::Impl& framework) {
    if (const auto release = framework.mConfiguration.mRelease) {
        try {
            release();
        } catch (...) {
            debugStream() << "Framework : releasing the game failed : "
                          << RunFailure::describeCurrentException() << endl;
        }
    }
}

// Names the fault being handled. A file the loader could not read comes first: a reader waiting for it
// fails next on what it got instead (an empty document), which names the reader and not the file.
void describeFault() {
    try {
        Managers::checkLoaderFailure();
    } catch (...) {
    }
    RunFailure::describe(RunFailure::describeCurrentException());
}

// The failure box's text: the fixed sentence, then the line naming what failed.
std::string failureText(const char* fixed) {
    const std::string cause = RunFailure::description();
    return cause.empty() ? std::string(fixed) : std::string(fixed) + "\n" + cause;
}

// The one way a faulty run ends, whatever failed and wherever: the game's objects go as at an orderly end
// (which joins their threads and writes the save), then the framework with every manager and thread, and
// only then is the box shown. Nothing here may throw; a fault met on the way is written down and skipped.
void endAfterFault(WindowCreator::Impl& window, Layer& layer) {
    describeFault();
    debugStream() << "Framework : the run ends after a fault : " << RunFailure::description() << endl;
    if (Framework::Impl* framework = Framework::Impl::instance()) {
        releaseGame(*framework);
        try {
            framework->postUpdate();
        } catch (...) {
        }
        delete framework;
    }
    window.mEnded = true;
    layer.showMessageBox(FAILURE_CAPTION, failureText(RUN_FAILURE_TEXT).c_str());
}

} // namespace

int run(Layer& layer, std::string commandLine) {
    setCurrent(&layer);
    RunFailure::clear();
    auto window = std::make_unique<WindowCreator::Impl>(layer, std::move(commandLine));
    auto framework = std::make_unique<Framework::Impl>(*window);
    // What the game's prepare hook made goes as at an orderly end, before the managers it uses.
    bool prepared = false;
    auto releasePrepared = [&] {
        if (prepared) {
            releaseGame(*framework);
        }
    };
    auto failStart = [&] {
        describeFault();
        releasePrepared();
        framework.reset();
        layer.showMessageBox(FAILURE_CAPTION, failureText(START_FAILURE_TEXT).c_str());
        window.reset();
        setCurrent(nullptr);
        return 1;
    };

    try {
        Framework::instance().configure(Framework::Configuration(&framework->mConfiguration));
    } catch (...) {
        return failStart();
    }
    const Framework::Configuration::Impl& configuration = framework->mConfiguration;
    window->mWidth = configuration.mWidth;
    window->mHeight = configuration.mHeight;
    const bool windowSizeSet = configuration.mWindowWidth > 0 && configuration.mWindowHeight > 0;
    window->mWindowWidth = windowSizeSet ? configuration.mWindowWidth : configuration.mWidth;
    window->mWindowHeight = windowSizeSet ? configuration.mWindowHeight : configuration.mHeight;
    window->mTitle = configuration.mTitle;
    window->mFullScreen = configuration.mFullScreen;
    window->mForbidFullScreen = configuration.mForbidFullScreen;
    window->mDragAndDrop = configuration.mDragAndDrop;

    // The reads of the first frame start before the window, whose making mostly waits on the system.
    try {
        framework->startFiles();
        if (configuration.mPrepare) {
            prepared = true;
            configuration.mPrepare();
        }
    } catch (...) {
        return failStart();
    }

    if (!window->createWindow(configuration.mVSync)) {
        // Nothing can be shown: one line on the debug output (standard error), where the player who started
        // the program looks.
        const std::string reason = layer.windowFailure();
        debugStream() << "Framework : the window cannot be created" << (reason.empty() ? "" : " : ") << reason
                      << endl;
        releasePrepared();
        framework.reset();
        window.reset();
        setCurrent(nullptr);
        return 1;
    }

    try {
        // The first frame's pictures have mostly arrived while the window was made: they decode while the
        // graphics device starts.
        Graphics::Texture::startArrivedDecodes();
        framework->start();
    } catch (...) {
        return failStart();
    }
    if (window->mFullScreen) {
        // Where the window goes when it leaves full screen.
        window->mWindowedRect = Rect{0, 0, window->mWindowWidth, window->mWindowHeight};
    }
    window->mStarted = true;
    // From here the frame procedure owns the framework and deletes it when the end comes.
    framework.release();

    int status = 0;
    while (!window->mEnded) {
        try {
            window->handlePendingEvents();
            if (!window->mEnded) {
                runFrame(*window);
            }
        } catch (...) {
            endAfterFault(*window, layer);
            status = 1;
        }
    }
    window->destroyWindow();
    window.reset();
    setCurrent(nullptr);
    return status;
}

} // namespace VuroZiv::Platform
