#pragma once

#include <cstdint>
#include <string>

namespace VuroZiv {

// The application frame: window, managers and the paced frame loop. The game supplies configure() and
// update(); everything else is a query or request on the single instance.
class Framework {
public:
    // Filled by the game's configure(), once, before the window exists.
    class Configuration {
    public:
        void setWidth(int width);
        void setHeight(int height);
        // The window's first size when windowed; the picture is scaled into it (0: the width and height
        // above).
        void setWindowSize(int width, int height);
        void enableFullScreen(bool on);
        // Ignore Alt+Enter, the maximise command and run-time full-screen requests.
        void forbidFullScreen(bool on);
        void enableDragAndDrop(bool on);
        void enableVSync(bool on);
        void enableAntiAlias(bool on);
        // Shift-JIS; at most 103 bytes are kept.
        void setTitle(const char* title);
        // Allocates that many empty names.
        void setArchiveNumber(int number);
        void setArchiveName(int index, const char* name);
        // 0 archives then loose files, 1 loose files then archives, 2 archives only; other values mean 1.
        void setLoadMode(int mode);
        void setExtraThreadNumber(int number);
        // Process-wide: a failed assertion throws EXCEPTION_ASSERTION instead of ending the process.
        void enableThrowOnAssertion(bool on);
        // Destroys the game's objects when a fault ends the run, as update() does at an orderly end, so that
        // their threads stop and their files close before the framework goes (and progress is written).
        using Release = void (*)();
        void setRelease(Release release);
        // Called once the threads and the file service run, before the window is made: the game starts the
        // reads its first frame needs, which then go on while the window and its drawing context are made
        // (they take a tenth of a second or more). Whatever it makes, the release hook above must undo when
        // the start fails.
        using Prepare = void (*)();
        void setPrepare(Prepare prepare);

        class Impl;
        explicit Configuration(Impl* impl) : mImpl(impl) {}

    private:
        Impl* mImpl;
    };

    // The single framework; using it while none exists fails an assertion.
    static Framework instance();
    static bool exists();

    // The game's two hooks (defined by the game, not by the framework).
    void configure(Configuration configuration);
    void update();

    int width() const;
    int height() const;
    const char* title() const;
    // The window clock in milliseconds (starts 60.001 s before the 32-bit wrap).
    std::uint32_t time() const;
    // Frame interval target := 1000 / fps whole milliseconds (16 for 60); no pacing until this is called.
    void setFrameRate(int fps);
    // Frames per second measured over the last 60 frame starts.
    unsigned frameRate() const;
    unsigned previousFrameInterval() const;
    // The application ends at the end of the current frame.
    void requestEnd();
    bool isEndRequested() const;
    bool isFullScreen() const;
    void enableFullScreen(bool on);
    // Calendar seconds for seeding random sequences; fixed under the scripted driver.
    long long calendarTime() const;

    class Impl;

private:
    Framework() = default;
};

} // namespace VuroZiv
