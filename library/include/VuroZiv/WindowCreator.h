#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VuroZiv {

// The one top-level window and its state: created first of all, destroyed last. A thin handle on the single
// state; using it while no window state exists fails an assertion.
class WindowCreator {
public:
    static WindowCreator instance();
    static bool exists();

    // The native window (an SDL_Window*), null under the scripted driver without pixels.
    void* windowHandle() const;
    // The window has the focus and is not minimised; the keyboard reads all keys up otherwise.
    bool isActive() const;
    bool isMinimized() const;
    bool isFullScreen() const;
    // +1 or -1 after a wheel notch, 0 when none; reading resets it.
    int mouseWheel();
    // The file names of the last drop (only when drag and drop is enabled).
    const std::vector<std::string>& droppedFiles() const;
    const std::string& commandLine() const;

    // The window clock in milliseconds: it reads 2^32 - 60001 when the window state is created and wraps
    // through zero 60.001 seconds later, so every user must take unsigned differences.
    std::uint32_t time() const;

    // The configured client size (the logical screen), and the real size of the GL drawable, which differs
    // from it in full-screen mode. The graphics manager fits the first into the second every frame.
    int width() const;
    int height() const;
    void drawableSize(int& width, int& height) const;
    // The window's size as the player left it: now when windowed, the size it goes back to in full screen.
    void windowedSize(int& width, int& height) const;
    // GL version of the window's context as major * 10 + minor (33 or 21); 0 without a window.
    int glVersion() const;

    class Impl;

private:
    explicit WindowCreator(Impl* impl) : mImpl(impl) {}
    Impl* mImpl;
};

} // namespace VuroZiv
