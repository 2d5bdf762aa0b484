#pragma once

// Glyph sources and fonts with made-up metrics, so that layouts and page packing can be checked exactly.
#include <src/GlyphSource.h>

#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Scene/Font.h>

#include <map>
#include <string>
#include <vector>

namespace FontTest {

// A glyph of the fixed source: its black box is filled with coverage `ink` (mono: every bit set).
struct FixedGlyph {
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    int advance = 0;
    unsigned char ink = 200;
};

class FixedSource : public VuroZiv::Scene::GlyphSource {
public:
    FixedSource(int lineHeight, int ascent, FixedGlyph standard, bool mono = false)
        : mLineHeight(lineHeight), mAscent(ascent), mStandard(standard), mMono(mono) {}

    std::map<int, FixedGlyph> special;

    int lineHeight() const override { return mLineHeight; }
    int ascent() const override { return mAscent; }
    void render(int code, VuroZiv::Scene::GlyphImage* image) override {
        auto it = special.find(code);
        const FixedGlyph& g = it == special.end() ? mStandard : it->second;
        *image = VuroZiv::Scene::GlyphImage();
        image->width = g.width;
        image->height = g.height;
        image->originX = g.originX;
        image->originY = g.originY;
        image->advance = g.advance;
        image->mono = mMono;
        if (g.width > 0 && g.height > 0) {
            image->pitch = mMono ? (g.width + 7) / 8 : g.width;
            mRows.assign(std::size_t(image->pitch) * g.height, mMono ? 0xFF : g.ink);
            image->rows = mRows.data();
        }
    }

private:
    int mLineHeight;
    int mAscent;
    FixedGlyph mStandard;
    bool mMono;
    std::vector<unsigned char> mRows;
};

// A font whose every glyph is a cell of `cellWidth` x line height on one page, except the codes it is told it
// lacks; it remembers the codes asked for.
class RecordingFont : public VuroZiv::Scene::Font::Impl {
public:
    RecordingFont(int lineHeight, int cellWidth, std::vector<int> missing = {})
        : mLineHeight(lineHeight), mCellWidth(cellWidth), mMissing(std::move(missing)),
          mPage(VuroZiv::Graphics::Texture::create(256, 256, false)) {}

    std::vector<int> asked;

    bool getChar(int code, const VuroZiv::Graphics::Texture** texture, VuroZiv::Math::Vector2* uvTopLeft,
                 VuroZiv::Math::Vector2* uvBottomRight) override {
        asked.push_back(code);
        for (int m : mMissing) {
            if (m == code) {
                *texture = nullptr;
                return false;
            }
        }
        *texture = &mPage;
        // Each code has its own column so the uvs tell the characters apart.
        const float x = float(code % 16 * 16);
        *uvTopLeft = {x / 256.f, 0.f};
        *uvBottomRight = {(x + float(mCellWidth)) / 256.f, float(mLineHeight) / 256.f};
        return true;
    }
    int charHeight() const override { return mLineHeight; }
    const VuroZiv::Graphics::Texture& page() const { return mPage; }

private:
    int mLineHeight;
    int mCellWidth;
    std::vector<int> mMissing;
    VuroZiv::Graphics::Texture mPage;
};

// Gathers the lines written to the debug stream while it lives.
class DebugLines {
public:
    DebugLines() {
        lines().clear();
        VuroZiv::DebugStream::setSink([](std::string_view line) { lines().emplace_back(line); });
    }
    ~DebugLines() { VuroZiv::DebugStream::setSink(nullptr); }
    // Whether any piece written holds the text (assertion reports arrive in two pieces).
    static bool contains(const std::string& text) {
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> gathered;
        return gathered;
    }
};

} // namespace FontTest
