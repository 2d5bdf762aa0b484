/*
 * Checks the geometry, colours and batches that sprites, tiles and screen fills turn into. The
 * drawing functions queue into a SpriteDrawer, its draw() sends the batches to a recording device,
 * and the tests read the vertices back, mostly as the bounds of six vertices at a time. A drawer
 * is tied to a texture handle rather than to the texture in it at the start, so a change of the
 * handle shows in later calls.
 */
#include "NullDevice.h"

#include <SpriteDrawer.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace VuroZiv;
using namespace VuroZiv::Graphics;
using GraphicsTest::NullDevice;

namespace {

struct Bounds {
    float left, top, right, bottom;
};

// Measures one part of a batch: a rectangle takes six vertices, so (6, 6) is the second one. The
// range isn't checked here and must lie within v.
Bounds boundsOf(const std::vector<Vertex>& v, std::size_t first, std::size_t count) {
    // The box starts inside out, so the first vertex replaces all four sides. An empty range would
    // return it that way.
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = first; i < first + count; ++i) {
        b.left = std::min(b.left, v[i].position[0]);
        b.top = std::min(b.top, v[i].position[1]);
        b.right = std::max(b.right, v[i].position[0]);
        b.bottom = std::max(b.bottom, v[i].position[1]);
    }
    return b;
}

// A tolerance of 0 asks for exact equality; the turned sprite passes 1e-4 because its corners go
// through rounding.
void expectBounds(const Bounds& b, float left, float top, float right, float bottom, float tolerance = 0.f) {
    EXPECT_NEAR(b.left, left, tolerance);
    EXPECT_NEAR(b.top, top, tolerance);
    EXPECT_NEAR(b.right, right, tolerance);
    EXPECT_NEAR(b.bottom, bottom, tolerance);
}

// Members are built in order and destroyed in reverse, so the device is there before the texture
// and outlives it.
class SpriteDrawerTest : public ::testing::Test {
protected:
    NullDevice device;
    Texture entry = Texture::create(256, 128, false); // a slot of the texture table
};

} // namespace

TEST_F(SpriteDrawerTest, UnturnedSpriteIsTheExactRectangleAndCell) {
    SpriteDrawer drawer(entry);
    EXPECT_EQ(drawer.textureWidth(), 256);
    // The cell starts at (64, 32) and is 100 x 50 in a 256 x 128 texture: u runs from 64 / 256 =
    // 0.25 to 164 / 256, v from 32 / 128 = 0.25 to 82 / 128. The leading 0 means no backdrop,
    // hence a single call.
    drawSprite(0, drawer, 115, 100, 64, 32, 100, 50, 100, 50, 0xFFFFFFFFu, 0.f);
    drawSprite(0, drawer, 0, 0, 0, 0, 8, 8, 8, 8, 0x80FFFFFFu, 0.f); // same state: same batch
    drawer.draw();
    ASSERT_EQ(device.calls().size(), 1u);
    const auto& call = device.calls()[0];
    EXPECT_EQ(call.blendMode, BLEND_LINEAR);
    EXPECT_EQ(call.texture, entry.deviceId());
    ASSERT_EQ(call.vertices.size(), 12u);
    // (TL, BL, TR) and (BL, TR, BR)
    const float expected[6][4] = {{115, 100, 0.25f, 0.25f},       {115, 150, 0.25f, 82.f / 128},
                                  {215, 100, 164.f / 256, 0.25f}, {115, 150, 0.25f, 82.f / 128},
                                  {215, 100, 164.f / 256, 0.25f}, {215, 150, 164.f / 256, 82.f / 128}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(call.vertices[i].position[0], expected[i][0]) << i;
        EXPECT_EQ(call.vertices[i].position[1], expected[i][1]) << i;
        EXPECT_EQ(call.vertices[i].uv[0], expected[i][2]) << i;
        EXPECT_EQ(call.vertices[i].uv[1], expected[i][3]) << i;
        EXPECT_EQ(call.vertices[i].color, 0xFFFFFFFFu) << i;
    }
    // Vertex 6 opens the second sprite. Colour belongs to the vertices, so a different alpha
    // doesn't split the batch.
    EXPECT_EQ(call.vertices[6].color, 0x80FFFFFFu);
    // Logical pixels map onto the screen: (115, 100) lands in clip space where the screen matrix puts it.
    float clip[4];
    call.transform.transform(clip, 400.f, 300.f, 0.f);
    EXPECT_FLOAT_EQ(clip[0], 0.f);
    EXPECT_FLOAT_EQ(clip[1], 0.f);
}

TEST_F(SpriteDrawerTest, QuarterTurnGoesCounterClockwiseAboutTheCentre) {
    SpriteDrawer drawer(entry);
    drawSprite(0, drawer, 0, 0, 0, 0, 100, 50, 100, 50, 0xFFFFFFFFu, 90.f);
    drawer.draw();
    ASSERT_EQ(device.calls().size(), 1u);
    const auto& v = device.calls()[0].vertices;
    // The centre (50, 25) stays put while width and height swap: x is 50 -/+ 25 and y is 25 -/+
    // 50.
    expectBounds(boundsOf(v, 0, 6), 25.f, -25.f, 75.f, 75.f, 1e-4f);
    // The top-left corner of the picture ends at the bottom-left.
    EXPECT_NEAR(v[0].position[0], 25.f, 1e-4f);
    EXPECT_NEAR(v[0].position[1], 75.f, 1e-4f);
    // The top-right corner ends at the top-left.
    EXPECT_NEAR(v[2].position[0], 25.f, 1e-4f);
    EXPECT_NEAR(v[2].position[1], -25.f, 1e-4f);
}

TEST_F(SpriteDrawerTest, BackdropIsAnOpaqueRectangleOnePixelInside) {
    SpriteDrawer drawer(entry);
    drawSprite(0xFFFFFFFFu, drawer, 10, 20, 0, 0, 30, 40, 30, 40, 0x80FFFFFFu, 0.f);
    drawSprite(0xFFFF0000u, drawer, 10, 20, 0, 0, 30, 40, 30, 40, 0xFFFFFFFFu, 0.f);
    drawer.draw();
    // Backdrop and sprite use different textures, so each pair takes two batches. They can't be
    // merged by texture, since the second backdrop has to cover the first sprite.
    ASSERT_EQ(device.calls().size(), 4u);
    const auto& backdrop = device.calls()[0];
    EXPECT_EQ(backdrop.texture, Manager::whiteTexture().deviceId());
    EXPECT_EQ(backdrop.vertices[0].color, 0xFFFFFFFFu);
    // One pixel comes off each side of the sprite's 10..40 by 20..60, leaving 11..39 by 21..59.
    expectBounds(boundsOf(backdrop.vertices, 0, 6), 11.f, 21.f, 39.f, 59.f);
    const auto& sprite = device.calls()[1];
    EXPECT_EQ(sprite.texture, entry.deviceId());
    EXPECT_EQ(sprite.vertices[0].color, 0x80FFFFFFu);
    expectBounds(boundsOf(sprite.vertices, 0, 6), 10.f, 20.f, 40.f, 60.f);
    EXPECT_EQ(device.calls()[2].vertices[0].color, 0xFFFF0000u);
}

TEST_F(SpriteDrawerTest, TileShadowIsShiftedAndFourPixelsShorter) {
    SpriteDrawer drawer(entry);
    // With the shadow flag set, a single plain rectangle is drawn and the glyph is left out.
    drawTile(drawer, 100, 200, 100, 200, 40, 44, 40, 44, true, 0.0, 0xFFFFFFFFu);
    drawer.draw();
    ASSERT_EQ(device.calls().size(), 1u);
    const auto& call = device.calls()[0];
    ASSERT_EQ(call.vertices.size(), 6u);
    EXPECT_EQ(call.texture, Manager::whiteTexture().deviceId());
    EXPECT_EQ(call.vertices[0].color, 0x99000000u);
    // Shifted by (8, 12) from (100, 200). The width stays 40, but the height is 44 - 4 = 40, so it
    // ends at 212 + 40 = 252.
    expectBounds(boundsOf(call.vertices, 0, 6), 108.f, 212.f, 148.f, 252.f);
}

TEST_F(SpriteDrawerTest, TileIsBorderFillShadeThenGlyph) {
    SpriteDrawer drawer(entry);
    drawTile(drawer, 10, 10, 80, 0, 40, 44, 80, 80, false, 0.0, 0x00123456u);
    drawer.draw();
    ASSERT_EQ(device.calls().size(), 2u);
    const auto& parts = device.calls()[0].vertices;
    // Border, fill and shade are plain rectangles on one texture, so they share a batch of 3 * 6
    // vertices. Their order in it is the order in which they cover each other.
    ASSERT_EQ(parts.size(), 18u);
    EXPECT_EQ(parts[0].color, 0xFF66540Du);
    expectBounds(boundsOf(parts, 0, 6), 10.f, 10.f, 50.f, 54.f);
    // The colour was passed with alpha 0, and the fill comes out opaque all the same.
    EXPECT_EQ(parts[6].color, 0xFF123456u);
    expectBounds(boundsOf(parts, 6, 6), 11.f, 11.f, 49.f, 53.f);
    EXPECT_EQ(parts[12].color, 0x99000000u);
    // The shade covers the bottom four pixels of the fill, 49..53, and keeps inside the border.
    expectBounds(boundsOf(parts, 12, 6), 11.f, 49.f, 49.f, 53.f);
    const auto& glyph = device.calls()[1];
    EXPECT_EQ(glyph.texture, entry.deviceId());
    EXPECT_EQ(glyph.vertices[0].color, 0xFFFFFFFFu);
    expectBounds(boundsOf(glyph.vertices, 0, 6), 10.f, 10.f, 50.f, 54.f);
    // Vertex 5 is the bottom-right corner: (80 + 80) / 256 and (0 + 80) / 128. The 80 x 80 cell is
    // shrunk to the 40 x 44 tile.
    EXPECT_EQ(glyph.vertices[5].uv[0], 160.f / 256);
    EXPECT_EQ(glyph.vertices[5].uv[1], 80.f / 128);
}

TEST_F(SpriteDrawerTest, FillScreenRectOpensABatchEvenWhenInvisible) {
    SpriteDrawer drawer(entry);
    fillScreenRect(drawer, 800, 300, 0x00000000u);
    drawer.draw();
    // Alpha 0 is no reason to skip the rectangle: the call is still made.
    ASSERT_EQ(device.calls().size(), 1u);
    const auto& call = device.calls()[0];
    EXPECT_EQ(call.blendMode, BLEND_LINEAR);
    EXPECT_EQ(call.vertices[0].color, 0u);
    expectBounds(boundsOf(call.vertices, 0, 6), 0.f, 0.f, 800.f, 300.f);
}

TEST_F(SpriteDrawerTest, DrawersFollowTheirEntryAndDrawInTheOrderOfTheirDrawCalls) {
    SpriteDrawer back(entry);
    SpriteDrawer front(entry);
    // The x positions 1, 2 and 3 tag the sprites in the order they are queued. The front drawer is
    // filled first but drawn last.
    drawSprite(0, front, 1, 0, 0, 0, 4, 4, 4, 4);
    drawSprite(0, back, 2, 0, 0, 0, 4, 4, 4, 4);
    Texture replaced = Texture::create(256, 128, false);
    entry = replaced; // the table entry changes: the next call draws the new texture
    drawSprite(0, back, 3, 0, 0, 0, 4, 4, 4, 4);
    back.draw();
    front.draw();
    // The new texture splits the back drawer's two sprites into two batches, and the front drawer
    // adds one.
    ASSERT_EQ(device.calls().size(), 3u);
    EXPECT_EQ(device.calls()[0].vertices[0].position[0], 2.f);
    // A sprite already queued keeps the texture it was queued with, even though the handle changed
    // before draw().
    EXPECT_NE(device.calls()[0].texture, replaced.deviceId());
    EXPECT_EQ(device.calls()[1].texture, replaced.deviceId());
    EXPECT_EQ(device.calls()[2].vertices[0].position[0], 1.f);
}
