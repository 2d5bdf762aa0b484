/*
 * Exercises the manager's frame, state, restore and assertion paths without a graphics card. Each
 * test puts a NullDevice on the stack, which installs a null backend under the one global manager,
 * then calls the manager's static functions and reads the effect back from the backend's records.
 * Only one manager may exist at a time, so a test that needs several back buffer sizes builds and
 * drops a device per case. A lost device or a mode switch leaves the manager invalid until
 * restore() succeeds.
 */
#include "NullDevice.h"

#include "tests/src/core/CaptureDebug.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/Scene/PrimitiveRenderer.h>

#include <gtest/gtest.h>

using namespace VuroZiv;
using namespace VuroZiv::Graphics;
using GraphicsTest::NullDevice;

namespace {
// Makes failed assertions throw while it lives. The destructor also runs when an ASSERT macro
// returns early, so later tests start in the non-throwing mode again.
struct ThrowMode {
    ThrowMode() { setThrowOnAssertion(true); }
    ~ThrowMode() { setThrowOnAssertion(false); }
};
} // namespace

TEST(GraphicsManager, LogicalScreenIsLetterboxedIntoTheBackBuffer) {
    struct Case {
        int width, height;
        Rect expected;
    };
    // The scale is the smaller of width / 800 and height / 600, and the spare space is halved.
    // 1920 x 1080 gives 1.8, so the picture is 1440 x 1080 with (1920 - 1440) / 2 = 240 on its
    // left; at 801 x 600 the one spare pixel halves to 0.
    for (const Case& c : {Case{800, 600, {0, 0, 800, 600}}, Case{1024, 600, {112, 0, 800, 600}},
                          Case{800, 800, {0, 100, 800, 600}}, Case{1920, 1080, {240, 0, 1440, 1080}},
                          Case{1600, 1200, {0, 0, 1600, 1200}}, Case{801, 600, {0, 0, 800, 600}}}) {
        // Dropped at the end of each pass, which destroys its manager before the next case creates
        // one.
        NullDevice device(c.width, c.height);
        Manager::beginDraw();
        EXPECT_EQ(device.backend().lastViewport(), c.expected) << c.width << "x" << c.height;
        // Starting values other than the expected ones show that getViewport() really writes. Its
        // answer is in logical pixels, so it does not change with the back buffer.
        int x = -1, y = -1, w = 0, h = 0;
        Manager::getViewport(&x, &y, &w, &h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
    }
}

TEST(GraphicsManager, PointerModifierMapsClientPixelsToLogicalOnes) {
    struct Case {
        int width, height;
        float clientX, clientY, logicalX, logicalY;
    };
    for (const Case& c :
         {Case{1024, 600, 112.f, 0.f, 0.f, 0.f}, Case{1024, 600, 912.f, 600.f, 800.f, 600.f},
          Case{800, 800, 400.f, 100.f, 400.f, 0.f}, Case{1600, 1200, 1600.f, 600.f, 800.f, 300.f},
          Case{800, 600, 17.f, 33.f, 17.f, 33.f}}) {
        NullDevice device(c.width, c.height);
        Manager::beginDraw();
        float scale = 0.f;
        Math::Vector2 offset;
        Manager::getPointerModifier(&scale, &offset);
        // The offset is in client pixels and is added before the scaling. At 1024 x 600 it is -112
        // with scale 1, so 912 becomes 800; at 1600 x 1200 the scale is 0.5, so 1600 becomes 800.
        EXPECT_FLOAT_EQ((c.clientX + offset.x) * scale, c.logicalX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ((c.clientY + offset.y) * scale, c.logicalY) << c.width << "x" << c.height;
    }
}

TEST(GraphicsManager, UnchangedStatesMakeNoDeviceCall) {
    NullDevice device;
    int before = device.backend().stateCallCount();
    Manager::setBlendMode(BLEND_OPAQUE);
    Manager::setCullMode(CULL_NONE);
    Manager::enableDepthTest(false);
    Manager::enableDepthWrite(true);
    EXPECT_EQ(device.backend().stateCallCount(), before);
    Manager::setBlendMode(BLEND_LINEAR);
    Manager::setBlendMode(BLEND_LINEAR);
    Manager::setBlendMode(BlendMode(7)); // any other value is additive
    Manager::setBlendMode(BLEND_ADDITIVE);
    Manager::setCullMode(CullMode(9)); // any other value is none
    // Two of the five calls reach the device: the first switch to linear and the switch to
    // additive by the value 7. The repeats are dropped, and cull mode 9 counts as the none already
    // set.
    EXPECT_EQ(device.backend().stateCallCount(), before + 2);
}

TEST(GraphicsManager, FrameIdCountsPresents) {
    NullDevice device;
    EXPECT_EQ(Manager::frameId(), 0);
    for (int i = 0; i < 3; ++i) {
        Manager::beginDraw();
        Manager::endDraw();
    }
    EXPECT_EQ(Manager::frameId(), 3);
    // A new renderer starts one frame behind the manager, here 3 - 1 = 2.
    EXPECT_EQ(Scene::PrimitiveRenderer::create(6, 1).previousFrameId(), 2);
}

TEST(GraphicsManager, LostDeviceIsRestoredWithItsTexturesKept) {
    NullDevice device;
    Texture t = Texture::create(1, 1, false);
    int pitch = 0;
    t.lock(&pitch)[0] = 0xFFABCDEFu;
    t.unlock();
    Scene::PrimitiveRenderer r = Scene::PrimitiveRenderer::create(6, 1);
    auto drawOnce = [&] {
        Manager::beginDraw();
        r.setTexture(t);
        r.addRectangle({0, 0}, {1, 1}, 0xFFFFFFFFu);
        r.draw();
        Manager::endDraw();
    };
    drawOnce();
    device.backend().loseDevice();
    // This frame is still counted, so the id reaches 2, but it leaves the manager invalid.
    drawOnce();
    EXPECT_FALSE(Manager::isValid());
    EXPECT_EQ(Manager::frameId(), 2);

    VuroZivTest::CaptureDebug capture;
    // While the device cannot come back, restore() changes nothing and prints nothing, so it can
    // be called again later.
    device.backend().setStillLost(true);
    Manager::restore();
    EXPECT_FALSE(Manager::isValid());
    EXPECT_TRUE(capture.taken().empty());
    device.backend().setStillLost(false);
    Manager::restore();
    EXPECT_TRUE(Manager::isValid());
    EXPECT_EQ(capture.taken(),
              std::vector<std::string>{"Graphics-restore() : Direct3D Device Reset Succeeded\n"});

    drawOnce();
    int id = device.calls().back().texture;
    // The same device id and texels after the reset show that the texture was not made anew.
    EXPECT_EQ(id, t.deviceId());
    EXPECT_EQ(device.backend().textureLevel(id, 0), std::vector<std::uint32_t>{0xFFABCDEFu});
}

// The device of a run without a window: nothing grows per draw, the textures are only sizes, a reset keeps
// them, and a writable texture keeps its texels for the next write while a sent picture has none left.
TEST(GraphicsManager, ADeviceRecordingSizesKeepsNoDrawsAndNoCopies) {
    NullDevice device(800, 600, NullBackend::Recording::SIZES_ONLY);
    Texture blank = Texture::create(3, 2, false);
    int pitch = 0;
    blank.lock(&pitch)[0] = 0xFF010203u;
    blank.unlock();
    // A 1 x 1 DDS: header, then B G R A.
    unsigned char dds[132] = {'D', 'D', 'S', ' '};
    // The low bytes of the little-endian height and width fields; byte 88 below is the bit count.
    dds[12] = dds[16] = 1;
    dds[88] = 32;
    dds[104] = 0xFF;
    dds[128] = 0x30;
    dds[131] = 0xFF;
    Texture picture = Texture::create(dds, int(sizeof dds));
    ASSERT_FALSE(picture.isError());
    EXPECT_NE(picture.deviceId(), 0);     // sent as soon as it was built
    EXPECT_EQ(picture.texels(), nullptr); // and only the device has it
    Scene::PrimitiveRenderer r = Scene::PrimitiveRenderer::create(6, 1);
    for (int frame = 0; frame < 3; ++frame) {
        Manager::beginDraw();
        // Frames 0 and 2 draw the writable texture and frame 1 the sent picture, so both kinds go
        // through a draw.
        r.setTexture(frame == 1 ? picture : blank);
        r.addRectangle({0, 0}, {1, 1}, 0xFFFFFFFFu);
        r.draw();
        Manager::endDraw();
    }
    EXPECT_TRUE(device.calls().empty());
    EXPECT_TRUE(device.backend().textureLevel(blank.deviceId(), 0).empty());
    ASSERT_NE(blank.texels(), nullptr);
    EXPECT_EQ(blank.texels()[0], 0xFF010203u);

    // The switch invalidates the device, so the restore() below has to reset it before the sizes
    // are checked.
    Manager::setFullScreen(true);
    Manager::restore();
    EXPECT_TRUE(Manager::isValid());
    int width = 0, height = 0, levels = 0;
    ASSERT_TRUE(device.backend().textureSize(picture.deviceId(), &width, &height, &levels));
    EXPECT_EQ(std::vector<int>({width, height, levels}), std::vector<int>({1, 1, 1}));
    ASSERT_TRUE(device.backend().textureSize(blank.deviceId(), &width, &height, &levels));
    EXPECT_EQ(std::vector<int>({width, height, levels}), std::vector<int>({3, 2, 1}));
}

TEST(GraphicsManager, FullScreenSwitchGoesThroughRestore) {
    NullDevice device;
    Manager::setFullScreen(false);
    EXPECT_TRUE(Manager::isValid());
    Manager::setFullScreen(true);
    EXPECT_FALSE(Manager::isValid());
    Manager::restore();
    EXPECT_TRUE(Manager::isValid());
    // Exactly one reset: asking for the mode already in force did not cause another.
    EXPECT_EQ(device.backend().resetCount(), 1);
}

TEST(GraphicsManager, AssertionsOfMisuse) {
    ThrowMode mode;
    NullDevice device;
    VuroZivTest::CaptureDebug capture;
    EXPECT_THROW(Manager::drawPrimitive(0, 1, PRIMITIVE_TRIANGLE), Exception);
    EXPECT_THROW(Manager::create(NullBackend::create(8, 8), 800, 600, false, false, false), Exception);
    auto lines = capture.taken();
    // Each failed assertion leaves two lines, so the second one's text is at index 2.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(" : mCurrentVertexBuffer && \"VertexBuffer is not set.\""), std::string::npos);
    EXPECT_NE(lines[2].find(" : !gManagerImpl"), std::string::npos);
}

TEST(GraphicsManager, ScreenshotWithoutReadBackIsReportedNotFatal) {
    NullDevice device;
    VuroZivTest::CaptureDebug capture;
    Manager::beginDraw();
    Manager::requestScreenshot("unused.png");
    Manager::endDraw();
    // One line and no exception: the frame ends normally although the picture could not be taken.
    ASSERT_EQ(capture.taken().size(), 1u);
    EXPECT_NE(capture.taken()[0].find("cannot take screenshots"), std::string::npos);
}
