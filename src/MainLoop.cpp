#include "FrameworkImpl.h"

#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/Platform/Entry.h>

#include <memory>

namespace VuroZiv::Platform {

const char* const FAILURE_CAPTION = "致命的エラー";
const char* const START_FAILURE_TEXT = "致命的な問題があり、起動できません。申し訳ありませんが終了いたします";
const char* const RUN_FAILURE_TEXT = "致命的な問題があり、継続できません。申し訳ありませんが終了いたします";

namespace {

// One turn of the loop while the window is not ended. Throws EXCEPTION_EXIT after anything escaped the game's
// hook; by then the framework is destroyed and the window marked ended.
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
        try {
            Managers::checkLoaderFailure();
            Framework::instance().update();
        } catch (...) {
            framework->postUpdate();
            delete framework;
            window.mEnded = true;
            throw EXCEPTION_EXIT;
        }
        framework->postUpdate();
    }
    if (framework->mEndRequested) {
        delete framework;
        window.mEnded = true;
    }
}

} // namespace

int run(Layer& layer, std::string commandLine) {
    setCurrent(&layer);
    auto window = std::make_unique<WindowCreator::Impl>(layer, std::move(commandLine));
    auto framework = std::make_unique<Framework::Impl>(*window);

    try {
        Framework::instance().configure(Framework::Configuration(&framework->mConfiguration));
    } catch (...) {
        layer.showMessageBox(FAILURE_CAPTION, START_FAILURE_TEXT);
        framework.reset();
        window.reset();
        setCurrent(nullptr);
        return 0;
    }
    const Framework::Configuration::Impl& configuration = framework->mConfiguration;
    window->mWidth = configuration.mWidth;
    window->mHeight = configuration.mHeight;
    window->mTitle = configuration.mTitle;
    window->mFullScreen = configuration.mFullScreen;
    window->mForbidFullScreen = configuration.mForbidFullScreen;
    window->mDragAndDrop = configuration.mDragAndDrop;

    if (!window->createWindow(configuration.mVSync, configuration.mAntiAlias)) {
        debugStream() << "Framework : the window cannot be created." << endl;
        framework.reset();
        window.reset();
        setCurrent(nullptr);
        return 0;
    }

    try {
        framework->start();
    } catch (...) {
        layer.showMessageBox(FAILURE_CAPTION, START_FAILURE_TEXT);
        framework.reset();
        window.reset();
        setCurrent(nullptr);
        return 0;
    }
    if (window->mFullScreen) {
        // Where the window goes when it leaves full screen.
        window->mWindowedRect = Rect{0, 0, window->mWidth, window->mHeight};
    }
    window->mStarted = true;
    // From here the frame procedure owns the framework and deletes it when the end comes.
    framework.release();

    for (;;) {
        window->handlePendingEvents();
        if (window->mEnded) {
            window->destroyWindow();
            break;
        }
        try {
            runFrame(*window);
        } catch (Exception e) {
            if (e == EXCEPTION_EXIT) {
                layer.showMessageBox(FAILURE_CAPTION, RUN_FAILURE_TEXT);
            }
        }
    }
    window.reset();
    setCurrent(nullptr);
    return 0;
}

} // namespace VuroZiv::Platform
