/*
 * Checks how queued primitives become draw calls, by drawing on a device that records each call
 * and comparing the records. A test sets state and adds primitives, which only queues them, and
 * draw() then sends them as batches that the test reads back from calls(). Each test declares the
 * device before its textures and renderer, so C++ destroys it after them. The recorded calls pile
 * up over several draws, so a later frame's calls follow those of the earlier one.
 */
#include "NullDevice.h"

#include <VuroZiv/Scene/PrimitiveRenderer.h>

#include <gtest/gtest.h>

using namespace VuroZiv;
using namespace VuroZiv::Graphics;
using GraphicsTest::NullDevice;
using Scene::PrimitiveRenderer;

namespace {

// The white square is 10 pixels wide, and x marks it: a test can recognise one rectangle among
// many by its first vertex.
void rect(PrimitiveRenderer& r, float x = 0.f) {
    r.addRectangle({x, 0.f}, {x + 10.f, 10.f}, 0xFFFFFFFFu);
}
void triangle(PrimitiveRenderer& r) {
    r.addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u);
}

} // namespace

TEST(PrimitiveRenderer, BatchesSplitOnChangesOfStateAndTypeOnly) {
    NullDevice device;
    Texture a = Texture::create(4, 4, false);
    Texture b = Texture::create(4, 4, false);
    PrimitiveRenderer r = PrimitiveRenderer::create(100, 10);

    r.setTexture(a);
    rect(r);
    r.setTexture(a); // same handle: no new batch
    // Opaque is also what a frame starts with, so this set changes nothing and both rectangles
    // share one batch of 2 * 6 = 12 vertices.
    r.setBlendMode(BLEND_OPAQUE);
    rect(r);
    r.setBlendMode(BLEND_LINEAR); // new batch
    rect(r);
    triangle(r);     // type change: new batch
    rect(r);         // and back
    r.setTexture(b); // changed twice before a primitive: one batch with the last value
    r.setTexture(a);
    r.setCullMode(CULL_BACK);
    triangle(r);
    // Both counts are read before draw(), which empties the queue. Four rectangles of 6 vertices
    // and two triangles of 3 make 30, the sum of the vertices column below.
    EXPECT_EQ(r.batchCount(), 5);
    EXPECT_EQ(r.vertexCount(), 6 * 4 + 3 * 2);
    r.draw();

    const auto& calls = device.calls();
    // This has to stop the test on failure, because the loop below runs over the calls but indexes
    // a table of five rows.
    ASSERT_EQ(calls.size(), 5u);
    struct Expected {
        std::size_t vertices;
        BlendMode blend;
        CullMode cull;
    };
    const Expected expected[] = {{12, BLEND_OPAQUE, CULL_NONE},
                                 {6, BLEND_LINEAR, CULL_NONE},
                                 {3, BLEND_LINEAR, CULL_NONE},
                                 {6, BLEND_LINEAR, CULL_NONE},
                                 {3, BLEND_LINEAR, CULL_BACK}};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].vertices.size(), expected[i].vertices) << i;
        EXPECT_EQ(calls[i].blendMode, expected[i].blend) << i;
        EXPECT_EQ(calls[i].cullMode, expected[i].cull) << i;
        EXPECT_EQ(calls[i].texture, a.deviceId()) << i;
        EXPECT_EQ(calls[i].type, PRIMITIVE_TRIANGLE) << i;
    }
    // Guards the texture comparison in the loop, which would also pass if both sides were 0.
    EXPECT_NE(a.deviceId(), 0);
}

TEST(PrimitiveRenderer, RectangleIsSixVerticesWithTheUvOfEachCorner) {
    NullDevice device;
    // Room for exactly one rectangle: six vertices in one batch.
    PrimitiveRenderer r = PrimitiveRenderer::create(6, 1);
    r.addRectangle({10.f, 20.f}, {30.f, 60.f}, {0.25f, 0.5f}, {0.75f, 1.f}, 0x80FF0000u, 0.5f);
    r.draw();
    ASSERT_EQ(device.calls().size(), 1u);
    const auto& v = device.calls()[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // TL, BL, TR, TR, BL, BR
    const float expected[6][4] = {{10, 20, 0.25f, 0.5f}, {10, 60, 0.25f, 1.f}, {30, 20, 0.75f, 0.5f},
                                  {30, 20, 0.75f, 0.5f}, {10, 60, 0.25f, 1.f}, {30, 60, 0.75f, 1.f}};
    // Exact comparison works here because corners, depth and texture coordinates reach the
    // vertices without any arithmetic, and w is set to 1.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].position[0], expected[i][0]) << i;
        EXPECT_EQ(v[i].position[1], expected[i][1]) << i;
        EXPECT_EQ(v[i].position[2], 0.5f) << i;
        EXPECT_EQ(v[i].position[3], 1.f) << i;
        EXPECT_EQ(v[i].uv[0], expected[i][2]) << i;
        EXPECT_EQ(v[i].uv[1], expected[i][3]) << i;
        EXPECT_EQ(v[i].color, 0x80FF0000u) << i;
    }
    // The screen matrix: (0, 0) top-left, (800, 600) bottom-right, depth d at clip z 1 - d.
    float clip[4];
    device.calls()[0].transform.transform(clip, 800.f, 600.f, 0.25f);
    EXPECT_FLOAT_EQ(clip[0], 1.f);
    EXPECT_FLOAT_EQ(clip[1], -1.f);
    EXPECT_FLOAT_EQ(clip[2], 0.75f);
    // Together with the opposite corner this fixes both scale and offset: x runs from -1 at 0 to 1
    // at 800, while y runs downwards from 1 at 0 to -1 at 600.
    device.calls()[0].transform.transform(clip, 0.f, 0.f, 0.f);
    EXPECT_FLOAT_EQ(clip[0], -1.f);
    EXPECT_FLOAT_EQ(clip[1], 1.f);
}

TEST(PrimitiveRenderer, TrianglesDrawWithTheirTransform) {
    NullDevice device;
    PrimitiveRenderer r = PrimitiveRenderer::create(100, 10);
    Math::Matrix44 scale;
    scale.m[0][0] = 2.f;
    // The matrix applies to triangles only. The rectangle between them goes out with another one,
    // and the second triangle gets this matrix again without a new call.
    r.setTransform(scale);
    triangle(r);
    rect(r);
    triangle(r);
    r.draw();
    ASSERT_EQ(device.calls().size(), 3u);
    EXPECT_EQ(device.calls()[0].transform, scale);
    EXPECT_NE(device.calls()[1].transform, scale);
    EXPECT_EQ(device.calls()[2].transform, scale);
}

TEST(PrimitiveRenderer, EveryFrameStartsFromTheDefaults) {
    NullDevice device;
    Texture t = Texture::create(2, 2, false);
    PrimitiveRenderer r = PrimitiveRenderer::create(100, 10);
    r.setTexture(t);
    // Each state is moved away from its default, so that anything carried over into the next frame
    // would show in the second call.
    r.setBlendMode(BLEND_ADDITIVE);
    r.enableDepthTest(true);
    r.enableDepthWrite(false);
    rect(r);
    r.draw();

    // A frame without primitives draws nothing.
    r.draw();
    EXPECT_EQ(device.calls().size(), 1u);

    rect(r);
    r.draw();
    ASSERT_EQ(device.calls().size(), 2u);
    const auto& call = device.calls()[1];
    EXPECT_EQ(call.blendMode, BLEND_OPAQUE);
    EXPECT_FALSE(call.depthTest);
    EXPECT_TRUE(call.depthWrite);
    EXPECT_EQ(call.texture, Manager::whiteTexture().deviceId());
    EXPECT_EQ(call.vertices[0].position[0], 0.f);
}

TEST(PrimitiveRenderer, GrowsPastItsCapacities) {
    NullDevice device;
    PrimitiveRenderer r = PrimitiveRenderer::create(6, 1);
    for (int i = 0; i < 200; ++i) {
        // Alternating the blend mode gives each rectangle a batch of its own, so 200 batches and
        // 1200 vertices have to fit where room for 1 and 6 was asked.
        r.setBlendMode(i % 2 ? BLEND_LINEAR : BLEND_OPAQUE);
        rect(r, float(i));
    }
    r.draw();
    ASSERT_EQ(device.calls().size(), 200u);
    // The last rectangle has i = 199: its x is 199, and an odd i selects BLEND_LINEAR.
    EXPECT_EQ(device.calls()[199].vertices[0].position[0], 199.f);
    EXPECT_EQ(device.calls()[199].blendMode, BLEND_LINEAR);
}

TEST(PrimitiveRenderer, QueuedTextureLivesUntilDrawnThenIsFreed) {
    NullDevice device;
    PrimitiveRenderer r = PrimitiveRenderer::create(100, 10);
    Texture t = Texture::create(2, 2, false);
    int pitch = 0;
    t.lock(&pitch)[0] = 0xFF123456u;
    t.unlock();
    r.setTexture(t);
    rect(r);
    // Taken while the handle still has it. The test only compares the pointer with null and must
    // not follow it after draw().
    Texture::Impl* impl = t.impl();
    t.release(); // the renderer still holds it
    r.draw();
    ASSERT_EQ(device.calls().size(), 1u);
    // The id comes from the recorded call because the released handle can no longer be asked for
    // it.
    int id = device.calls()[0].texture;
    EXPECT_NE(impl, nullptr);
    // Drawn from the texels written, then freed with the batch's reference: the device texture is gone.
    EXPECT_TRUE(device.backend().textureLevel(id, 0).empty());
}
