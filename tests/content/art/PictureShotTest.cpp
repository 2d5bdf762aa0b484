// Every staged picture read back through the game's own texture reader, and a contact sheet of every
// catalogue cell drawn through the real drawing path (sprite helpers, primitive renderer, OpenGL on an
// offscreen window) and saved as screenshots for review.
#include "Catalogue.h"
#include "DdsFile.h"
#include "tests/Modules/Graphics/OffscreenGL.h"

#include <SpriteDrawer.h>
#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/OpenGLBackend.h>
#include <VuroZiv/Graphics/Texture.h>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

using namespace VuroZiv::Graphics;
using VzArt::Catalogue;
using VzArt::Cell;

namespace {

const Catalogue& catalogue() {
    static const Catalogue c = Catalogue::load(VZ_ART_DIR "/pictures.tsv", VZ_ART_DIR "/catalogue.tsv");
    return c;
}

Texture readTexture(const std::string& picture) {
    std::vector<uint8_t> bytes = VzArt::readFile(std::string(VZ_IMAGE_DIR) + "/" + picture);
    return Texture::create(bytes.data(), static_cast<int>(bytes.size()));
}

constexpr uint32_t BACKGROUND = 0xFF808890u;

} // namespace

TEST(PictureShots, EveryPictureReadsBackThroughTheGamesReader) {
    for (const VzArt::Picture& p : catalogue().pictures()) {
        Texture texture = readTexture(p.path);
        ASSERT_TRUE(texture.isReady()) << p.path;
        ASSERT_FALSE(texture.isError()) << p.path;
        EXPECT_EQ(texture.imageWidth(), p.width) << p.path;
        EXPECT_EQ(texture.imageHeight(), p.height) << p.path;
        // the texels are the file's pixels: B G R A bytes become 0xAARRGGBB
        VzArt::Image file = VzArt::decodeDds(VzArt::readFile(std::string(VZ_IMAGE_DIR) + "/" + p.path));
        const uint32_t* texels = texture.texels();
        ASSERT_NE(texels, nullptr);
        int mismatches = 0;
        for (int y = 0; y < p.height; y += 7) {
            for (int x = 0; x < p.width; x += 5) {
                const uint8_t* b = &file.bgra[(static_cast<size_t>(y) * p.width + x) * 4];
                uint32_t expected = uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
                mismatches += texels[static_cast<size_t>(y) * texture.textureWidth() + x] != expected;
            }
        }
        EXPECT_EQ(mismatches, 0) << p.path;
    }
}

// Cells are laid out 8 across and 6 down per 800 x 600 frame, each scaled into a 90 x 90 box on a grey
// ground; every frame is saved as a PNG, and every cell must change its box (stage cards of stages not yet
// written are empty and are only shown).
TEST(PictureShots, ContactSheetThroughTheDrawingPath) {
    GraphicsTest::OffscreenGL gl(800, 600);
    Manager::create(createOpenGLBackend(gl.window()), 800, 600, false, true, false);
    const std::string folder = "art-contact-sheets";
    std::filesystem::create_directories(folder);
    int frames = 0;
    for (const VzArt::Picture& p : catalogue().pictures()) {
        std::vector<Cell> cells;
        for (const Cell& c : catalogue().cellsOf(p.path)) {
            if (c.kind != "span") {
                cells.push_back(c);
            }
        }
        Texture entry = readTexture(p.path);
        SpriteDrawer drawer(entry);
        for (size_t first = 0, page = 0; first < cells.size(); first += 48, ++page) {
            Manager::beginDraw();
            fillScreenRect(drawer, 800, 600, BACKGROUND);
            size_t count = std::min<size_t>(48, cells.size() - first);
            for (size_t i = 0; i < count; ++i) {
                const Cell& c = cells[first + i];
                double scale = std::min({88.0 / c.w, 88.0 / c.h, 2.0});
                int w = std::max(1, int(c.w * scale)), h = std::max(1, int(c.h * scale));
                int x = int(i % 8) * 100 + 6 + (88 - w) / 2, y = int(i / 8) * 100 + 6 + (88 - h) / 2;
                drawSprite(0, drawer, x, y, c.x, c.y, w, h, c.w, c.h);
            }
            drawer.draw();
            std::string name = p.path;
            std::replace(name.begin(), name.end(), '/', '-');
            Manager::requestScreenshot((folder + "/" + name + "-" + std::to_string(page) + ".png").c_str());
            std::vector<uint32_t> screen(800 * 600);
            ASSERT_TRUE(Manager::captureScreen(screen.data()));
            Manager::endDraw();
            ++frames;
            for (size_t i = 0; i < count; ++i) {
                const Cell& c = cells[first + i];
                if (c.kind == "thumb") {
                    continue;
                }
                int changed = 0;
                for (int y = 0; y < 100; ++y) {
                    for (int x = 0; x < 100; ++x) {
                        changed +=
                            screen[size_t(int(i / 8) * 100 + y) * 800 + int(i % 8) * 100 + x] != BACKGROUND;
                    }
                }
                EXPECT_GT(changed, 0) << p.path << " " << c.id << " draws nothing";
            }
        }
    }
    Manager::destroy();
    EXPECT_GT(frames, 30);
}
