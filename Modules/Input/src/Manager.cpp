/*
 * Keeps the two latest snapshots of the keyboard and compares them to tell a held key from one
 * just pressed. Manager::update takes a new snapshot and the wheel value, and needs create to have
 * been called; the Keyboard queries and wheel answer false or 0 without a manager.
 */
#include <VuroZiv/Assert.h>
#include <VuroZiv/Input/Manager.h>
#include <VuroZiv/Platform/Layer.h>
#include <VuroZiv/WindowCreator.h>

#include <array>
#include <cstdint>

namespace VuroZiv::Input {

namespace {

class ManagerImpl {
public:
    explicit ManagerImpl(void* windowHandle) : mWindowHandle(windowHandle) {
        for (auto& keys : mKeys) {
            keys.fill(0);
        }
    }

    void update() {
        // Flips between slots 0 and 1, so the last snapshot survives for wasOn while the older one
        // is overwritten.
        mIndex ^= 1;
        auto& keys = mKeys[static_cast<std::size_t>(mIndex)];
        // Cleared first, so without a platform layer or an active window every key reads as
        // released.
        keys.fill(0);
        Platform::Layer* layer = Platform::current();
        const bool active = WindowCreator::exists() && WindowCreator::instance().isActive();
        if (layer && active) {
            layer->readKeyboard(keys.data());
            for (auto& key : keys) {
                key = key ? 1 : 0;
            }
            // The queries treat virtual key 0 as no key, so its entry is kept clear.
            keys[0] = 0;
        }
        mWheel = WindowCreator::exists() ? WindowCreator::instance().mouseWheel() : 0;
    }

    bool isOn(int virtualKey) const { return mKeys[static_cast<std::size_t>(mIndex)][virtualKey] != 0; }
    bool wasOn(int virtualKey) const { return mKeys[static_cast<std::size_t>(mIndex ^ 1)][virtualKey] != 0; }
    int wheel() const { return mWheel; }

private:
    std::array<std::array<std::uint8_t, 256>, 2> mKeys;
    int mIndex = 0;
    int mWheel = 0;
    void* mWindowHandle;
};

ManagerImpl* gManagerImpl = nullptr;

} // namespace

void Manager::create(void* windowHandle) {
    VZ_ASSERT(!gManagerImpl);
    gManagerImpl = new ManagerImpl(windowHandle);
}

void Manager::destroy() {
    delete gManagerImpl;
    gManagerImpl = nullptr;
}

bool Manager::exists() {
    return gManagerImpl != nullptr;
}

void Manager::update(float pointerScale, float pointerOffsetX, float pointerOffsetY) {
    VZ_ASSERT(gManagerImpl && "Input::Manager : there is no input manager.");
    // The pointer is not sampled: nothing in the game reads it.
    (void)pointerScale;
    (void)pointerOffsetX;
    (void)pointerOffsetY;
    gManagerImpl->update();
}

int Manager::wheel() {
    return gManagerImpl ? gManagerImpl->wheel() : 0;
}

bool Keyboard::isOn(int key) const {
    const int virtualKey = Keyboard::virtualKey(key);
    return gManagerImpl && virtualKey != 0 && gManagerImpl->isOn(virtualKey);
}

// True only between the update that first sees the key down and the next one; a key still held
// then gives false.
bool Keyboard::isTriggered(int key) const {
    const int virtualKey = Keyboard::virtualKey(key);
    return gManagerImpl && virtualKey != 0 && gManagerImpl->isOn(virtualKey) &&
           !gManagerImpl->wasOn(virtualKey);
}

} // namespace VuroZiv::Input
