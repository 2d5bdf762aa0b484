// Every picture the build staged for data0.dat exists, has the size the catalogue gives it, and holds
// something in every cell a screen draws, in the way the screens rely on.
#include "Catalogue.h"
#include "DdsFile.h"

#include <gtest/gtest.h>
#include <map>

using namespace VzArt;

namespace {

const Catalogue& catalogue() {
    static const Catalogue c = Catalogue::load(VZ_ART_DIR "/pictures.tsv", VZ_ART_DIR "/catalogue.tsv");
    return c;
}

const Image& picture(const std::string& path) {
    static std::map<std::string, Image> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        it = cache.emplace(path, decodeDds(readFile(std::string(VZ_IMAGE_DIR) + "/" + path))).first;
    }
    return it->second;
}

struct Counts {
    int pixels = 0, opaque = 0, clear = 0, white = 0, dark = 0;
};

Counts count(const Image& image, int x, int y, int w, int h) {
    Counts c;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const uint8_t* p = &image.bgra[(static_cast<size_t>(j) * image.width + i) * 4];
            ++c.pixels;
            c.opaque += p[3] >= 200;
            c.clear += p[3] == 0;
            c.white += p[3] >= 200 && p[0] > 230 && p[1] > 230 && p[2] > 230;
            c.dark += p[3] >= 200 && p[0] + p[1] + p[2] < 3 * 110;
        }
    }
    return c;
}

} // namespace

TEST(StagedPictures, EveryPictureAtItsSize) {
    for (const Picture& p : catalogue().pictures()) {
        const Image& image = picture(p.path);
        EXPECT_EQ(image.width, p.width) << p.path;
        EXPECT_EQ(image.height, p.height) << p.path;
    }
}

// A painter that drew at a fixed place while its cell moved in the catalogue leaves the cell empty.
// (Stage cards stay empty until their stage file exists.)
TEST(StagedPictures, EveryCellHoldsSomething) {
    for (const Cell& cell : catalogue().cells()) {
        if (cell.kind == "span" || cell.kind == "thumb") {
            continue;
        }
        Counts c = count(picture(cell.picture), cell.x, cell.y, cell.w, cell.h);
        EXPECT_LT(c.clear, c.pixels) << cell.picture << " " << cell.id << " is empty";
    }
}

TEST(StagedPictures, GlyphsAreWhiteWithADarkOutline) {
    for (const Cell& cell : catalogue().cellsOf("game/moji.dds")) {
        Counts c = count(picture(cell.picture), cell.x, cell.y, cell.w, cell.h);
        EXPECT_GT(c.white, c.pixels / 100) << cell.id;
        EXPECT_GT(c.dark, c.pixels / 100) << cell.id;
        // the cell's edge stays clear, so neighbours never bleed into a scaled-down glyph
        EXPECT_EQ(count(picture(cell.picture), cell.x, cell.y, cell.w, 2).clear, cell.w * 2) << cell.id;
    }
}

// Tiles and marks let the colour drawn behind them show: tiles in their middles, marks almost everywhere.
TEST(StagedPictures, TilesAndMarksShowTheColourBehind) {
    for (const Cell& cell : catalogue().cellsOf("game/panel.dds")) {
        Counts middle =
            count(picture(cell.picture), cell.x + cell.w / 3, cell.y + cell.h / 3, cell.w / 3, cell.h / 3);
        EXPECT_EQ(middle.opaque, 0) << cell.id;
        Counts whole = count(picture(cell.picture), cell.x, cell.y, cell.w, cell.h);
        EXPECT_GT(whole.dark, 0) << cell.id << " has no rim";
    }
    for (const Cell& cell : catalogue().cellsOf("game/found.dds")) {
        Counts c = count(picture(cell.picture), cell.x, cell.y, cell.w, cell.h);
        EXPECT_LT(c.opaque * 2, c.pixels) << cell.id;
    }
}

// The free and story screens draw their character sheets over the board preview: only the cell's lower
// middle (x 50-250, y 155-250) is left free, so every pixel outside it stays clear.
TEST(StagedPictures, CharactersKeepClearOfTheBoardPreview) {
    for (const Picture& p : catalogue().pictures()) {
        if (p.painter != "freechara" && p.painter != "storychara") {
            continue;
        }
        const Image& sheet = picture(p.path);
        for (const Cell& cell : catalogue().cellsOf(p.path)) {
            Counts whole = count(sheet, cell.x, cell.y, cell.w, cell.h);
            Counts free = count(sheet, cell.x + 50, cell.y + 155, 200, 95);
            EXPECT_EQ(whole.pixels - whole.clear, free.pixels - free.clear) << p.path << " " << cell.id;
            EXPECT_GT(free.dark, 0) << p.path << " " << cell.id << " has no figure";
        }
    }
}

// The scene draws the background over the frame's inside at 80 %: the inside must be light, or the
// backgrounds turn muddy.
TEST(StagedPictures, SceneFrameIsLightInside) {
    const Cell* frame = catalogue().findCell("sequence/story.dds", "scene-frame");
    ASSERT_NE(frame, nullptr);
    Counts inside = count(picture(frame->picture), frame->x + 20, frame->y + 20, 600 - 10, 450 - 10);
    EXPECT_EQ(inside.dark, 0);
    EXPECT_EQ(inside.clear, 0);
}

// Scenes draw the partner over the text box; the box's text starts 310 rows down the partner's cell, so
// the figure is gone by row 330 while the face above stays whole.
TEST(StagedPictures, PartnersFadeOutAboveTheSceneText) {
    for (const Picture& p : catalogue().pictures()) {
        if (p.painter != "cast") {
            continue;
        }
        for (const Cell& cell : catalogue().cellsOf(p.path)) {
            Counts below = count(picture(p.path), cell.x, cell.y + 330, cell.w, cell.h - 330);
            EXPECT_EQ(below.clear, below.pixels) << p.path << " " << cell.id;
            Counts face = count(picture(p.path), cell.x + 100, cell.y + 120, 160, 100);
            EXPECT_GT(face.opaque, face.pixels * 9 / 10) << p.path << " " << cell.id;
        }
    }
}

// The menu arrow's cell lies right above the board pointer's: no part of the pointer may reach into it, or
// every menu cursor carries a fragment of it. Below the arrow's shaft (left half, bottom rows) the cell
// holds at most the arrow's faint shadow.
TEST(StagedPictures, MenuArrowHoldsNoPartOfThePointer) {
    const Cell* arrow = catalogue().findCell("game/selector.dds", "arrow");
    ASSERT_NE(arrow, nullptr);
    Counts belowShaft = count(picture("game/selector.dds"), arrow->x, arrow->y + arrow->h - 15, 50, 15);
    EXPECT_EQ(belowShaft.opaque, 0);
}
