/*
 * Queues flat and textured quads, given in logical pixels, in a drawer's PrimitiveRenderer, to be
 * drawn by SpriteDrawer::draw(). The public helpers choose the blend mode and the layers,
 * addCell() turns a source rectangle into texture coordinates, and addQuad() turns the corners and
 * adds two triangles. Later quads lie over earlier ones, so backdrops and borders are queued
 * before the picture. The texture is renderer state that stays set between quads, so it is set
 * before each change from flat to textured or back.
 */
#include "SpriteDrawer.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Graphics/Manager.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace VuroZiv;

namespace {

// Alpha is the top byte: the border is opaque, the shade is black at 0x99 of 0xFF, or 60 percent.
constexpr std::uint32_t TILE_BORDER = 0xFF66540Du;
constexpr std::uint32_t SHADE = 0x99000000u;

// A quad in logical pixels, turned about a centre, sent as (TL, BL, TR) and (BL, TR, BR).
struct Quad {
    float left, top, right, bottom;
};

void addQuad(SpriteDrawer& drawer, const Quad& quad, float centreX, float centreY, double angle,
             std::uint32_t color, const Math::Vector2& uvTopLeft, const Math::Vector2& uvBottomRight) {
    // The same order as uvs below: top left, bottom left, top right, bottom right. Changing one
    // without the other would twist the picture.
    Math::Vector3 corners[4] = {
        {quad.left, quad.top, 0.f},
        {quad.left, quad.bottom, 0.f},
        {quad.right, quad.top, 0.f},
        {quad.right, quad.bottom, 0.f},
    };
    // An unturned quad keeps its exact pixel edges.
    if (angle != 0.0) {
        double radians = angle * 0.017453292;
        double c = std::cos(radians);
        double s = std::sin(radians);
        for (Math::Vector3& p : corners) {
            // Counter-clockwise as seen on the screen, whose y axis points down.
            double dx = p.x - centreX;
            double dy = p.y - centreY;
            // dx and dy were taken before p.x is overwritten. At 90 degrees a corner 10 pixels
            // right of the centre (dx 10, dy 0) lands 10 pixels above it.
            p.x = float(centreX + dx * c + dy * s);
            p.y = float(centreY - dx * s + dy * c);
        }
    }
    Math::Vector2 uvs[4] = {
        uvTopLeft,
        {uvTopLeft.x, uvBottomRight.y},
        {uvBottomRight.x, uvTopLeft.y},
        uvBottomRight,
    };
    Scene::PrimitiveRenderer& renderer = drawer.renderer();
    renderer.setTransform(drawer.screenMatrix());
    renderer.addTriangle(corners[0], corners[1], corners[2], uvs[0], uvs[1], uvs[2], color, color, color);
    renderer.addTriangle(corners[1], corners[2], corners[3], uvs[1], uvs[2], uvs[3], color, color, color);
}

// For flat quads: the caller has set an empty texture, so the texture coordinates do not matter.
void addQuad(SpriteDrawer& drawer, const Quad& quad, float centreX, float centreY, double angle,
             std::uint32_t color) {
    addQuad(drawer, quad, centreX, centreY, angle, color, Math::Vector2(), Math::Vector2());
}

void addCell(SpriteDrawer& drawer, const Quad& quad, float centreX, float centreY, double angle,
             std::uint32_t color, int srcX, int srcY, int srcWidth, int srcHeight) {
    float width = float(drawer.textureWidth());
    float height = float(drawer.textureHeight());
    Math::Vector2 uvTopLeft;
    Math::Vector2 uvBottomRight;
    // A texture that failed to load has no size; its quads still draw (as nothing) without dividing by 0.
    if (width > 0.f && height > 0.f) {
        // Divided by the size of the texture, which the drawer keeps apart from that of the image.
        // A cell at x 64, 32 wide, in a texture 256 wide runs from 0.25 to 0.375.
        uvTopLeft = {float(srcX) / width, float(srcY) / height};
        uvBottomRight = {float(srcX + srcWidth) / width, float(srcY + srcHeight) / height};
    }
    // Set here because the callers may have just drawn flat quads with an empty texture.
    drawer.renderer().setTexture(drawer.texture());
    addQuad(drawer, quad, centreX, centreY, angle, color, uvTopLeft, uvBottomRight);
}

} // namespace

SpriteDrawer::SpriteDrawer(Graphics::Texture& entry) : mEntry(&entry) {
    VZ_ASSERT(entry && "SpriteDrawer : the texture entry is empty.");
    // Blocks the calling thread, looking again every millisecond; the sizes below are read only
    // once the texture is ready.
    while (!entry.isReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mImageWidth = entry.imageWidth();
    mImageHeight = entry.imageHeight();
    // Not read again: if the entry later holds another texture, addCell() still divides by these
    // sizes, so a replacement must have the same ones.
    mTextureWidth = entry.textureWidth();
    mTextureHeight = entry.textureHeight();
    mRenderer = Scene::PrimitiveRenderer::create(VERTEX_CAPACITY, BATCH_CAPACITY);
    // The size used when there is no graphics manager to ask for the viewport.
    int width = 800;
    int height = 600;
    if (Graphics::Manager::exists()) {
        Graphics::Manager::getViewport(nullptr, nullptr, &width, &height);
    }
    mScreen.setScreen(float(width), float(height));
}

void drawSprite(std::uint32_t backdropMask, SpriteDrawer& drawer, int x, int y, int srcX, int srcY, int width,
                int height, int srcWidth, int srcHeight, std::uint32_t color, float angle) {
    Scene::PrimitiveRenderer& renderer = drawer.renderer();
    float centreX = float(x) + float(width) / 2.f;
    float centreY = float(y) + float(height) / 2.f;
    renderer.setBlendMode(Graphics::BLEND_LINEAR);
    if (backdropMask != 0) {
        renderer.setTexture(Graphics::Texture());
        Quad inset{float(x + 1), float(y + 1), float(x + width - 1), float(y + height - 1)};
        // The mask picks the bits of the tint to keep, and the alpha is then forced to full: mask
        // 0xFFFFFFFF with color 0x80FF0000 gives 0xFFFF0000, opaque under a half-transparent
        // sprite. It turns about the sprite's centre, so the two stay aligned.
        addQuad(drawer, inset, centreX, centreY, angle, (backdropMask & color) | 0xFF000000u);
    }
    Quad whole{float(x), float(y), float(x + width), float(y + height)};
    addCell(drawer, whole, centreX, centreY, angle, color, srcX, srcY, srcWidth, srcHeight);
}

void drawTile(SpriteDrawer& drawer, int x, int y, int srcX, int srcY, int width, int height, int srcWidth,
              int srcHeight, bool shadow, double angle, std::uint32_t color) {
    Scene::PrimitiveRenderer& renderer = drawer.renderer();
    renderer.setBlendMode(Graphics::BLEND_LINEAR);
    renderer.setTexture(Graphics::Texture());
    // A tile with its shadow takes two calls, the shadow's first so that it lies beneath.
    if (shadow) {
        float centreX = float(x) + float(width) / 2.f + 8.f;
        // The tile's own centre moved by (8, 12), not the middle of the shorter shadow, so that
        // both turn alike. A 40 x 50 tile at (100, 100) has its shadow from (108, 112) to (148,
        // 158), turned about (128, 137).
        float centreY = float(y) + float(height) / 2.f + 12.f;
        Quad quad{float(x + 8), float(y + 12), float(x + width + 8), float(y + height + 8)};
        addQuad(drawer, quad, centreX, centreY, angle, SHADE);
        return;
    }
    float centreX = float(x) + float(width) / 2.f;
    float centreY = float(y) + float(height) / 2.f;
    Quad whole{float(x), float(y), float(x + width), float(y + height)};
    Quad fill{float(x + 1), float(y + 1), float(x + width - 1), float(y + height - 1)};
    // The lowest four pixel rows of the fill, inside the border: 145 to 149 for a tile 50 high at
    // y 100.
    Quad shade{float(x + 1), float(y + height - 5), float(x + width - 1), float(y + height - 1)};
    // Back to front: the fill leaves one pixel of the border showing on each side.
    addQuad(drawer, whole, centreX, centreY, angle, TILE_BORDER);
    // Made opaque, as the border quad beneath covers the whole tile and would show through.
    addQuad(drawer, fill, centreX, centreY, angle, color | 0xFF000000u);
    addQuad(drawer, shade, centreX, centreY, angle, SHADE);
    // Drawn in white, so the glyph keeps its own colours; color tints the fill alone.
    addCell(drawer, whole, centreX, centreY, angle, 0xFFFFFFFFu, srcX, srcY, srcWidth, srcHeight);
}

void fillScreenRect(SpriteDrawer& drawer, int width, int height, std::uint32_t color) {
    Scene::PrimitiveRenderer& renderer = drawer.renderer();
    renderer.setBlendMode(Graphics::BLEND_LINEAR);
    renderer.setTexture(Graphics::Texture());
    // The alpha of color is kept, unlike in a tile's fill, so a fade lets the layers beneath show
    // through.
    renderer.addRectangle(Math::Vector2(0.f, 0.f), Math::Vector2(float(width), float(height)), color, 0.f);
}
