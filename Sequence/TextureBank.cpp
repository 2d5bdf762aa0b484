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
    VuroZiv::Graphics::Texture& texture = entry(index);
    if (texture.isReady()) {
        return;
    }
    // Created before the old handle goes, so a read in flight is shared rather than started again.
    VuroZiv::Graphics::Texture fresh = VuroZiv::Graphics::Texture::create(path(index));
    texture = std::move(fresh);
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
        // A picture on its way is waited for, not asked for again: its decoding may be under way.
        if (!texture) {
            request(index);
        }
        while (!texture.isReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return texture;
}

} // namespace Sequence
