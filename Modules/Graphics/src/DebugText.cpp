/*
 * Collects text during a frame and draws it over the picture in a fixed-width font. print()
 * appends to one string, and draw() turns that string into textured rectangles and empties it, so
 * text that should stay must be printed again for every frame. A single instance behind gDebugText
 * holds the string, font texture and renderer; without it print() and draw() do nothing.
 */
#include <VuroZiv/Graphics/DebugText.h>

#include "DebugFont.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Scene/PrimitiveRenderer.h>

#include <string>

namespace VuroZiv::Graphics {

namespace {

class DebugTextImpl {
public:
    DebugTextImpl() {
        mFont = Texture::create(128, 256, false);
        int pitch = 0;
        std::uint32_t* texels = mFont.lock(&pitch);
        // lock() gives the pitch in bytes, while the sheet is drawn in 4-byte texels.
        drawDebugFontSheet(texels, pitch / 4);
        mFont.unlock();
        mRenderer = Scene::PrimitiveRenderer::create(6 * 256, 4);
    }

    void draw() {
        if (mText.empty()) {
            return;
        }
        mRenderer.setTexture(mFont);
        mRenderer.setBlendMode(BLEND_LINEAR);
        // A dark copy one pixel down and right keeps the text readable on any picture.
        layOut(1.f, 0xFF000000u);
        // The white pass must come second, or the dark copy would cover it.
        layOut(0.f, 0xFFFFFFFFu);
        mRenderer.draw();
        mText.clear();
    }

    std::string mText;

private:
    void layOut(float shift, std::uint32_t color) {
        float x = 0.f;
        float y = 0.f;
        // Read as unsigned, since codes above 127 would otherwise turn negative and miss their
        // cell.
        for (unsigned char code : mText) {
            if (code == '\n') {
                x = 0.f;
                y += DEBUG_CELL_HEIGHT;
                continue;
            }
            if (hasDebugGlyph(code)) {
                // 'A' is code 65, column 1 and row 4, so u = 8 / 128 and v = 64 / 256.
                float u = float((code % 16) * DEBUG_CELL_WIDTH) / 128.f;
                float v = float((code / 16) * DEBUG_CELL_HEIGHT) / 256.f;
                mRenderer.addRectangle({x + shift, y + shift},
                                       {x + shift + DEBUG_CELL_WIDTH, y + shift + DEBUG_CELL_HEIGHT}, {u, v},
                                       {u + DEBUG_CELL_WIDTH / 128.f, v + DEBUG_CELL_HEIGHT / 256.f}, color);
            }
            // A code without a glyph still takes up its cell, as a gap.
            x += DEBUG_CELL_WIDTH;
        }
    }

    Texture mFont;
    Scene::PrimitiveRenderer mRenderer;
};

DebugTextImpl* gDebugText = nullptr;

} // namespace

void DebugText::create() {
    VZ_ASSERT(!gDebugText && "DebugText is already created.");
    gDebugText = new DebugTextImpl;
}

void DebugText::destroy() {
    delete gDebugText;
    gDebugText = nullptr;
}

bool DebugText::exists() {
    return gDebugText != nullptr;
}

void DebugText::print(const char* text) {
    if (gDebugText) {
        gDebugText->mText += text;
    }
}

void DebugText::draw() {
    if (gDebugText) {
        gDebugText->draw();
    }
}

} // namespace VuroZiv::Graphics
