// The story stages' memos, laid out in the game's 18-pixel face where the chapter screen draws them, stay
// inside the balloon: 374 x 94 from their origin at (420, 420).
#include "Sequence/Stage/StageList.h"
#include "tests/Modules/Graphics/NullDevice.h"

#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Document.h>
#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Scene/StringRenderer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Draws each story memo through the real font and string renderer onto a device that records its
// draw calls, then measures the recorded vertices. layOut turns one text into the extent of its
// glyph quads, and the first test holds that extent against the balloon for every story entry. The
// second test feeds the same measure texts that are too wide and too tall, to show that it can
// fail.
constexpr int MEMO_X = 420;
constexpr int MEMO_Y = 420;
constexpr int ROOM_WIDTH = 374;
constexpr int ROOM_HEIGHT = 94;

// Starts inside out, so the first glyph sets all four edges. With no glyphs the edges stay that
// way, and only the count reveals that nothing was drawn.
struct Extent {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    int glyphs = 0;
};

Extent layOut(const GraphicsTest::NullDevice& device, VuroZiv::Scene::StringRenderer& renderer,
              const std::string& text) {
    const std::size_t before = device.calls().size(); // the device keeps every frame's calls
    VuroZiv::Graphics::Manager::beginDraw();
    renderer.add(MEMO_X, MEMO_Y, text, 0xFF033547u, false);
    renderer.draw();
    Extent e;
    for (std::size_t c = before; c < device.calls().size(); ++c) {
        const auto& call = device.calls()[c];
        // Six vertices make one glyph, two triangles whose first vertex is the top left corner and
        // whose last is the bottom right.
        for (std::size_t i = 0; i + 5 < call.vertices.size(); i += 6) {
            const auto& tl = call.vertices[i].position;
            const auto& br = call.vertices[i + 5].position;
            e.left = std::min(e.left, tl[0]);
            e.top = std::min(e.top, tl[1]);
            e.right = std::max(e.right, br[0]);
            e.bottom = std::max(e.bottom, br[1]);
            ++e.glyphs;
        }
    }
    VuroZiv::Graphics::Manager::endDraw();
    return e;
}

TEST(StoryMemo, EveryMemoFitsTheBalloon) {
    std::ifstream in(std::filesystem::path(STAGES_FOLDER) / "stages.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Sequence::StageList list;
    Sequence::loadStageList(&list,
                            VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size())));

    GraphicsTest::NullDevice device;
    const auto face = VuroZiv::Moji::toCp932("ＭＳ ゴシック");
    VuroZiv::Scene::Font font = VuroZiv::Scene::Font::create(face.c_str(), 18, false, false, false, true);
    auto renderer = VuroZiv::Scene::StringRenderer::create(2048, 128);
    renderer.setFont(font);

    int memos = 0;
    for (const auto& [series, entry] : list.series(10)) {
        SCOPED_TRACE("stage " + entry.number + ": " + VuroZiv::Moji::toUtf8(entry.memo));
        ASSERT_FALSE(entry.memo.empty());
        // Two bytes per character once the line feeds are taken off, so memos must be full-width
        // throughout: two characters around a line feed are 5 bytes, (5 - 1) / 2 = 2.
        const std::size_t characters =
            (entry.memo.size() - std::count(entry.memo.begin(), entry.memo.end(), '\n')) / 2;
        const Extent e = layOut(device, renderer, entry.memo);
        EXPECT_EQ(e.glyphs, static_cast<int>(characters)) << "a character was not drawn";
        EXPECT_GE(e.left, MEMO_X);
        EXPECT_GE(e.top, MEMO_Y);
        EXPECT_LE(e.right, MEMO_X + ROOM_WIDTH);
        EXPECT_LE(e.bottom, MEMO_Y + ROOM_HEIGHT);
        ++memos;
    }
    EXPECT_EQ(memos, 48);
}

// The check itself: a memo one line too many or too long is caught.
TEST(StoryMemo, TooMuchTextOverflows) {
    GraphicsTest::NullDevice device;
    const auto face = VuroZiv::Moji::toCp932("ＭＳ ゴシック");
    VuroZiv::Scene::Font font = VuroZiv::Scene::Font::create(face.c_str(), 18, false, false, false, true);
    auto renderer = VuroZiv::Scene::StringRenderer::create(2048, 128);
    renderer.setFont(font);
    // 23 characters of 18 pixels take 414, more than the 374 allowed; 20 would take 360.
    const Extent wide =
        layOut(device, renderer, VuroZiv::Moji::toCp932("あいうえおかきくけこさしすせそたちつてとなにぬ"));
    EXPECT_GT(wide.right, MEMO_X + ROOM_WIDTH);
    // Six rows of at least 18 pixels need 108, more than the 94 allowed.
    const Extent tall = layOut(device, renderer, VuroZiv::Moji::toCp932("あ\nい\nう\nえ\nお\nか"));
    EXPECT_GT(tall.bottom, MEMO_Y + ROOM_HEIGHT);
}

} // namespace
