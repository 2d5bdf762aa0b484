// Layout and drawing of strings on the null device, with fonts of fixed metrics.
#include "FixedGlyphs.h"
#include "tests/Modules/Graphics/NullDevice.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/Scene/StringRenderer.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace VuroZiv;
using namespace VuroZiv::Scene;
using FontTest::DebugLines;
using FontTest::RecordingFont;
using GraphicsTest::NullDevice;

namespace {

struct Box {
    float x, y, width, height;
    float u; // left u: tells characters of the recording font apart
    int texture;
    std::uint32_t color;
};

// The rectangles of the frame's draw calls, in drawing order.
std::vector<Box> boxes(const NullDevice& device) {
    std::vector<Box> out;
    for (const auto& call : device.calls()) {
        for (std::size_t i = 0; i + 5 < call.vertices.size(); i += 6) {
            const auto& tl = call.vertices[i];
            const auto& br = call.vertices[i + 5];
            out.push_back({tl.position[0], tl.position[1], br.position[0] - tl.position[0],
                           br.position[1] - tl.position[1], tl.uv[0], call.texture, tl.color});
        }
    }
    return out;
}

float uOf(int code) {
    return float(code % 16 * 16) / 256.f;
}

class Frame {
public:
    Frame() { Graphics::Manager::beginDraw(); }
    ~Frame() { Graphics::Manager::endDraw(); }
};

struct Fixture {
    NullDevice device;
    RecordingFont* font = new RecordingFont(24, 12);
    Font handle{font};
    StringRenderer renderer = StringRenderer::create(2048, 128);
    Fixture() { renderer.setFont(handle); }
    std::vector<Box> drawOne(int x, int y, const std::string& text, bool wrap = true) {
        Frame frame;
        renderer.add(x, y, text, 0xFF112233u, wrap);
        renderer.draw();
        return boxes(device);
    }
};

} // namespace

TEST(StringRenderer, LineFeedReturnsToTheStringsXOneLineDown) {
    Fixture f;
    std::vector<Box> b = f.drawOne(100, 50, "AB\nD");
    ASSERT_EQ(b.size(), 3u);
    const float expected[][2] = {{100, 50}, {112, 50}, {100, 74}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b[i].x, expected[i][0]) << i;
        EXPECT_EQ(b[i].y, expected[i][1]) << i;
        EXPECT_EQ(b[i].width, 12.f);
        EXPECT_EQ(b[i].height, 24.f);
        EXPECT_EQ(b[i].color, 0xFF112233u);
    }
    EXPECT_EQ(b[2].u, uOf('D'));
    EXPECT_EQ(f.device.calls()[0].blendMode, Graphics::BLEND_LINEAR);
    EXPECT_FALSE(f.device.calls()[0].depthTest);
    EXPECT_FALSE(f.device.calls()[0].depthWrite);
}

TEST(StringRenderer, RightEdgeWrapsOrDropsAndBelowTheScreenNothingIsDrawn) {
    struct Case {
        const char* what;
        int x, y;
        bool wrap;
        std::vector<std::pair<float, float>> expected;
    };
    const Case cases[] = {
        // 788 + 12 = 800 still fits; the next glyph would cross 800 and moves to the next line at x.
        {"wrap", 776, 10, true, {{776, 10}, {788, 10}, {776, 34}, {788, 34}}},
        // Without wrap a glyph may start at 800 but not beyond it.
        {"no wrap", 776, 10, false, {{776, 10}, {788, 10}, {800, 10}}},
        {"below the screen", 0, 610, true, {}},
        // The wrapped line would start below 600: the rest is dropped.
        {"wrap off the bottom", 788, 590, true, {{788, 590}}},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::vector<Box> b = f.drawOne(c.x, c.y, "ABCD", c.wrap);
        ASSERT_EQ(b.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < b.size(); ++i) {
            EXPECT_EQ(b[i].x, c.expected[i].first) << c.what << i;
            EXPECT_EQ(b[i].y, c.expected[i].second) << c.what << i;
        }
    }
}

TEST(StringRenderer, TwoByteCodesAndATrailingLeadByte) {
    Fixture f;
    // あ, half-width ｱ, a kanji, then a lone lead byte at the very end of the text.
    const std::string text("\x82\xA0\xB1\x88\x9F\x82", 6);
    f.drawOne(0, 0, text.substr(0, 6));
    EXPECT_EQ(f.font->asked, (std::vector<int>{0x82A0, 0xB1, 0x889F, 0x82}));

    // A string view that ends on a lead byte is not read past its end.
    f.font->asked.clear();
    const char bytes[] = "A\x82\xA0";
    {
        Frame frame;
        f.renderer.add(0, 0, std::string_view(bytes, 2));
        f.renderer.draw();
    }
    EXPECT_EQ(f.font->asked, (std::vector<int>{'A', 0x82}));
}

TEST(StringRenderer, DeeperStringsDrawFirstAndEqualDepthsGroupByTexture) {
    NullDevice device;
    auto* first = new RecordingFont(24, 12);
    auto* second = new RecordingFont(24, 12);
    Font a(first), b(second);
    StringRenderer r = StringRenderer::create(64, 4);
    Frame frame;
    r.setFont(a);
    r.add(0, 0, "AA", 0xFFFFFFFFu, false, 0.f);
    r.add(6, 0, "BB", 0xFFFFFFFFu, false, 1.f); // overlaps, added later, deeper
    r.setFont(b);
    r.add(0, 100, "C", 0xFFFFFFFFu, false, 0.f);
    r.setFont(a);
    r.add(0, 200, "D", 0xFFFFFFFFu, false, 0.f);
    r.draw();
    std::vector<Box> drawn = boxes(device);
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[0].u, uOf('B'));
    EXPECT_EQ(drawn[1].u, uOf('B'));
    EXPECT_EQ(drawn[0].texture, first->page().deviceId());
    // Depth 0: A, A, D on the first font's page and C on the second's, each page in one run.
    int changes = 0;
    for (std::size_t i = 3; i < drawn.size(); ++i) {
        changes += drawn[i].texture != drawn[i - 1].texture;
    }
    EXPECT_EQ(changes, 1);
}

TEST(StringRenderer, MissingCharactersAreLineSizedBoxes) {
    NullDevice device;
    auto* font = new RecordingFont(20, 10, {'?'});
    StringRenderer r = StringRenderer::create(16, 2);
    r.setFont(Font(font));
    Frame frame;
    r.add(5, 5, "a?b", 0xFF00FF00u);
    r.draw();
    std::vector<Box> b = boxes(device);
    ASSERT_EQ(b.size(), 3u);
    // The missing character is an untextured (white texture) box, a line tall and wide, in the colour.
    const int white = Graphics::Manager::whiteTexture().deviceId();
    std::sort(b.begin(), b.end(), [](const Box& l, const Box& r) { return l.x < r.x; });
    EXPECT_EQ(b[0].x, 5.f);
    EXPECT_NE(b[0].texture, white);
    EXPECT_EQ(b[1].x, 15.f);
    EXPECT_EQ(b[1].width, 20.f);
    EXPECT_EQ(b[1].height, 20.f);
    EXPECT_EQ(b[1].texture, white);
    EXPECT_EQ(b[2].x, 35.f);
    EXPECT_EQ(device.calls().size(), 2u);
    EXPECT_EQ(b[1].color, 0xFF00FF00u);
}

TEST(StringRenderer, MisuseIsReported) {
    NullDevice device;
    DebugLines debug;
    setThrowOnAssertion(true);
    StringRenderer r = StringRenderer::create(4, 1);
    {
        Frame frame;
        EXPECT_THROW(r.add(0, 0, "A"), Exception);
        EXPECT_TRUE(debug.contains("mCurrentFont && \"Font hasn't been set.\""));

        // draw() with nothing queued still takes the frame's one draw.
        r.draw();
        EXPECT_TRUE(device.calls().empty());
        EXPECT_THROW(r.draw(), Exception);
        EXPECT_TRUE(debug.contains(
            "mPreviousFrameId != fid && \"StringRenderer::draw() : you can't draw() twice in a frame!\""));
    }
    {
        // More characters in a frame than the capacity.
        Frame frame;
        r.setFont(Font(new RecordingFont(10, 5)));
        r.add(0, 0, "ABCDE");
        EXPECT_THROW(r.draw(), Exception);
        EXPECT_TRUE(debug.contains("i >= 0 && i < mSize && \"range error.\""));
    }
    {
        // Strings beyond the string capacity are kept: the queue grows.
        Frame frame;
        StringRenderer many = StringRenderer::create(64, 1);
        many.setFont(Font(new RecordingFont(10, 5)));
        for (int i = 0; i < 10; ++i) {
            many.add(0, i * 10, "AB");
        }
        device.backend().clearDrawCalls();
        many.draw();
        EXPECT_EQ(boxes(device).size(), 20u);
    }
    setThrowOnAssertion(false);
}
