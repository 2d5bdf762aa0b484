// Japanese text on a real OpenGL device (SDL's offscreen driver): the picture is saved as a PNG beside the
// test and compared with the reviewed one in fixtures/.
#include "tests/Modules/Graphics/OffscreenGL.h"

#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/OpenGLBackend.h>
#include <VuroZiv/Graphics/PngFile.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Scene/StringRenderer.h>

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

using namespace VuroZiv;
using namespace VuroZiv::Graphics;

namespace {

std::vector<std::uint32_t> readPng(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {};
    }
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(std::size_t(image.width) * image.height);
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    *width = int(image.width);
    *height = int(image.height);
    return pixels;
}

bool inked(std::uint32_t pixel) {
    return ((pixel >> 8) & 0xFF) > 64; // the green channel: every colour below has some
}

struct Line {
    int height;
    bool antialias;
    int y;
    std::uint32_t color;
    const char* text; // UTF-8 here, Shift-JIS on the screen
};

const Line LINES[] = {
    {17, false, 40, 0xFFFFFFFFu, "ヴェルモラへようこそ。言葉をつなげて、盤面を埋めよう！ ABC 123"},
    {23, true, 110, 0xFFFFFFFFu, "ヴェルモラへようこそ。言葉をつなげて、盤面を埋めよう！"},
    {28, true, 190, 0xFFFFE060u, "漢字・ひらがな・カタカナ・ﾊﾝｶｸｶﾅ（半角）①"},
    {28, true, 270, 0xFF80FFFFu, "連鎖ボーナス×３　スコア：１２３４５"},
};

} // namespace

TEST(TextShot, JapaneseLinesLandInTheirCellsAndMatchTheReviewedPicture) {
    GraphicsTest::OffscreenGL gl(800, 600);
    Manager::create(createOpenGLBackend(gl.window()), 800, 600, false, true, false);
    {
        std::vector<Scene::Font> fonts;
        Scene::StringRenderer renderer = Scene::StringRenderer::create(2048, 128);
        // Where each character's cell lands, worked out from the fonts' cells: x, y, width, height, blank.
        struct Cell {
            int x, y, width, height;
            bool blank;
        };
        std::vector<Cell> cells;
        for (const Line& line : LINES) {
            fonts.push_back(
                Scene::Font::create("ＭＳ ゴシック", line.height, false, false, false, line.antialias));
            renderer.setFont(fonts.back());
            const std::string text = Moji::toCp932(line.text);
            renderer.add(20, line.y, text, line.color, true, 0.f);
            int x = 20;
            for (std::size_t i = 0; i < text.size();) {
                const auto b = static_cast<unsigned char>(text[i]);
                const int code = Moji::isLeadByte(b) ? Moji::code(text.c_str() + i) : b;
                i += Moji::isLeadByte(b) ? 2 : 1;
                Texture page;
                Math::Vector2 tl, br;
                ASSERT_TRUE(fonts.back().getChar(code, &page, &tl, &br));
                const int w = int((br.x - tl.x) * float(page.textureWidth()) + 0.5f);
                const int h = int((br.y - tl.y) * float(page.textureHeight()) + 0.5f);
                cells.push_back({x, line.y, w, h, code == ' ' || code == 0x8140});
                x += w;
            }
        }

        Manager::beginDraw();
        renderer.draw();
        std::vector<std::uint32_t> screen(800 * 600);
        ASSERT_TRUE(Manager::captureScreen(screen.data()));
        Manager::endDraw();
        ASSERT_TRUE(writePng("fonts-text-shot.png", 800, 600, screen.data()));

        // Every visible character puts ink inside its own cell, and no ink lies outside all cells.
        std::vector<char> inside(800 * 600, 0);
        for (const Cell& c : cells) {
            int ink = 0;
            for (int y = c.y; y < c.y + c.height; ++y) {
                for (int x = c.x; x < c.x + c.width; ++x) {
                    inside[std::size_t(y) * 800 + x] = 1;
                    ink += inked(screen[std::size_t(y) * 800 + x]);
                }
            }
            if (c.blank) {
                EXPECT_EQ(ink, 0) << c.x << "," << c.y;
            } else {
                EXPECT_GT(ink, 3) << c.x << "," << c.y;
            }
        }
        int stray = 0;
        for (std::size_t i = 0; i < screen.size(); ++i) {
            stray += !inside[i] && inked(screen[i]);
        }
        EXPECT_EQ(stray, 0);
        // The first line's cells are 17 rows tall, the last ones 28; all lines fit on the screen.
        EXPECT_EQ(cells.front().height, 17);
        EXPECT_EQ(cells.back().height, 28);
        EXPECT_LT(cells.back().x + cells.back().width, 800);

        // The reviewed picture: the same glyphs in the same places (a few pixels of rounding may differ).
        int width = 0, height = 0;
        std::vector<std::uint32_t> reviewed =
            readPng(VZ_FONT_FIXTURES "/japanese-lines.png", &width, &height);
        ASSERT_EQ(width, 800);
        ASSERT_EQ(height, 600);
        int different = 0;
        for (std::size_t i = 0; i < screen.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                const int a = int((screen[i] >> shift) & 0xFF);
                const int b = int((reviewed[i] >> shift) & 0xFF);
                if (a - b > 48 || b - a > 48) {
                    ++different;
                    break;
                }
            }
        }
        EXPECT_LT(different, 50) << "compare fonts-text-shot.png with fixtures/japanese-lines.png";
    }
    Manager::destroy();
}
