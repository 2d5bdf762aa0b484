#pragma once

#include <string>
#include <vector>

namespace VuroZiv {

class WindowCreator;

// The framework's calls into its managers, in one place: their start order, their per-frame calls and the
// shutdown in reverse.
namespace Managers {

// The managers made so far, destroyed last-made first.
class Stack {
public:
    using Destroy = void (*)();
    void push(const char* name, Destroy destroy);
    void destroyAll();
    bool empty() const { return mEntries.empty(); }

private:
    struct Entry {
        const char* name;
        Destroy destroy;
    };
    std::vector<Entry> mEntries;
};

struct StartSettings {
    int extraThreadNumber = 0;
    std::vector<std::string> archiveNames;
    int loadMode = 1;
    void* windowHandle = nullptr;
    int width = 640;
    int height = 480;
    bool fullScreen = false;
    bool vsync = true;
    bool antiAlias = true;
};

// Threads and files, which need no window; then sound, input, graphics and debug text. Each is pushed on the
// stack as soon as it exists.
void startFiles(const StartSettings& settings, Stack& stack);
void start(const StartSettings& settings, Stack& stack);

bool isGraphicsValid();
void restoreGraphics();
void setGraphicsFullScreen(bool on);
void beginDraw();
// The frame's keyboard (and pointer) snapshot.
void updateInput();
void drawDebugText();
void endDraw();
// The start of the game's hook each frame: failures met on the loader thread are raised here.
void checkLoaderFailure();

} // namespace Managers
} // namespace VuroZiv
