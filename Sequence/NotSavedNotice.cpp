/*
 * Draws a timed band with a line of text over it, both faded by one alpha worked out from the
 * caller's frame count. The drawers are made on the first visible call and kept, so later calls'
 * pictures go unused.
 */
#include "Sequence/NotSavedNotice.h"

#include "Sequence/ScreenText.h"
#include "Sequence/SpriteDrawer.h"

#include <cstdint>
#include <string_view>

namespace Sequence {

namespace {

// 「セーブできませんでした。ディスクの空きをたしかめてください。」 in Shift-JIS.
constexpr std::string_view TEXT =
    "\x83\x5A\x81\x5B\x83\x75\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42"
    "\x83\x66\x83\x42\x83\x58\x83\x4E\x82\xCC\x8B\xF3\x82\xAB\x82\xF0\x82\xBD\x82\xB5\x82\xA9\x82\xDF\x82\xC4"
    "\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42";
constexpr float BAND_TOP = 536.f;
constexpr float BAND_HEIGHT = 48.f;
constexpr int TEXT_X = 40; // 30 characters of 24 pixels, centred on 800
// Centres 24-pixel characters in the band: 536 + (48 - 24) / 2 = 548.
constexpr int TEXT_Y = 548;

std::uint32_t withAlpha(std::uint32_t color, unsigned alpha) {
    // Scales the colour's own alpha, so the band stays translucent: 0xF4 (244) at alpha 127 gives
    // 121.
    return (((color >> 24) * alpha / 255) << 24) | (color & 0x00FFFFFFu);
}

} // namespace

NotSavedNotice::NotSavedNotice() = default;
NotSavedNotice::~NotSavedNotice() = default;

void NotSavedNotice::draw(VuroZiv::Graphics::Texture& picture, unsigned frame) {
    if (frame >= SHOWN_FRAMES) {
        return;
    }
    if (!mBand) {
        mBand = std::make_unique<SpriteDrawer>(picture);
        mText = std::make_unique<ScreenText>();
    }
    const unsigned left = SHOWN_FRAMES - frame;
    // Full until frame 360, then linear: frame 390 leaves 30, giving 127; frame 419 gives 4.
    const unsigned alpha = left >= FADE_FRAMES ? 255 : 255 * left / FADE_FRAMES;
    VuroZiv::Scene::PrimitiveRenderer& renderer = mBand->renderer();
    renderer.setBlendMode(VuroZiv::Graphics::BLEND_LINEAR);
    renderer.setTexture(VuroZiv::Graphics::Texture());
    renderer.addRectangle(VuroZiv::Math::Vector2(0.f, BAND_TOP),
                          VuroZiv::Math::Vector2(800.f, BAND_TOP + BAND_HEIGHT),
                          withAlpha(0xF4183050u, alpha), 0.f);
    // Drawn before the text, which must lie on top.
    mBand->draw();
    mText->add(TEXT_X, TEXT_Y, TEXT, withAlpha(0xFFFFFFFFu, alpha));
    mText->draw();
}

} // namespace Sequence
