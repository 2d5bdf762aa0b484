#include "FrameworkManagers.h"

#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Graphics/DebugText.h>
#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/NullBackend.h>
#include <VuroZiv/Graphics/OpenGLBackend.h>
#include <VuroZiv/Input/Manager.h>
#include <VuroZiv/Platform/Entry.h>
#include <VuroZiv/Sound/Manager.h>
#include <VuroZiv/Threading/Manager.h>

namespace VuroZiv {

namespace {
Platform::ManagerObserver gObserver = nullptr;

void tell(const char* name, bool created) {
    if (gObserver) {
        gObserver(name, created);
    }
}
} // namespace

void Platform::setManagerObserver(ManagerObserver observer) {
    gObserver = observer;
}

namespace Managers {

void Stack::push(const char* name, Destroy destroy) {
    mEntries.push_back({name, destroy});
    tell(name, true);
}

void Stack::destroyAll() {
    while (!mEntries.empty()) {
        const Entry entry = mEntries.back();
        mEntries.pop_back();
        // A manager's destruction check (files still held after a failed frame, say) has written its text
        // already; the managers below it must still go, and nothing may leave this destructor path.
        try {
            entry.destroy();
        } catch (...) {
        }
        tell(entry.name, false);
    }
}

void startFiles(const StartSettings& settings, Stack& stack) {
    Threading::Manager::create(settings.extraThreadNumber);
    stack.push("threads", &Threading::Manager::destroy);

    // Files: the archives in configuration order with the load mode; without archives, loose files only
    // whatever mode was configured.
    std::vector<const char*> archiveNames;
    for (const std::string& name : settings.archiveNames) {
        archiveNames.push_back(name.c_str());
    }
    FileIO::Manager::create(archiveNames.data(), static_cast<int>(archiveNames.size()),
                            archiveNames.empty() ? 1 : settings.loadMode);
    stack.push("files", &FileIO::Manager::destroy);
}

void start(const StartSettings& settings, Stack& stack) {

    Sound::Manager::create(Sound::OUTPUT_DEVICE);
    stack.push("sound", &Sound::Manager::destroy);

    Input::Manager::create(settings.windowHandle);
    stack.push("input", &Input::Manager::destroy);

    // Graphics: the drawing device on the window's GL context (the frame presents it through the platform
    // layer, after the scripted driver's screenshots), or the null device when there is no window; then the
    // debug text layer.
    std::unique_ptr<Graphics::Backend> device;
    if (settings.windowHandle) {
        device = Graphics::createOpenGLBackend(
            static_cast<SDL_Window*>(settings.windowHandle), [] {}, settings.antiAlias ? 4 : 0);
    } else {
        device = Graphics::NullBackend::create(settings.width, settings.height,
                                               Graphics::NullBackend::Recording::SIZES_ONLY);
    }
    Graphics::Manager::create(std::move(device), settings.width, settings.height, settings.fullScreen,
                              settings.vsync, settings.antiAlias);
    stack.push("graphics", &Graphics::Manager::destroy);
    Graphics::DebugText::create();
    stack.push("debug text", &Graphics::DebugText::destroy);
}

bool isGraphicsValid() {
    return !Graphics::Manager::exists() || Graphics::Manager::isValid();
}
void restoreGraphics() {
    Graphics::Manager::restore();
}
void setGraphicsFullScreen(bool on) {
    Graphics::Manager::setFullScreen(on);
}
void beginDraw() {
    Graphics::Manager::beginDraw();
}

void updateInput() {
    float scale = 1.f;
    Math::Vector2 offset;
    Graphics::Manager::getPointerModifier(&scale, &offset);
    Input::Manager::update(scale, offset.x, offset.y);
}

void drawDebugText() {
    Graphics::DebugText::draw();
}
void endDraw() {
    Graphics::Manager::endDraw();
}
void checkLoaderFailure() {
    FileIO::Manager::checkLoaderFailure();
}

} // namespace Managers
} // namespace VuroZiv
