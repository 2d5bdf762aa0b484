#include "Sequence/TextureBank.h"

#include <VuroZiv/Assert.h>

#include <chrono>
#include <thread>

namespace Sequence {

namespace {

constexpr const char* kPaths[TextureBank::kSize] = {
    "data/image/dummy.dds",
    "data/image/sequence/title.dds",
    "data/image/sequence/story.dds",
    "data/image/sequence/free.dds",
    "data/image/sequence/tutorial.dds",
    "data/image/sequence/thumbs/1.dds",
    "data/image/sequence/thumbs/2.dds",
    "data/image/sequence/thumbs/3.dds",
    "data/image/sequence/thumbs/4.dds",
    "data/image/sequence/thumbs/5.dds",
    "data/image/sequence/thumbs/6.dds",
    "data/image/sequence/thumbs/7.dds",
    "data/image/sequence/thumbs/8.dds",
    "data/image/sequence/thumbs/9.dds",
    "data/image/sequence/thumbs/10.dds",
    "data/image/game/background.dds",
    "data/image/game/balloon.dds",
    "data/image/game/holder.dds",
    "data/image/game/holderbg.dds",
    "data/image/game/found.dds",
    "data/image/game/panel.dds",
    "data/image/game/moji.dds",
    "data/image/game/dic.dds",
    "data/image/game/clearcond.dds",
    "data/image/game/pause.dds",
    "data/image/game/selector.dds",
    "data/image/game/wall/wall1.dds",
    "data/image/chara/rinme.dds",
    "data/image/chara/free1.dds",
    "data/image/chara/free2.dds",
    "data/image/chara/free3.dds",
    "data/image/chara/free4.dds",
    "data/image/chara/free5.dds",
    "data/image/chara/free6.dds",
    "data/image/chara/free7.dds",
    "data/image/chara/free8.dds",
    "data/image/dummy.dds",
    "data/image/chara/storychara.dds",
    "data/image/sequence/storyback/storytitle.dds",
    "data/image/sequence/storyback/storyback0.dds",
    "data/image/sequence/storyback/storyback1.dds",
    "data/image/sequence/storyback/storyback2.dds",
    "data/image/sequence/storyback/storyback3.dds",
    "data/image/sequence/storyback/storyback4.dds",
    "data/image/sequence/storyback/storyback5.dds",
    "data/image/sequence/storyback/storyback6.dds",
    "data/image/sequence/storyback/storyback7.dds",
    "data/image/chara/01sobe.dds",
    "data/image/chara/02karuno.dds",
    "data/image/chara/03yuchika.dds",
    "data/image/chara/04tamikaze.dds",
    "data/image/chara/05horone.dds",
    "data/image/chara/06penji.dds",
    "data/image/chara/07rokube.dds",
    "data/image/sequence/clearillust1.dds",
    "data/image/sequence/clearillust2.dds",
};

} // namespace

TextureBank::~TextureBank() {
    for (auto& texture : mEntries) {
        texture.release();
    }
}

const char* TextureBank::path(int index) {
    VZ_ASSERT(index >= 0 && index < kSize && "TextureBank : no such picture.");
    return kPaths[index];
}

VuroZiv::Graphics::Texture& TextureBank::entry(int index) {
    VZ_ASSERT(index >= 0 && index < kSize && "TextureBank : no such picture.");
    return mEntries[index];
}

const VuroZiv::Graphics::Texture& TextureBank::entry(int index) const {
    VZ_ASSERT(index >= 0 && index < kSize && "TextureBank : no such picture.");
    return mEntries[index];
}

void TextureBank::request(int index) {
    VuroZiv::Graphics::Texture& texture = entry(index);
    if (texture.isReady()) {
        return;
    }
    // Created before the old handle goes, so a read in flight is shared rather than started again.
    VuroZiv::Graphics::Texture fresh = VuroZiv::Graphics::Texture::create(kPaths[index]);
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
        request(index);
        while (!texture.isReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return texture;
}

} // namespace Sequence
