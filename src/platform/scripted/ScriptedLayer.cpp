/*
 * Runs the program from a key script, with a clock and event queue of its own and an optional
 * display layer behind it. beforeInput() has to precede the frame's keyboard and event reads, as
 * it turns the due steps into key changes, pad changes and events; afterDraw() then hands out the
 * shots it collected for that frame. Without a display, the window's size is answered from the
 * last request.
 */
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Platform/ScriptedLayer.h>

#include <cstdio>

namespace VuroZiv::Platform {

// The display, when there is one, is also the first source of pads.
ScriptedLayer::ScriptedLayer(Layer* display) : mDisplay(display), mPads(display) {}

void ScriptedLayer::setScript(KeyScript script) {
    mScript = std::move(script);
    mNextStep = 0;
}

void ScriptedLayer::sleep(unsigned ms) {
    if (mRecordSleeps) {
        mSleeps.push_back(ms);
    }
    // Time advances without waiting: sleep(16) adds 16 to mNow and returns at once.
    mNow += ms;
}

bool ScriptedLayer::createWindow(const WindowRequest& request) {
    mRequest = request;
    return mDisplay ? mDisplay->createWindow(request) : true;
}

void ScriptedLayer::destroyWindow() {
    if (mDisplay) {
        mDisplay->destroyWindow();
    }
}

void* ScriptedLayer::windowHandle() {
    return mDisplay ? mDisplay->windowHandle() : nullptr;
}
int ScriptedLayer::glVersion() {
    return mDisplay ? mDisplay->glVersion() : 0;
}

void ScriptedLayer::drawableSize(int& width, int& height) {
    if (mDisplay) {
        mDisplay->drawableSize(width, height);
    } else {
        width = mRequest.width;
        height = mRequest.height;
    }
}

Rect ScriptedLayer::windowRect() {
    return mDisplay ? mDisplay->windowRect() : Rect{0, 0, mRequest.width, mRequest.height};
}

void ScriptedLayer::setFullScreen(bool on, const Rect& windowedRect) {
    if (mDisplay) {
        mDisplay->setFullScreen(on, windowedRect);
    }
}

void ScriptedLayer::present() {
    if (mDisplay) {
        mDisplay->present();
    }
}

bool ScriptedLayer::nextEvent(Event& event) {
    if (mDisplay) {
        // The display's own events (an offscreen window has few) must not steer a scripted run.
        Event ignored;
        while (mDisplay->nextEvent(ignored)) {
        }
    }
    if (mEvents.empty()) {
        return false;
    }
    event = std::move(mEvents.front());
    mEvents.pop_front();
    return true;
}

void ScriptedLayer::readKeyboard(std::uint8_t keys[256]) {
    for (std::size_t i = 0; i < mKeys.size(); ++i) {
        keys[i] = mKeys[i];
    }
    if (mPads) {
        mPads->readPads(keys);
    }
    // The latch comes last, so a swallowed key stays hidden whatever the pads wrote into keys.
    mLatch.apply(keys);
}

void ScriptedLayer::showMessageBox(const char* caption, const char* text) {
    mBoxes.push_back({caption, text});
    if (mEchoBoxes) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
}

void ScriptedLayer::beforeInput(unsigned frame) {
    // Files asked for in one frame are read and their pictures decoded before the next: a scripted run does
    // not depend on the loader's or the decoder's timing.
    FileIO::Manager::waitUntilIdle();
    Graphics::Texture::finishPendingDecodes();
    if (mBeforeInputHook) {
        mBeforeInputHook(frame);
    }
    // Shots left from a frame that never reached afterDraw() are dropped.
    mShotsOfFrame.clear();
    const auto& steps = mScript.steps();
    // Steps of skipped frames are caught up: after a call for frame 3, a call for 6 runs the steps
    // of 4, 5 and 6. mNextStep moves past each one, so none runs twice.
    while (mNextStep < steps.size() && steps[mNextStep].frame <= frame) {
        const KeyScript::Step& step = steps[mNextStep++];
        switch (step.action) {
        case KeyScript::Action::DOWN:
        case KeyScript::Action::UP:
            if (step.padControl < 0) {
                setKey(step.virtualKey, step.action == KeyScript::Action::DOWN);
            } else if (!mPads ||
                       !mPads->setVirtualPad(step.padControl, step.action == KeyScript::Action::DOWN)) {
                debugStream() << "script : no pad to press before frame " << frame << endl;
            }
            break;
        case KeyScript::Action::END:
            // The loop goes on after an end, so later steps due by this frame still take effect.
            pushEvent(Event{EventType::CLOSE, 0, {}});
            break;
        case KeyScript::Action::SHOT:
            // A shot reached late is skipped, because its frame can no longer be drawn: one set
            // for frame 5 is not taken at 6.
            if (step.frame == frame) {
                mShotsOfFrame.push_back(step.path);
            }
            break;
        }
    }
}

void ScriptedLayer::afterDraw(unsigned frame) {
    if (mAfterDrawHook) {
        mAfterDrawHook(frame);
    }
    for (const std::string& path : mShotsOfFrame) {
        if (mShotHandler) {
            mShotHandler(path);
        }
    }
    // Cleared even when no handler is set, so a second call cannot repeat a shot.
    mShotsOfFrame.clear();
}

} // namespace VuroZiv::Platform
