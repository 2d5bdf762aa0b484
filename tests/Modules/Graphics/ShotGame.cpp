// A small game for the screenshot test of the harness: frame by frame a different full-screen colour, with a
// white sprite at (10, 20).
#include <SpriteDrawer.h>
#include <VuroZiv/Framework.h>
#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Trace.h>

#include <memory>

namespace VuroZiv {

namespace {
std::unique_ptr<Graphics::Texture> gEntry;
std::unique_ptr<SpriteDrawer> gDrawer;
} // namespace

void Framework::configure(Configuration configuration) {
    configuration.setWidth(800);
    configuration.setHeight(600);
    configuration.enableThrowOnAssertion(true);
}

void Framework::update() {
    if (!gDrawer) {
        setFrameRate(60);
        gEntry = std::make_unique<Graphics::Texture>(Graphics::Texture::create(4, 4, false));
        int pitch = 0;
        std::uint32_t* texels = gEntry->lock(&pitch);
        for (int i = 0; i < 16; ++i) {
            texels[i] = 0xFFFFFFFFu;
        }
        gEntry->unlock();
        gDrawer = std::make_unique<SpriteDrawer>(*gEntry);
    }
    fillScreenRect(*gDrawer, 800, 600, Trace::frame() % 2 ? 0xFF00FF00u : 0xFF0000FFu);
    drawSprite(0, *gDrawer, 10, 20, 0, 0, 4, 4, 4, 4);
    gDrawer->draw();
    if (isEndRequested()) {
        gDrawer.reset();
        gEntry.reset();
    }
}

} // namespace VuroZiv
