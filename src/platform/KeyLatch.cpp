/*
 * Keeps a tap that falls between two keyboard reads visible to the next apply(), and hides a
 * swallowed key until its release().
 */
#include <VuroZiv/Platform/KeyLatch.h>

namespace VuroZiv::Platform {

void KeyLatch::press(int virtualKey) {
    if (virtualKey != 0 && !mSwallowed[index(virtualKey)]) {
        mPressed[index(virtualKey)] = 1;
    }
}

void KeyLatch::release(int virtualKey) {
    // mPressed stays set, so a press and release before one apply() still read as down.
    mSwallowed[index(virtualKey)] = 0;
}

void KeyLatch::swallow(int virtualKey) {
    mSwallowed[index(virtualKey)] = 1;
    mPressed[index(virtualKey)] = 0;
}

void KeyLatch::apply(std::uint8_t keys[256]) {
    for (std::size_t i = 0; i < 256; ++i) {
        keys[i] = static_cast<std::uint8_t>((keys[i] || mPressed[i]) && !mSwallowed[i]);
    }
    mPressed.fill(0);
}

} // namespace VuroZiv::Platform
