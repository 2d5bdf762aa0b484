#pragma once

#include "Sequence/Textures.h"

#include <VuroZiv/Graphics/Texture.h>

namespace Sequence {

// Every picture of the game by a fixed index (named in Sequence/Textures.h). A picture is read only when a
// screen asks for it and kept until a screen releases it; drawers refer to the entries themselves, so they
// always draw what the entry holds.
class TextureBank {
public:
    static constexpr int SIZE = Tex::COUNT;

    TextureBank() = default;
    TextureBank(const TextureBank&) = delete;
    TextureBank& operator=(const TextureBank&) = delete;
    ~TextureBank();

    // Starts reading the picture unless the entry is ready or on its way already (whose decoding may be
    // under way: it is not started again).
    void request(int index);
    // Drops a ready entry; an empty or loading entry is left as it is.
    void release(int index);
    // The entry, requested and waited for on this thread if it is not ready. A picture that cannot be read is
    // ready too, in its error state, so this always returns.
    VuroZiv::Graphics::Texture& get(int index);
    bool isReady(int index) const { return entry(index).isReady(); }

    static const char* path(int index);

private:
    VuroZiv::Graphics::Texture& entry(int index);
    const VuroZiv::Graphics::Texture& entry(int index) const;

    VuroZiv::Graphics::Texture mEntries[SIZE];
};

} // namespace Sequence
