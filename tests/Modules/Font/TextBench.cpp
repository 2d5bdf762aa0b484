// What text costs per frame: laying out and queueing cached glyphs (a typical game frame of about 200
// characters, and a screen full of 1,200), and rasterising glyphs the first time. Beside them, FreeType
// rendering the same glyphs without any cache: the cost a frame would have without the glyph pages.
#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Scene/StringRenderer.h>
#include <freetype/FaceLookup.h>

#include "tests/Modules/Graphics/SilentBackend.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

using namespace VuroZiv;
using namespace VuroZiv::Graphics;

namespace {

struct Device {
    Device() { Manager::create(std::make_unique<SilentBackend>(), 800, 600, false, false, false); }
    ~Device() { Manager::destroy(); }
};

// count distinct full-width characters (kana and kanji), as Shift-JIS codes.
std::vector<int> jisCodes(int count, int start = 0x889F) {
    std::vector<int> codes;
    for (int code = start; int(codes.size()) < count; ++code) {
        const int trail = code & 0xFF;
        if (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) {
            codes.push_back(code);
        } else if (trail > 0xFC) {
            code = (code & 0xFF00) + 0x100 + 0x3F;
        }
    }
    return codes;
}

// lines strings of perLine full-width characters drawn from codes.
std::vector<std::string> textOf(const std::vector<int>& codes, int lines, int perLine) {
    std::vector<std::string> text(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines * perLine; ++i) {
        text[std::size_t(i / perLine)] += Moji::bytes(codes[std::size_t(i) % codes.size()]);
    }
    return text;
}

void frameOfText(benchmark::State& state, int height, int lines, int perLine) {
    Device device;
    Scene::Font font = Scene::Font::create("ＭＳ ゴシック", height, false, false, false, true);
    Scene::StringRenderer renderer = Scene::StringRenderer::create(2048, 128);
    const std::vector<std::string> text = textOf(jisCodes(300), lines, perLine);
    auto frame = [&] {
        Manager::beginDraw();
        renderer.setFont(font);
        for (int i = 0; i < lines; ++i) {
            renderer.add(10, 10 + i * height, text[std::size_t(i)], 0xFFFFFFFFu, true, 0.f);
        }
        renderer.draw();
        Manager::endDraw();
    };
    frame(); // the glyphs go into the pages once
    for (auto _ : state) {
        frame();
    }
    state.counters["characters"] = double(lines * perLine);
}

// A game frame: about 200 characters in a few strings, every glyph cached.
void BM_GameFrameOfText(benchmark::State& state) {
    frameOfText(state, 24, 8, 25);
}
BENCHMARK(BM_GameFrameOfText)->Unit(benchmark::MICROSECOND);

// A screen full: 40 lines of 30 full-width characters, every glyph cached.
void BM_ScreenFullOfText(benchmark::State& state) {
    frameOfText(state, 14, 40, 30);
}
BENCHMARK(BM_ScreenFullOfText)->Unit(benchmark::MICROSECOND);

// 100 glyphs rasterised into a fresh font's pages (the font's creation is not counted).
void BM_Rasterise100NewGlyphs(benchmark::State& state) {
    Device device;
    const std::vector<int> codes = jisCodes(100);
    for (auto _ : state) {
        state.PauseTiming();
        Scene::Font font = Scene::Font::create("ＭＳ ゴシック", 24, false, false, false, true);
        state.ResumeTiming();
        Texture page;
        Math::Vector2 tl, br;
        for (int code : codes) {
            font.getChar(code, &page, &tl, &br);
        }
        benchmark::DoNotOptimize(tl);
        state.PauseTiming();
        font.release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Rasterise100NewGlyphs)->Unit(benchmark::MICROSECOND);

// The reference: FreeType loading and rendering glyphs of the same face and size with no cache at all.
void freeTypeOnly(benchmark::State& state, int height, int glyphs) {
    Scene::FaceChoice face = Scene::findFace("ＭＳ ゴシック", false, false, false);
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face ftFace;
    if (FT_New_Face(library, face.file.c_str(), face.index, &ftFace) != 0) {
        state.SkipWithError("no face");
        return;
    }
    FT_Set_Pixel_Sizes(ftFace, 0, FT_UInt(height * 2048 / 2203));
    std::vector<FT_ULong> characters;
    for (int code : jisCodes(std::min(glyphs, 300))) {
        const std::string utf8 = Moji::toUtf8(Moji::bytes(code));
        // Decode the UTF-8 of one character.
        const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
        FT_ULong c = u[0] < 0xE0 ? ((u[0] & 0x1Fu) << 6 | (u[1] & 0x3Fu))
                                 : ((u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu));
        characters.push_back(c);
    }
    for (auto _ : state) {
        for (int i = 0; i < glyphs; ++i) {
            FT_Load_Char(ftFace, characters[std::size_t(i) % characters.size()],
                         FT_LOAD_RENDER | FT_LOAD_NO_BITMAP);
            benchmark::DoNotOptimize(ftFace->glyph->bitmap.buffer);
        }
    }
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
}

void BM_Reference_FreeTypeGameFrameUncached(benchmark::State& state) {
    freeTypeOnly(state, 24, 200);
}
BENCHMARK(BM_Reference_FreeTypeGameFrameUncached)->Unit(benchmark::MICROSECOND);

void BM_Reference_FreeTypeScreenFullUncached(benchmark::State& state) {
    freeTypeOnly(state, 14, 1200);
}
BENCHMARK(BM_Reference_FreeTypeScreenFullUncached)->Unit(benchmark::MICROSECOND);

void BM_Reference_FreeType100Glyphs(benchmark::State& state) {
    freeTypeOnly(state, 24, 100);
}
BENCHMARK(BM_Reference_FreeType100Glyphs)->Unit(benchmark::MICROSECOND);

} // namespace

BENCHMARK_MAIN();
