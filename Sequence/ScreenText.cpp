#include "Sequence/ScreenText.h"

#include <VuroZiv/Moji.h>

// VZ_MENUS_HAVE_FONTS is set by the build when the framework's fonts are part of it.
#ifdef VZ_MENUS_HAVE_FONTS
#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Scene/StringRenderer.h>
#endif

#include <string>

namespace Sequence {

#ifdef VZ_MENUS_HAVE_FONTS

class ScreenText::Impl {
public:
    explicit Impl(int size)
        : mFont(VuroZiv::Scene::Font::create(VuroZiv::Moji::toCp932("ＭＳ ゴシック").c_str(), size, false,
                                             false, false, true, 512, 512)),
          mRenderer(VuroZiv::Scene::StringRenderer::create(2048, 128)) {
        mRenderer.setFont(mFont);
    }
    void add(int x, int y, std::string_view text, std::uint32_t color) { mRenderer.add(x, y, text, color); }
    void draw() { mRenderer.draw(); }

private:
    VuroZiv::Scene::Font mFont;
    VuroZiv::Scene::StringRenderer mRenderer;
};

#else

// Until the framework's fonts are part of the build the menus show no text of their own.
class ScreenText::Impl {
public:
    explicit Impl(int) {}
    void add(int, int, std::string_view, std::uint32_t) {}
    void draw() {}
};

#endif

ScreenText::ScreenText(int size) : mImpl(std::make_unique<Impl>(size)) {}
ScreenText::~ScreenText() = default;

void ScreenText::add(int x, int y, std::string_view text, std::uint32_t color) {
    mImpl->add(x, y, text, color);
}

void ScreenText::draw() {
    mImpl->draw();
}

} // namespace Sequence
