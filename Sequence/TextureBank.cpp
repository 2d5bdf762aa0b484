/*
 * Holds one texture per table index and moves it between empty, loading and ready. Loading starts
 * in request() and goes on while the caller runs, so screens ask early and poll isReady(), while
 * get() blocks until the picture is in.
 */
#include "Sequence/TextureBank.h"

#include <VuroZiv/Assert.h>

#include <chrono>
#include <thread>

namespace Sequence {

TextureBank::~TextureBank() {
    for (auto& texture : mEntries) {
        texture.release();
    }
}

const char* TextureBank::path(int index) {
    VZ_ASSERT(index >= 0 && index < SIZE && "TextureBank : no such picture.");
    // data() serves as a C string because the table's views cover whole string literals, zero
    // terminator included.
    return TEXTURE_PATHS[index].path.data();
}

VuroZiv::Graphics::Texture& TextureBank::entry(int index) {
    VZ_ASSERT(index >= 0 && index < SIZE && "TextureBank : no such picture.");
    return mEntries[index];
}

const VuroZiv::Graphics::Texture& TextureBank::entry(int index) const {
    VZ_ASSERT(index >= 0 && index < SIZE && "TextureBank : no such picture.");
    return mEntries[index];
}

void TextureBank::request(int index) {
    // The reference is to the entry itself, so the assignment below fills it in place.
    VuroZiv::Graphics::Texture& texture = entry(index);
    // A picture ready or on its way is left alone: making it again would throw its decoding away.
    if (texture) {
        return;
    }
    texture = VuroZiv::Graphics::Texture::create(path(index));
}

void TextureBank::release(int index) {
    VuroZiv::Graphics::Texture& texture = entry(index);
    if (texture.isReady()) {
        texture.release();
    }
}

VuroZiv::Graphics::Texture& TextureBank::get(int index) {
    VuroZiv::Graphics::Texture& texture = entry(index);
    if (!texture.isReady()) {
        // Does nothing for an entry already loading; the loop then just waits for that load.
        request(index);
        while (!texture.isReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return texture;
}

} // namespace Sequence
