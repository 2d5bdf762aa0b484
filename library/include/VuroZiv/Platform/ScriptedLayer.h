#pragma once

#include <VuroZiv/Platform/KeyLatch.h>
#include <VuroZiv/Platform/KeyScript.h>
#include <VuroZiv/Platform/Layer.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace VuroZiv::Platform {

// The test driver's platform: a virtual millisecond clock that only moves when the frame pacing sleeps (or a
// test says time passed), keys from a key script, window events queued by the script or the test, message
// boxes recorded instead of shown, and a fixed calendar time. Without a display there is no window at all;
// with one (an SdlLayer under the offscreen video driver) the window and its GL context come from it.
class ScriptedLayer : public Layer {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    explicit ScriptedLayer(Layer* display = nullptr);

    // The layer whose virtual pad the script's pad steps press and whose pads are read with the keys; the
    // display unless set.
    void setPadDevice(Layer* pads) { mPads = pads; }

    void setScript(KeyScript script);
    void setCalendarSeconds(long long seconds) { mCalendarSeconds = seconds; }
    // Called before each frame's input update, before the script's steps of the frame (the harness waits for
    // the file loader's queue to drain here, so that runs are identical frame for frame).
    void setBeforeInputHook(std::function<void(unsigned frame)> hook) { mBeforeInputHook = std::move(hook); }
    // Called when a frame has been drawn, before its screenshots are taken and it is presented.
    void setAfterDrawHook(std::function<void(unsigned frame)> hook) { mAfterDrawHook = std::move(hook); }
    // Saves the picture of the frame just drawn; required when the script has shots.
    void setShotHandler(std::function<void(const std::string& path)> handler) {
        mShotHandler = std::move(handler);
    }
    // Also write each box to standard error as "caption: text" when it is shown.
    void echoBoxes(bool on) { mEchoBoxes = on; }

    // Test controls. A key set down and up again before the next snapshot is seen down in it.
    void advance(unsigned ms) { mNow += ms; }
    void setKey(int virtualKey, bool down) {
        mKeys[static_cast<std::size_t>(virtualKey & 0xFF)] = down ? 1 : 0;
        if (down) {
            mLatch.press(virtualKey);
        } else {
            mLatch.release(virtualKey);
        }
    }
    void pushEvent(const Event& event) { mEvents.push_back(event); }
    const std::vector<Box>& boxes() const { return mBoxes; }
    // Every sleep so far, in call order, unless recording them was turned off (a long run).
    const std::vector<unsigned>& sleeps() const { return mSleeps; }
    void recordSleeps(bool on) { mRecordSleeps = on; }

    std::uint32_t milliseconds() override { return mNow; }
    void sleep(unsigned ms) override;
    long long calendarSeconds() override { return mCalendarSeconds; }

    bool createWindow(const WindowRequest& request) override;
    std::string windowFailure() override { return mDisplay ? mDisplay->windowFailure() : std::string(); }
    void destroyWindow() override;
    void* windowHandle() override;
    int glVersion() override;
    void drawableSize(int& width, int& height) override;
    Rect windowRect() override;
    void setFullScreen(bool on, const Rect& windowedRect) override;
    void present() override;

    bool nextEvent(Event& event) override;
    void readKeyboard(std::uint8_t keys[256]) override;
    void showMessageBox(const char* caption, const char* text) override;

    void beforeInput(unsigned frame) override;
    void afterDraw(unsigned frame) override;

private:
    Layer* mDisplay;
    Layer* mPads;
    KeyScript mScript;
    std::size_t mNextStep = 0;
    std::vector<std::string> mShotsOfFrame;
    std::uint32_t mNow = 0;
    long long mCalendarSeconds = 0;
    std::array<std::uint8_t, 256> mKeys{};
    KeyLatch mLatch;
    std::deque<Event> mEvents;
    std::vector<Box> mBoxes;
    std::vector<unsigned> mSleeps;
    std::function<void(unsigned)> mBeforeInputHook;
    std::function<void(unsigned)> mAfterDrawHook;
    std::function<void(const std::string&)> mShotHandler;
    bool mEchoBoxes = false;
    bool mRecordSleeps = true;
    WindowRequest mRequest;
};

} // namespace VuroZiv::Platform
