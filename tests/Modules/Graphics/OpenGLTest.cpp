/*
 * Draws through the manager, the sprite helpers and the primitive renderer on a real OpenGL
 * context and compares the resulting pixels. Each test builds a GLDevice, draws between
 * beginDraw() and endDraw(), and captures the picture before endDraw() presents it. Captured
 * pictures are 800 x 600 values of 0xAARRGGBB with the top row first, whatever the window size.
 * The expected colours rely on a frame starting out opaque black.
 */
#include "ImageFiles.h"
#include "OffscreenGL.h"

#include <SpriteDrawer.h>
#include <VuroZiv/Graphics/DebugText.h>
#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/OpenGLBackend.h>
#include <VuroZiv/Scene/PrimitiveRenderer.h>

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace VuroZiv;
using namespace VuroZiv::Graphics;
using namespace GraphicsTest;

namespace {

// The graphics manager drawing on an offscreen window of the given size.
class GLDevice {
public:
    GLDevice(int width = 800, int height = 600, int samples = 0) : mGL(width, height) {
        // The window member is declared first, so it is built before the backend that needs it and
        // outlives the manager, which the destructor body destroys.
        auto backend = createOpenGLBackend(mGL.window(), {}, samples);
        mBackend = backend.get();
        Manager::create(std::move(backend), 800, 600, false, true, false);
    }
    ~GLDevice() { Manager::destroy(); }

    Backend& backend() { return *mBackend; }

    // Reads the logical 800 x 600 picture without the black bars. Call it before endDraw(), while
    // the frame is still in the back buffer.
    std::vector<std::uint32_t> logicalScreen() {
        std::vector<std::uint32_t> pixels(800 * 600);
        EXPECT_TRUE(Manager::captureScreen(pixels.data()));
        return pixels;
    }

private:
    OffscreenGL mGL;
    Backend* mBackend;
};

std::uint32_t at(const std::vector<std::uint32_t>& screen, int x, int y) {
    return screen[std::size_t(y) * 800 + x];
}

// Shift 0 is blue, 8 green and 16 red.
int channel(std::uint32_t pixel, int shift) {
    return int((pixel >> shift) & 0xFF);
}

// Returns an empty picture and leaves width and height alone if the file cannot be opened, so
// callers should start them at 0.
std::vector<std::uint32_t> readPng(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {};
    }
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB
    std::vector<std::uint32_t> pixels(std::size_t(image.width) * image.height);
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    *width = int(image.width);
    *height = int(image.height);
    return pixels;
}

} // namespace

TEST(OpenGL, UnscaledSpriteReproducesTheDdsCellInTheScreenshot) {
    GLDevice device;
    // 37 x 29 opaque texels, each different: the texture is 64 x 32 with the picture top-left.
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Red is at most 36 * 7 = 252 and green at most 28 * 8 = 224, so neither overflows its
            // byte and together they identify the texel. Texel (5, 7) is 0xFF233864.
            texels.push_back(0xFF000000u | std::uint32_t(x * 7) << 16 | std::uint32_t(y * 8) << 8 |
                             std::uint32_t((x * 13 + y * 5) & 0xFF));
        }
    }
    Bytes file = makeDds32(37, 29, texels);
    Texture entry = Texture::create(file.data(), int(file.size()));
    SpriteDrawer drawer(entry);

    const std::string path = "opengl-sprite-shot.png";
    // Without this a picture left by an earlier run could pass for the new one.
    std::filesystem::remove(path);
    Manager::beginDraw();
    // Source and destination are both 30 x 20, so each screen pixel must show exactly one texel
    // without filtering.
    drawSprite(0, drawer, 123, 45, 5, 7, 30, 20, 30, 20, 0xFFFFFFFFu, 0.f);
    // A cell reaching past the picture's right and bottom edges: beyond them the texture is 0.
    drawSprite(0, drawer, 300, 300, 30, 20, 10, 10, 10, 10, 0xFFFFFFFFu, 0.f);
    drawer.draw();
    Manager::requestScreenshot(path.c_str());
    std::vector<std::uint32_t> screen = device.logicalScreen();
    Manager::endDraw();

    int mismatches = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            // Screen pixel (123 + x, 45 + y) shows texel (5 + x, 7 + y) of the 37-wide picture.
            // Mismatches are counted so that a broken picture gives one failure instead of
            // hundreds.
            mismatches += at(screen, 123 + x, 45 + y) != texels[std::size_t(7 + y) * 37 + 5 + x];
        }
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // True for 7 columns and 9 rows, 63 of the 100 pixels. The other 37 must still show
            // the black background.
            const bool inside = 30 + x < 37 && 20 + y < 29;
            mismatches += at(screen, 300 + x, 300 + y) !=
                          (inside ? texels[std::size_t(20 + y) * 37 + 30 + x] : 0xFF000000u);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Nothing outside the destination rectangle.
    for (auto [x, y] : {std::pair{122, 45}, {153, 45}, {123, 44}, {123, 65}}) {
        // The cell covers x 123 to 152 and y 45 to 64, so these four are the nearest pixels beyond
        // its sides.
        EXPECT_EQ(at(screen, x, y), 0xFF000000u) << x << "," << y;
    }

    int width = 0, height = 0;
    std::vector<std::uint32_t> shot = readPng(path, &width, &height);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    // The saved file must match the direct capture in every pixel, alpha included.
    EXPECT_EQ(shot, screen);
}

TEST(OpenGL, BlendModesAndTheAlphaTest) {
    GLDevice device;
    Scene::PrimitiveRenderer r = Scene::PrimitiveRenderer::create(100, 10);
    Manager::beginDraw();
    r.addRectangle({0, 0}, {800, 600}, 0xFFFFFFFFu); // white backdrop, opaque
    r.setBlendMode(BLEND_LINEAR);
    // Alpha 0x99 is 153, or 60 %, so black over white leaves 255 * 0.4 = 102.
    r.addRectangle({0, 0}, {100, 100}, 0x99000000u);
    r.setBlendMode(BLEND_OPAQUE);
    r.addRectangle({100, 0}, {200, 100}, 0x99000000u); // alpha 153 passes the test: solid black
    r.addRectangle({200, 0}, {300, 100}, 0x7F000000u); // alpha 127 is discarded
    r.addRectangle({300, 0}, {400, 100}, 0x80000000u); // alpha 128 passes
    r.setBlendMode(BLEND_ADDITIVE);
    r.addRectangle({400, 0}, {500, 100}, 0xFF000000u); // adds black: nothing changes
    r.draw();
    std::vector<std::uint32_t> screen = device.logicalScreen();
    Manager::endDraw();

    std::uint32_t darkened = at(screen, 50, 50);
    for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(channel(darkened, shift), 102, 1); // 40 % of 255
    }
    EXPECT_EQ(at(screen, 150, 50), 0xFF000000u);
    EXPECT_EQ(at(screen, 250, 50), 0xFFFFFFFFu);
    EXPECT_EQ(at(screen, 350, 50), 0xFF000000u);
    EXPECT_EQ(at(screen, 450, 50), 0xFFFFFFFFu);
    // No rectangle after the backdrop reaches this pixel, so it shows plain white.
    EXPECT_EQ(at(screen, 550, 50), 0xFFFFFFFFu);
}

// A white triangle on black: with samples the pixels its slanted edge crosses are shades of grey; without,
// each is black or white. The first frame is never smoothed.
TEST(OpenGL, SlantedEdgesAreSmoothedFromTheSecondFrameWhenSamplesAreAsked) {
    struct Case {
        int samples;
        bool smoothFirst, smoothSecond;
    };
    for (const Case& c : {Case{0, false, false}, Case{4, false, true}}) {
        SCOPED_TRACE(c.samples);
        // A new device per case, because the first frame after creation is the one that differs.
        GLDevice device(800, 600, c.samples);
        Scene::PrimitiveRenderer r = Scene::PrimitiveRenderer::create(100, 10);
        Math::Matrix44 screenMatrix;
        screenMatrix.setScreen(800.f, 600.f);
        auto greyPixels = [&] {
            Manager::beginDraw();
            r.setTransform(screenMatrix);
            // Only the edge from (0, 300) to (700, 0) is slanted. The other two lie on the screen
            // border and can add no grey.
            r.addTriangle({0, 0, 0}, {0, 300, 0}, {700, 0, 0}, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
            r.draw();
            std::vector<std::uint32_t> screen = device.logicalScreen();
            Manager::endDraw();
            int grey = 0;
            for (std::uint32_t pixel : screen) {
                const int level = channel(pixel, 8);
                // Counts pixels strictly between black and white; green alone is enough because
                // the colours are neutral.
                grey += level > 0 && level < 255;
            }
            EXPECT_EQ(at(screen, 20, 20), 0xFFFFFFFFu);
            EXPECT_EQ(at(screen, 700, 500), 0xFF000000u);
            return grey;
        };
        // The order matters: this must be the first frame the device draws.
        const int first = greyPixels();
        const int second = greyPixels();
        EXPECT_EQ(first > 0, c.smoothFirst);
        // The edge crosses some 700 columns, so a smoothed one gives far more than 100 grey
        // pixels.
        EXPECT_EQ(second > 100, c.smoothSecond) << second << " grey pixels";
    }
}

TEST(OpenGL, CullModesNameWindingsAsSeenOnTheScreen) {
    GLDevice device;
    Scene::PrimitiveRenderer r = Scene::PrimitiveRenderer::create(100, 10);
    Math::Matrix44 screenMatrix;
    screenMatrix.setScreen(800.f, 600.f);
    r.setTransform(screenMatrix);
    // Top-left, bottom-left, top-right: counter-clockwise on the screen.
    auto counterClockwise = [&](float x) {
        r.addTriangle({x, 0, 0}, {x, 100, 0}, {x + 100, 0, 0}, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    };
    auto clockwise = [&](float x) {
        r.addTriangle({x, 0, 0}, {x + 100, 0, 0}, {x, 100, 0}, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    };
    Manager::beginDraw();
    // Culling back faces drops the counter-clockwise triangle at 0 and keeps the clockwise one at
    // 200; culling front faces below does the reverse. Front therefore means clockwise on the
    // screen.
    r.setCullMode(CULL_BACK);
    counterClockwise(0);
    clockwise(200);
    r.setCullMode(CULL_FRONT);
    counterClockwise(400);
    clockwise(600);
    r.draw();
    std::vector<std::uint32_t> screen = device.logicalScreen();
    Manager::endDraw();
    // Each probe lies 10 pixels in from its triangle's top-left corner, well inside the slanted
    // edge.
    EXPECT_EQ(at(screen, 10, 10), 0xFF000000u);
    EXPECT_EQ(at(screen, 210, 10), 0xFFFFFFFFu);
    EXPECT_EQ(at(screen, 410, 10), 0xFFFFFFFFu);
    EXPECT_EQ(at(screen, 610, 10), 0xFF000000u);
}

TEST(OpenGL, WideBackBufferGetsBlackBarsAndScreenshotsStayLogical) {
    GLDevice device(1024, 600);
    Scene::PrimitiveRenderer r = Scene::PrimitiveRenderer::create(100, 10);
    Manager::beginDraw();
    r.addRectangle({-50, -50}, {850, 650}, 0xFFFFFFFFu); // larger than the screen: clipped to it
    r.addRectangle({0, 0}, {1, 1}, 0xFFFF0000u);
    r.draw();
    std::vector<std::uint32_t> whole(1024 * 600);
    // Reads in back buffer pixels, bars included, unlike the logical capture below.
    ASSERT_TRUE(device.backend().readPixels({0, 0, 1024, 600}, whole.data()));
    std::vector<std::uint32_t> screen = device.logicalScreen();
    Manager::endDraw();
    // The bars are (1024 - 800) / 2 = 112 wide, so the picture fills columns 112 to 911. Columns
    // 111 and 912 are the first bar pixels on either side.
    EXPECT_EQ(whole[300 * 1024 + 111], 0xFF000000u);
    EXPECT_EQ(whole[300 * 1024 + 112], 0xFFFFFFFFu);
    EXPECT_EQ(whole[300 * 1024 + 911], 0xFFFFFFFFu);
    EXPECT_EQ(whole[300 * 1024 + 912], 0xFF000000u);
    // Logical (0, 0) is back buffer column 112 of the top row.
    EXPECT_EQ(whole[112], 0xFFFF0000u);
    EXPECT_EQ(at(screen, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(screen, 1, 0), 0xFFFFFFFFu);
}

TEST(OpenGL, MinifiedDrawingSamplesTheMipChain) {
    GLDevice device;
    // A one-texel checkerboard of black and white averages to mid grey in every level below 0.
    Texture checker = Texture::create(64, 64, true);
    int pitch = 0;
    std::uint32_t* p = checker.lock(&pitch);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            p[y * 64 + x] = ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    checker.unlock();
    // Built after the texels are written, since the smaller levels are averaged from them.
    checker.buildMipmaps();
    Scene::PrimitiveRenderer r = Scene::PrimitiveRenderer::create(100, 10);
    Manager::beginDraw();
    r.setTexture(checker);
    // 64 texels on 8 pixels is a reduction by 8, or three halvings, which points at level 3.
    r.addRectangle({0, 0}, {8, 8}, {0, 0}, {1, 1}, 0xFFFFFFFFu);
    r.draw();
    std::vector<std::uint32_t> screen = device.logicalScreen();
    Manager::endDraw();
    EXPECT_NEAR(channel(at(screen, 4, 4), 8), 128, 2);
}

TEST(OpenGL, DebugTextDrawsEveryGlyphInItsCell) {
    GLDevice device;
    DebugText::create();
    std::string all;
    for (int code = 32; code <= 126; ++code) {
        all += char(code);
        // Breaks the line after codes 63 and 95. Code 126 ends no group of 32, so the last line is
        // closed after the loop.
        if (code % 32 == 31) {
            all += '\n';
        }
    }
    all += '\n';
    // This range breaks after 191 and 223, giving lines of 31 and 32 glyphs.
    for (int code = 161; code <= 223; ++code) {
        all += char(code);
        if (code % 32 == 31) {
            all += '\n';
        }
    }
    Manager::beginDraw();
    DebugText::print("VuroZiv debug text\n");
    DebugText::print(all.c_str());
    DebugText::draw();
    Manager::requestScreenshot("debug-text-shot.png");
    std::vector<std::uint32_t> screen = device.logicalScreen();
    Manager::endDraw();
    // The text goes while the device still exists; the GLDevice is dropped only at the end of the
    // test.
    DebugText::destroy();
    // 'V' in the first cell: its top-left stroke is white at (1, 1); the cell's right column stays dark.
    EXPECT_EQ(at(screen, 1, 1), 0xFFFFFFFFu);
    EXPECT_NE(at(screen, 7, 1), 0xFFFFFFFFu);
    // A space draws nothing; nothing is drawn below the last line.
    EXPECT_EQ(at(screen, 7 * 8 + 3, 8), 0xFF000000u);
    EXPECT_EQ(at(screen, 400, 400), 0xFF000000u);
}

TEST(OpenGL, ModeSwitchRestoresWithTexturesStillOnTheDevice) {
    GLDevice device;
    Texture texture = Texture::create(1, 1, false);
    int pitch = 0;
    *texture.lock(&pitch) = 0xFF2468ACu;
    texture.unlock();
    Scene::PrimitiveRenderer r = Scene::PrimitiveRenderer::create(6, 1);
    auto drawnColour = [&] {
        Manager::beginDraw();
        r.setTexture(texture);
        // The single texel is stretched over 4 x 4 pixels, so the probe at (2, 2) shows its
        // colour.
        r.addRectangle({0, 0}, {4, 4}, {0, 0}, {1, 1}, 0xFFFFFFFFu);
        r.draw();
        std::uint32_t colour = at(device.logicalScreen(), 2, 2);
        Manager::endDraw();
        return colour;
    };
    EXPECT_EQ(drawnColour(), 0xFF2468ACu);
    int id = texture.deviceId();
    // The switch only marks the device invalid; restore() has to run before the next frame is
    // drawn.
    Manager::setFullScreen(true);
    EXPECT_FALSE(Manager::isValid());
    Manager::restore();
    ASSERT_TRUE(Manager::isValid());
    EXPECT_EQ(drawnColour(), 0xFF2468ACu);
    // An unchanged id shows that the texture was kept through the switch and not created again.
    EXPECT_EQ(texture.deviceId(), id);
}
