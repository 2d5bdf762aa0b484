/*
 * Draws queued menu text through a renderer set to the shared font of one size. Construction
 * fetches that font with screenFont(), so it belongs on the main thread and may wait for the
 * prepared set.
 */
#include "Sequence/ScreenText.h"

#include "Sequence/ScreenFonts.h"

#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Scene/StringRenderer.h>

#include <string>

namespace Sequence {

class ScreenText::Impl {
public:
    explicit Impl(int size)
        : mFont(screenFont(size)), mRenderer(VuroZiv::Scene::StringRenderer::create(2048, 128)) {
        mRenderer.setFont(mFont);
    }
    void add(int x, int y, std::string_view text, std::uint32_t color) { mRenderer.add(x, y, text, color); }
    void draw() { mRenderer.draw(); }

private:
    VuroZiv::Scene::Font mFont;
    VuroZiv::Scene::StringRenderer mRenderer;
};

ScreenText::ScreenText(int size) : mImpl(std::make_unique<Impl>(size)) {}
// Defined here, where Impl is complete, as unique_ptr needs to delete it.
ScreenText::~ScreenText() = default;

void ScreenText::add(int x, int y, std::string_view text, std::uint32_t color) {
    mImpl->add(x, y, text, color);
}

void ScreenText::draw() {
    mImpl->draw();
}

} // namespace Sequence
