#pragma once

#include "SpriteCell.h"

#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Math/Matrix44.h>
#include <VuroZiv/Scene/PrimitiveRenderer.h>

#include <cstdint>

// A screen's drawing context for one picture. It draws with whatever texture the table entry it was made on
// holds at the moment of each call, so the entry must outlive the drawer.
class SpriteDrawer {
public:
    static constexpr int VERTEX_CAPACITY = 7000;
    static constexpr int BATCH_CAPACITY = 600;

    // Waits until the entry's texture is ready and reads its sizes once.
    explicit SpriteDrawer(VuroZiv::Graphics::Texture& entry);

    // Draws what the helpers queued this frame; the order of these calls is the order of a screen's layers.
    void draw() { mRenderer.draw(); }

    int imageWidth() const { return mImageWidth; }
    int imageHeight() const { return mImageHeight; }
    int textureWidth() const { return mTextureWidth; }
    int textureHeight() const { return mTextureHeight; }
    VuroZiv::Graphics::Texture& texture() const { return *mEntry; }
    VuroZiv::Scene::PrimitiveRenderer& renderer() { return mRenderer; }
    // Logical pixels to clip space, for the helpers' quads.
    const VuroZiv::Math::Matrix44& screenMatrix() const { return mScreen; }

private:
    int mImageWidth;
    int mImageHeight;
    int mTextureWidth;
    int mTextureHeight;
    VuroZiv::Graphics::Texture* mEntry;
    VuroZiv::Scene::PrimitiveRenderer mRenderer;
    VuroZiv::Math::Matrix44 mScreen;
};

// A cell (srcX, srcY, srcWidth, srcHeight) of the drawer's texture drawn over (x, y, width, height), tinted
// by color, turned counter-clockwise by angle degrees about the rectangle's centre. A backdropMask other than
// 0 first lays an opaque rectangle of (backdropMask & color) one pixel inside the sprite.
void drawSprite(std::uint32_t backdropMask, SpriteDrawer& drawer, int x, int y, int srcX, int srcY, int width,
                int height, int srcWidth, int srcHeight, std::uint32_t color = 0xFFFFFFFFu,
                float angle = 0.f);

// A named cell of the drawer's picture drawn at (x, y) at its own size, or stretched over width x height.
inline void drawSprite(std::uint32_t backdropMask, SpriteDrawer& drawer, int x, int y, const SpriteCell& cell,
                       std::uint32_t color = 0xFFFFFFFFu, float angle = 0.f) {
    drawSprite(backdropMask, drawer, x, y, cell.x, cell.y, cell.w, cell.h, cell.w, cell.h, color, angle);
}
inline void drawSprite(std::uint32_t backdropMask, SpriteDrawer& drawer, int x, int y, int width, int height,
                       const SpriteCell& cell, std::uint32_t color = 0xFFFFFFFFu, float angle = 0.f) {
    drawSprite(backdropMask, drawer, x, y, cell.x, cell.y, width, height, cell.w, cell.h, color, angle);
}

// A board or hand tile (border, fill of color, bottom shade, then the glyph cell) or, with shadow, only its
// drop shadow: 8 pixels right, 12 down, 4 pixels shorter.
void drawTile(SpriteDrawer& drawer, int x, int y, int srcX, int srcY, int width, int height, int srcWidth,
              int srcHeight, bool shadow, double angle, std::uint32_t color);
inline void drawTile(SpriteDrawer& drawer, int x, int y, int width, int height, const SpriteCell& cell,
                     bool shadow, double angle, std::uint32_t color) {
    drawTile(drawer, x, y, cell.x, cell.y, width, height, cell.w, cell.h, shadow, angle, color);
}

// An untextured rectangle from the screen's top-left corner (fades, darkening).
void fillScreenRect(SpriteDrawer& drawer, int width, int height, std::uint32_t color);
