#include "Sequence/Game/GameFonts.h"

#include "Sequence/MadeAhead.h"
#include "Sequence/TextFace.h"

#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Scene/StringRenderer.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace Sequence::Game {

namespace {

using Fonts = std::array<VuroZiv::Scene::Font, 4>;

// The four faces of the game screens, shared by the text layers of one picture and gone with them (before the
// graphics device). Made on the main thread or on a helper's (they are used by one thread at a time).
std::shared_ptr<const Fonts> makeFonts() {
    return std::make_shared<const Fonts>([] {
        struct Size {
            int height;
            bool antialias;
        };
        static constexpr Size SIZES[4] = {{17, false}, {23, true}, {28, true}, {20, false}};
        std::array<VuroZiv::Scene::Font, 4> made;
        for (int i = 0; i < 4; ++i) {
            made[i] = VuroZiv::Scene::Font::create(textFace().c_str(), SIZES[i].height, false, false, false,
                                                   SIZES[i].antialias, 512, 512);
        }
        return made;
    }());
}

class FontText : public GameText {
public:
    explicit FontText(std::shared_ptr<const Fonts> fonts)
        : mFonts(std::move(fonts)), mRenderer(VuroZiv::Scene::StringRenderer::create(2048, 128)) {}
    void add(int font, int x, int y, std::string_view text, std::uint32_t color) override {
        mRenderer.setFont((*mFonts)[static_cast<std::size_t>(font) & 3]);
        mRenderer.add(x, y, text, color, true, 0.0f);
    }
    void draw() override { mRenderer.draw(); }

private:
    std::shared_ptr<const Fonts> mFonts;
    VuroZiv::Scene::StringRenderer mRenderer;
};

// The set being made ahead, taken by the next game.
MadeAhead<std::shared_ptr<const Fonts>>& preparedFonts() {
    static MadeAhead<std::shared_ptr<const Fonts>> prepared;
    return prepared;
}

} // namespace

void prepareGameFonts() {
    preparedFonts().start(makeFonts);
}

void dropPreparedGameFonts() {
    preparedFonts().drop();
}

GameTextLayers makeGameTexts() {
    // A set made ahead is taken (a fault met making it is met here); otherwise one is made now.
    const std::shared_ptr<const Fonts> fonts =
        preparedFonts().pending() ? preparedFonts().take() : makeFonts();
    return {std::make_unique<FontText>(fonts), std::make_unique<FontText>(fonts)};
}

} // namespace Sequence::Game
