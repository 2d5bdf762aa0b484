// The catalogue is the contract between the screens and the pictures: these tests hold it against the
// cells the screens compute (digits, glyphs, faces, marks, tiles, the clear-condition words).
#include "Catalogue.h"
#include "SpriteCells.h"

#include <VuroZiv/Moji.h>

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using VzArt::Catalogue;
using VzArt::Cell;

namespace {

const Catalogue& catalogue() {
    // Loaded once, on the first call, and kept until the program ends, so the Cell pointers that
    // cellAt hands out stay valid in all the tests here.
    static const Catalogue c = Catalogue::load(VZ_ART_DIR "/pictures.tsv", VZ_ART_DIR "/catalogue.tsv");
    return c;
}

// The cell of `picture` at exactly this rectangle; fails the test when there is none.
const Cell* cellAt(const std::string& picture, int x, int y, int w, int h) {
    // All five values must match exactly, so a cell that is one pixel off counts as missing. If
    // two cells share a rectangle, the first in catalogue order is returned.
    for (const Cell& c : catalogue().cells()) {
        if (c.picture == picture && c.x == x && c.y == y && c.w == w && c.h == h) {
            return &c;
        }
    }
    // ADD_FAILURE records the failure but does not stop the test, so a caller that dereferences
    // the result has to check for null first. Callers that need no more than the cell's existence
    // can ignore the result.
    ADD_FAILURE() << picture << " has no cell (" << x << ", " << y << ") " << w << "x" << h;
    return nullptr;
}

std::string meaningAt(const std::string& picture, int x, int y, int w, int h) {
    const Cell* c = cellAt(picture, x, y, w, h);
    return c ? c->meaning : std::string("<none>");
}

// Pixels shared by two rectangles, 0 when they are apart or merely touch. Both sides are tested
// before multiplying, because cells apart in both directions give two negative numbers whose
// product would look like a real area. Two 40 x 30 cells at x 0 and 30 on the same row share (40 -
// 30) * 30 = 300.
int overlapArea(const Cell& a, const Cell& b) {
    int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The slack widens the outer cell on all four sides: with slack 2, an inner cell starting at x 38
// still fits an outer one starting at 40, while one starting at 37 does not.
bool contains(const Cell& outer, const Cell& inner, int slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// Valid for 0 to 9 only; 10 would give the character after '9', not two digits.
std::string digitText(int d) {
    return std::string(1, static_cast<char>('0' + d));
}

} // namespace

// The cells the screens draw by name are generated from the catalogue: each must be the catalogue's own cell,
// and every one must lie inside its painted picture.
TEST(Catalogue, EveryCellLiesInsideItsPicture) {
    ASSERT_FALSE(catalogue().cells().empty());
    // With equal counts, no repeated picture and id pair, and each pair found by findCell, the
    // generated table and the catalogue match one to one. A catalogue cell that was never
    // generated would show up here and not in the loop.
    ASSERT_EQ(std::size(Cells::ALL), catalogue().cells().size());
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const NamedSpriteCell& named : Cells::ALL) {
        const SpriteCell& g = named.cell;
        EXPECT_TRUE(seen.emplace(g.picture, named.id).second) << g.picture << " " << named.id << " twice";
        const Cell* c = catalogue().findCell(std::string(g.picture), std::string(named.id));
        // An ASSERT and not an EXPECT, since c is dereferenced in the next checks.
        ASSERT_NE(c, nullptr) << g.picture << " " << named.id;
        EXPECT_EQ(std::tie(g.x, g.y, g.w, g.h), std::tie(c->x, c->y, c->w, c->h))
            << g.picture << " " << named.id;
        const VzArt::Picture* p = catalogue().findPicture(c->picture);
        ASSERT_NE(p, nullptr) << c->picture;
        // The right and bottom edges are exclusive, so x + w may equal the picture's width. Zero
        // sizes are refused, which also catches the empty cell that a failed number lookup gives.
        EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.w > 0 && g.h > 0 && g.x + g.w <= p->width &&
                    g.y + g.h <= p->height)
            << g.picture << " " << named.id << " reaches outside " << p->width << "x" << p->height;
    }
}

// Cells whose ids end in a number are also looked up by that number; a number the catalogue has no cell for
// (a gap in the family or past its ends) gives an empty cell of the same picture.
TEST(Catalogue, NumberedCellsByTheirNumber) {
    // Covers a family's first and last numbers and the misses around them: 1011 and 1068 exist,
    // 1010 and 1069 lie just outside, and 1019 is a gap between them. Negative numbers such as -1
    // must be answered too.
    struct Case {
        SpriteCell looked;
        const char* picture;
        const char* id; // nullptr: no such cell
    } cases[] = {
        {Cells::sequence_thumbs_10::STG[1011], "sequence/thumbs/10.dds", "stg1011"},
        {Cells::sequence_thumbs_10::STG[1068], "sequence/thumbs/10.dds", "stg1068"},
        {Cells::sequence_thumbs_10::STG[1019], "sequence/thumbs/10.dds", nullptr},
        {Cells::sequence_thumbs_10::STG[1010], "sequence/thumbs/10.dds", nullptr},
        {Cells::sequence_thumbs_10::STG[1069], "sequence/thumbs/10.dds", nullptr},
        {Cells::chara_rinme::FACE[19], "chara/rinme.dds", "face-19"},
        {Cells::chara_rinme::FACE[-1], "chara/rinme.dds", nullptr},
        {Cells::chara_storychara::CHARA[1], "chara/storychara.dds", "chara-1"},
        {Cells::chara_storychara::CHARA[0], "chara/storychara.dds", nullptr},
        {Cells::game_clearcond::DIGIT_SMALL[7], "game/clearcond.dds", "digit-small-7"},
    };
    for (const Case& c : cases) {
        const SpriteCell& g = c.looked;
        // Checked before the branch, because an empty cell must still name its picture.
        EXPECT_EQ(g.picture, c.picture);
        if (!c.id) {
            // make_tuple holds the zeros by value; std::tie takes references and cannot bind to
            // literals.
            EXPECT_EQ(std::tie(g.x, g.y, g.w, g.h), std::make_tuple(0, 0, 0, 0)) << c.picture;
            continue;
        }
        const Cell* cell = catalogue().findCell(c.picture, c.id);
        ASSERT_NE(cell, nullptr) << c.id;
        EXPECT_EQ(std::tie(g.x, g.y, g.w, g.h), std::tie(cell->x, cell->y, cell->w, cell->h)) << c.id;
    }
}

// Overlapping cells must mean the same thing, or one is a column (or a whole picture) that holds the other.
// Touching rows of marks overlap by a few pixels; overlaps under a tenth of the smaller cell are left alone.
TEST(Catalogue, NoTwoMeaningsShareACell) {
    const auto& cells = catalogue().cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a cell with itself.
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const Cell& a = cells[i];
            const Cell& b = cells[j];
            if (a.picture != b.picture) {
                continue;
            }
            int area = overlapArea(a, b);
            // Multiplying by 10 keeps the tenth in whole numbers. For two 80 x 80 marks the limit
            // is 640 pixels: 7 shared rows (560) are passed over, 8 rows (640) are examined. Cells
            // that do not overlap have area 0 and leave here as well.
            if (area * 10 < std::min(a.w * a.h, b.w * b.h)) {
                continue;
            }
            if (a.meaning == b.meaning) {
                continue;
            }
            // The larger cell is taken as the holder, and a when both are the same size. The next
            // line compares addresses, which works because outer is a reference to a or b and not
            // a copy.
            const Cell& outer = a.w * a.h >= b.w * b.h ? a : b;
            const Cell& inner = &outer == &a ? b : a;
            // Both conditions are needed: the position within 2 pixels and the text. The column
            // "マスをうめる" at y 0 to 188 may hold "をうめる" at y 62 to 188, since the second text is part
            // of the first.
            EXPECT_TRUE(contains(outer, inner, 2) && outer.meaning.find(inner.meaning) != std::string::npos)
                << a.picture << ": " << a.id << " (" << a.meaning << ") and " << b.id << " (" << b.meaning
                << ") share pixels";
        }
    }
}

// A column is read as the letters under it, top to bottom.
TEST(Catalogue, ColumnsReadAsTheLettersTheyHold) {
    // Counted so that a catalogue without any span fails at the end, instead of passing because
    // the loop had nothing to check.
    int columns = 0;
    for (const Cell& span : catalogue().cells()) {
        if (span.kind != "span") {
            continue;
        }
        ++columns;
        std::vector<const Cell*> letters;
        for (const Cell& c : catalogue().cells()) {
            // A letter belongs to the column when it fits within 2 pixels and more than half of
            // its own area is covered. Only the kind "char" is taken, so shorter columns inside
            // this one do not add their text a second time.
            if (c.picture == span.picture && c.kind == "char" && contains(span, c, 2) &&
                overlapArea(span, c) * 2 > c.w * c.h) {
                letters.push_back(&c);
            }
        }
        // The catalogue's order need not be the reading order, so the letters are sorted by their
        // top edge.
        std::sort(letters.begin(), letters.end(), [](const Cell* a, const Cell* b) { return a->y < b->y; });
        std::string text;
        for (size_t k = 0; k < letters.size(); ++k) {
            // two cuts of the same letter (one pixel apart) count once
            if (k > 0 && letters[k]->meaning == letters[k - 1]->meaning &&
                overlapArea(*letters[k], *letters[k - 1]) > 0) {
                // Both the same meaning and shared pixels are required, so a letter that really
                // occurs twice, at two separate places, is kept twice.
                continue;
            }
            text += letters[k]->meaning;
        }
        EXPECT_EQ(text, span.meaning) << span.id;
    }
    EXPECT_GT(columns, 0);
}

TEST(Catalogue, EveryPictureOfTheTextureTableIsListed) {
    // Written out by hand so that a picture dropped from the catalogue is noticed. The check runs
    // one way: further pictures in the catalogue do not fail it. With the loops below it expects
    // 20 + 10 + 8 + 7 = 45 paths.
    std::vector<std::string> expected = {
        "dummy.dds",           "sequence/title.dds", "sequence/free.dds",    "sequence/tutorial.dds",
        "game/background.dds", "game/balloon.dds",   "game/holder.dds",      "game/holderbg.dds",
        "game/found.dds",      "game/panel.dds",     "game/moji.dds",        "game/dic.dds",
        "game/clearcond.dds",  "game/pause.dds",     "game/selector.dds",    "game/wall/wall1.dds",
        "chara/rinme.dds",     "sequence/story.dds", "chara/storychara.dds", "sequence/loading.dds"};
    for (int n = 1; n <= 10; ++n) {
        expected.push_back("sequence/thumbs/" + std::to_string(n) + ".dds");
    }
    for (int n = 1; n <= 8; ++n) {
        expected.push_back("chara/free" + std::to_string(n) + ".dds");
    }
    for (const char* sheet :
         {"01sobe", "02karuno", "03yuchika", "04tamikaze", "05horone", "06penji", "07rokube"}) {
        expected.push_back(std::string("chara/") + sheet + ".dds");
    }
    for (const std::string& path : expected) {
        EXPECT_NE(catalogue().findPicture(path), nullptr) << path;
    }
}

TEST(Catalogue, TitleAndLoadingCells) {
    const std::string t = "sequence/title.dds";
    struct Fixed {
        int x, y, w, h;
    };
    // The first element spells out its type so that the compiler can deduce a list of Fixed; the
    // bare braces after it are then converted to that type. The same form is used in the later
    // tests.
    for (Fixed f : {Fixed{0, 0, 590, 218},
                    {0, 260, 470, 40},
                    {0, 460, 470, 51},
                    {423, 315, 98, 68},
                    {151, 300, 243, 40},
                    {151, 340, 243, 40},
                    {151, 380, 243, 38},
                    {151, 418, 243, 40},
                    {0, 515, 198, 193},
                    {203, 532, 242, 174},
                    {446, 532, 236, 165}}) {
        // The result is dropped on purpose: cellAt itself fails the test when the rectangle is not
        // there.
        cellAt(t, f.x, f.y, f.w, f.h);
    }
    EXPECT_EQ(meaningAt(t, 0, 0, 590, 218), "ヴェルモラ");
    // The loading screen draws from a small picture of its own: its caption and the title's runner.
    const std::string l = "sequence/loading.dds";
    EXPECT_EQ(meaningAt(l, 0, 0, 471, 40), "よみこみ中…");
    // The runner is cut at the same size, 198 x 193, from both pictures, and the equal meaning
    // ties the two copies together.
    EXPECT_EQ(meaningAt(l, 0, 42, 198, 193), meaningAt(t, 0, 515, 198, 193));
    // the percentage is drawn digit by digit from one row
    for (int d = 0; d < 10; ++d) {
        // Digit 9 starts at 431 + 162 = 593. The width of 18 is also the distance between digits
        // that TitleBadgeTest expects from badgeDigits.
        EXPECT_EQ(meaningAt(t, 431 + 18 * d, 417, 18, 20), digitText(d));
    }
}

TEST(Catalogue, DigitRowsOfEveryScreen) {
    // The clear-condition digits stand in two columns of five, 0 to 4 at x 40 and 5 to 9 at x 0,
    // with rows from y 96 down. Digit 7 has row 7 % 5 = 2, so y is 60 + 96 = 156. The other two
    // pictures keep their digits in a single row.
    for (int d = 0; d < 10; ++d) {
        // clear-condition digits: big 40 x 30 and the narrow 24 x 30 cut of the same figure
        EXPECT_EQ(meaningAt("game/clearcond.dds", d < 5 ? 40 : 0, (d % 5) * 30 + 96, 40, 30), digitText(d));
        // The narrow cut starts 7 pixels into the wide one and ends 9 before its right edge, so
        // the two overlap and must carry the same meaning.
        EXPECT_EQ(meaningAt("game/clearcond.dds", d < 5 ? 47 : 7, (d % 5) * 30 + 96, 24, 30), digitText(d));
        EXPECT_EQ(meaningAt("game/balloon.dds", 61 + 19 * d, 138, 19, 23), digitText(d));
        EXPECT_EQ(meaningAt("sequence/free.dds", 398 + 13 * d, 722, 13, 16), digitText(d));
    }
}

TEST(Catalogue, GlyphCellOfEveryKana) {
    const std::string m = "game/moji.dds";
    // Holds the column and row pairs already visited, so two codes that landed on one cell would
    // be caught even if the text matched.
    std::set<std::pair<int, int>> used;
    auto check = [&](int code, int column, int row) {
        // The code is a two-byte Shift_JIS value; the catalogue stores its meanings as UTF-8, so
        // it is converted before the comparison.
        std::string text = VuroZiv::Moji::toUtf8(VuroZiv::Moji::bytes(code));
        EXPECT_EQ(meaningAt(m, column * 194, row * 194, 194, 194), text) << std::hex << code;
        EXPECT_TRUE(used.insert({column, row}).second) << "cell used twice";
    };
    for (int code = 0x829F; code <= 0x82F1; ++code) { // every hiragana, ぁ to ん
        // Counting from one before ぁ leaves column 0 of row 0 out. The cells are 16 to a row: ぁ
        // gives 1, so column 1 of row 0, and ん gives 83, so column 3 of row 5. The two extra codes
        // below continue that row at columns 4 and 5.
        int i = code - 0x829E;
        check(code, i % 16, i / 16);
    }
    check(0x8394, 4, 5); // ヴ
    check(0x815B, 5, 5); // ー
}

TEST(Catalogue, FacesOfTheProtagonist) {
    std::set<std::string> meanings;
    for (int f = 0; f < 18; ++f) {
        // The operators run left to right, so f / 5 * 360 is the row times 360 and not f * 72.
        // Face 17 is in column 2 of row 3, at (720, 1080).
        const Cell* c = cellAt("chara/rinme.dds", f % 5 * 360, f / 5 * 360, 360, 360);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(meanings.insert(c->meaning).second) << "face " << f << " repeats " << c->meaning;
    }
    // time-up and clear screens address two faces by position
    EXPECT_EQ(cellAt("chara/rinme.dds", 0, 1080, 360, 360)->id, "face-15");
    // Dereferenced without a null check, because the loop above has already left the test if face
    // 15 or 16 had no cell.
    EXPECT_EQ(cellAt("chara/rinme.dds", 360, 1080, 360, 360)->id, "face-16");
}

TEST(Catalogue, SquareMarksByCellType) {
    struct Mark {
        const char* type;
        int x, y;
    } marks[] = {{"→", 0, 3},    {"↑", 80, 0},    {"←", 160, 0},      {"↓", 240, 0},
                 {"R1", 0, 83},  {"R2", 80, 83},  {"R3", 160, 83},    {"R4", 240, 83},
                 {"L1", 0, 160}, {"L2", 80, 160}, {"L3", 160, 160},   {"L4", 240, 160},
                 {"I1", 0, 240}, {"I2", 80, 240}, {"STAR", 160, 240}, {"BLOCK", 240, 240}};
    // The places are listed and not computed because the rows are unevenly spaced. The R row spans
    // y 83 to 163 and the L row starts at 160, so they share 3 rows, 240 of 6400 pixels, which is
    // under the tenth that NoTwoMeaningsShareACell lets pass.
    for (const Mark& mark : marks) {
        EXPECT_EQ(meaningAt("game/found.dds", mark.x, mark.y, 80, 80), mark.type);
    }
}

TEST(Catalogue, TilesOfEverySizeClass) {
    // Tiles of one class stand in a strip, largest at x 0, each next one starting where the last
    // ends: for cs 60, 0 + 360 = 360, 360 + 300 = 660, and so on to the plain tile at 1200. Cells
    // are 2 pixels taller than wide, so the strips stack as well: 216 + 2 = 218 starts class 40,
    // and 218 + 322 = 540 starts class 60.
    struct Class {
        int cs, plainX, plainY, y;
        std::vector<std::pair<int, int>> big; // x, size for n = 2, 3, ...
    } classes[] = {
        {60, 1200, 540, 540, {{1080, 120}, {900, 180}, {660, 240}, {360, 300}, {0, 360}}},
        {40,
         1400,
         218,
         218,
         {{1320, 80}, {1200, 120}, {1040, 160}, {840, 200}, {600, 240}, {320, 280}, {0, 320}}},
        {27, 945, 0, 0, {{891, 54}, {810, 81}, {702, 108}, {567, 135}, {405, 162}, {216, 189}, {0, 216}}},
    };
    // Shared by all three classes, so a tile's meaning has to tell its class as well as its size.
    std::set<std::string> meanings;
    for (const Class& c : classes) {
        const Cell* plain = cellAt("game/panel.dds", c.plainX, c.plainY, c.cs, c.cs + 2);
        ASSERT_NE(plain, nullptr);
        EXPECT_TRUE(meanings.insert(plain->meaning).second);
        for (auto [x, size] : c.big) {
            const Cell* big = cellAt("game/panel.dds", x, c.y, size, size + 2);
            ASSERT_NE(big, nullptr);
            EXPECT_TRUE(meanings.insert(big->meaning).second);
        }
    }
}

TEST(Catalogue, PauseTimeUpClearAndReadyCells) {
    const std::string p = "game/pause.dds";
    int xs[] = {0, 89, 176, 260, 347, 434, 514, 601};
    int ws[] = {88, 87, 84, 87, 87, 80, 87, 38};
    std::string word;
    for (int k = 0; k < 8; ++k) {
        // One cell for each letter, joined from left to right. The first is cut one row shorter
        // than the rest, and since cellAt wants exact sizes the height has to follow.
        word += meaningAt(p, xs[k], 0, ws[k], k == 0 ? 87 : 88);
    }
    EXPECT_EQ(word, "ステージクリア！");
    struct Fixed {
        int x, y, w, h;
    };
    for (Fixed f : {Fixed{0, 240, 327, 316},
                    {0, 560, 477, 88},
                    {0, 660, 731, 46},
                    {0, 91, 353, 100},
                    {0, 191, 462, 47},
                    {0, 710, 383, 89},
                    {0, 805, 383, 89}}) {
        cellAt(p, f.x, f.y, f.w, f.h);
    }
    // The two rows have the same size, so only their meanings can show that they are not one label
    // listed twice.
    EXPECT_NE(meaningAt(p, 0, 710, 383, 89), meaningAt(p, 0, 805, 383, 89));
}

TEST(Catalogue, DictionaryBalloonSelectorAndFrames) {
    struct Fixed {
        const char* picture;
        int x, y, w, h;
    };
    // Some of these frames are cut from the same pixels. The 240-wide cut covers x 468 to 708 and
    // the 245-wide one 479 to 724, so neither holds the other, and NoTwoMeaningsShareACell then
    // requires the same meaning for both.
    for (Fixed f : {Fixed{"game/dic.dds", 0, 0, 241, 109},   {"game/dic.dds", 242, 1, 20, 19},
                    {"game/dic.dds", 0, 110, 466, 211},      {"game/dic.dds", 468, 2, 240, 25},
                    {"game/dic.dds", 479, 2, 120, 25},       {"game/dic.dds", 479, 2, 245, 25},
                    {"game/dic.dds", 468, 27, 240, 262},     {"game/dic.dds", 479, 27, 120, 262},
                    {"game/dic.dds", 479, 27, 245, 262},     {"game/dic.dds", 468, 407, 240, 25},
                    {"game/dic.dds", 479, 407, 120, 25},     {"game/dic.dds", 479, 407, 245, 25},
                    {"game/dic.dds", 218, 322, 60, 28},      {"game/dic.dds", 218, 350, 60, 28},
                    {"game/dic.dds", 278, 322, 182, 28},     {"game/dic.dds", 283, 322, 168, 28},
                    {"game/dic.dds", 283, 322, 182, 28},     {"game/balloon.dds", 0, 0, 545, 137},
                    {"game/balloon.dds", 0, 141, 56, 17},    {"game/selector.dds", 0, 0, 111, 77},
                    {"game/selector.dds", 0, 77, 100, 88},   {"game/holder.dds", 0, 0, 63, 438},
                    {"game/holderbg.dds", 0, 0, 63, 438},    {"game/wall/wall1.dds", 0, 0, 660, 465},
                    {"game/background.dds", 0, 0, 800, 600}, {"game/clearcond.dds", 80, 225, 46, 27}}) {
        cellAt(f.picture, f.x, f.y, f.w, f.h);
    }
    EXPECT_NE(meaningAt("game/dic.dds", 218, 322, 60, 28), meaningAt("game/dic.dds", 218, 350, 60, 28));
}

TEST(Catalogue, FreeModeAndTutorialCells) {
    const std::string f = "sequence/free.dds";
    struct Fixed {
        int x, y, w, h;
    };
    for (Fixed c : {Fixed{0, 679, 382, 360},
                    {575, 120, 382, 453},
                    {575, 116, 382, 12},
                    {575, 566, 382, 15},
                    {958, 202, 90, 80},
                    {958, 125, 86, 76},
                    {958, 283, 102, 94},
                    {0, 125, 311, 552},
                    {346, 605, 41, 41},
                    {436, 619, 272, 58},
                    {0, 0, 791, 67},
                    {0, 68, 387, 56},
                    {993, 387, 32, 18},
                    {993, 405, 32, 18},
                    {398, 707, 77, 12}}) {
        cellAt(f, c.x, c.y, c.w, c.h);
    }
    std::set<std::string> series;
    // Rows are 51 apart and 47 high, which leaves 4 pixels between them. The ninth starts at 125 +
    // 408 = 533, and no two series may share a name.
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(series.insert(meaningAt(f, 312, 125 + 51 * i, 260, 47)).second);
    }
    const std::string t = "sequence/tutorial.dds";
    // The 800 x 600 cell covers the lesson rows checked below, so under NoTwoMeaningsShareACell
    // its meaning has to contain the meaning of each row.
    for (Fixed c : {Fixed{0, 0, 800, 600}, {0, 602, 272, 58}, {502, 608, 41, 41}, {292, 595, 198, 193}}) {
        cellAt(t, c.x, c.y, c.w, c.h);
    }
    // the lesson rows sit inside the glow, drawn at screen (474, 87 + 52 i) with the picture at (4, 4)
    for (int i = 0; i < 8; ++i) {
        // Eight rows, as many as LessonMenu wraps around. They touch without a gap, the last one
        // running from y 450 to 502.
        cellAt(t, 470, 86 + 52 * i, 272, 52);
    }
}

TEST(Catalogue, StageCardsAndFriendSheets) {
    for (int series = 1; series <= 9; ++series) {
        std::string sheet = "sequence/thumbs/" + std::to_string(series) + ".dds";
        for (int number : {100 * series, 100 * series + 23, 100 * series + 99}) {
            // The units choose the column and the tens the row: 123 is at 3 * 86 = 258 and 2 * 76
            // = 152. The % 10 on the tens drops the series digit, without which 123 would land in
            // row 12.
            EXPECT_EQ(meaningAt(sheet, number % 10 * 86, number / 10 % 10 * 76, 86, 76),
                      "stg" + std::to_string(number));
        }
    }
    EXPECT_EQ(meaningAt("sequence/thumbs/10.dds", 3 * 86, 2 * 76, 86, 76), "stg1023");
    for (int series = 1; series <= 8; ++series) {
        std::string sheet = "chara/free" + std::to_string(series) + ".dds";
        int count = series == 8 ? 41 : 10; // series 8 picks by chara 83..123, the others by tens of the stage
        for (int k = 0; k < count; ++k) {
            // Four friends to a row: k = 9 is at (250, 500), and k = 40, the last one of series 8,
            // starts an eleventh row at y 2500.
            cellAt(sheet, 250 * (k % 4), 250 * (k / 4), 250, 250);
        }
    }
}

// The free mode writes each clear condition as a row of word pieces; read back, the pieces of every
// sentence must make the sentence.
TEST(Catalogue, ClearConditionSentencesReadAcross) {
    const std::string cc = "game/clearcond.dds";
    auto read = [&](std::vector<std::array<int, 3>> pieces) { // x, y, h of 40-wide cells
        std::string text;
        for (auto [x, y, h] : pieces) {
            text += meaningAt(cc, x, y, 40, h);
        }
        return text;
    };
    // type 1 and type 2
    EXPECT_EQ(read({{200, 0, 32},
                    {200, 32, 31},
                    {200, 63, 30},
                    {200, 93, 30},
                    {160, 0, 30},
                    {160, 31, 30},
                    {160, 63, 32},
                    {160, 95, 30},
                    {160, 127, 30},
                    {160, 158, 30}}),
              "すべてのマスをうめる");
    // The same pieces as the sentence before, except that the one ★ cell takes the place of the
    // two cells of マス.
    EXPECT_EQ(read({{200, 0, 32},
                    {200, 32, 31},
                    {200, 63, 30},
                    {200, 93, 30},
                    {80, 188, 33},
                    {160, 63, 32},
                    {160, 95, 30},
                    {160, 127, 30},
                    {160, 158, 30}}),
              "すべての★をうめる");
    // objects are joined by a comma, then "containing"
    EXPECT_EQ(read({{160, 188, 31}}), "、");
    EXPECT_EQ(read({{120, 0, 31}, {120, 31, 28}, {120, 59, 31}}), "を含む");
    // length: special words, "n letters (or more)", then "words"
    EXPECT_EQ(read({{240, 0, 33}, {240, 33, 32}, {240, 65, 32}, {240, 97, 33}}), "★の言葉");
    // Seven pieces and no digit: the number that goes in front has cells of its own, checked in
    // DigitRowsOfEveryScreen.
    EXPECT_EQ(read({{200, 124, 32},
                    {200, 157, 32},
                    {200, 189, 30},
                    {200, 220, 30},
                    {120, 91, 31},
                    {120, 122, 32},
                    {120, 154, 32}}),
              "もじ以上の言葉");
    // count: "を" N "個作る"
    EXPECT_EQ(read({{120, 187, 32}, {80, 0, 30}, {80, 30, 32}, {80, 62, 32}}), "を個作る");
    // type 6: N "れんさを" N "回残り" (the counter counts what remains)
    EXPECT_EQ(read({{80, 94, 31},
                    {80, 126, 31},
                    {80, 158, 31},
                    {160, 62, 31},
                    {40, 0, 31},
                    {40, 31, 33},
                    {40, 64, 31}}),
              "れんさを回残り");
}

// The game screen writes the same sentences as columns, read top to bottom, right column first.
TEST(Catalogue, ClearConditionColumnsReadDown) {
    const std::string cc = "game/clearcond.dds";
    // These are cut from the same pixels as the single pieces above: すべての is 123 high because its
    // fourth piece ends at 93 + 30. Several columns share an end so that one strip serves more
    // than one sentence; をうめる starts at 62 and ends at 188, as マスをうめる does.
    struct Column {
        int x, y, h;
        const char* text;
    } columns[] = {{200, 0, 123, "すべての"},  {160, 0, 188, "マスをうめる"}, {80, 188, 33, "★"},
                   {160, 62, 126, "をうめる"}, {120, 0, 91, "を含む"},        {240, 0, 130, "★の言葉"},
                   {120, 188, 31, "を"},       {120, 122, 98, "言葉を"},      {200, 124, 65, "もじ"},
                   {200, 189, 63, "以上"},     {120, 91, 129, "の言葉を"},    {80, 0, 94, "個作る"},
                   {160, 62, 32, "を"},        {80, 93, 95, "れんさ"},        {40, 0, 96, "回残り"}};
    for (const Column& c : columns) {
        EXPECT_EQ(meaningAt(cc, c.x, c.y, 40, c.h), c.text);
    }
}

TEST(Catalogue, StoryModeCells) {
    const std::string s = "sequence/story.dds";
    struct Fixed {
        int x, y, w, h;
    };
    // panels, cards, glows, bars, marks, label, balloon, scene frame, text box, speaker markers
    for (Fixed c : {Fixed{573, 125, 382, 360},
                    {0, 519, 306, 277},
                    {586, 653, 90, 80},
                    {643, 846, 86, 76},
                    {586, 558, 102, 94},
                    {586, 497, 272, 58},
                    {0, 0, 791, 67},
                    {0, 68, 387, 56},
                    {0, 125, 311, 393},
                    {315, 745, 41, 41},
                    {644, 805, 77, 12},
                    {557, 1307, 424, 129},
                    {0, 797, 629, 481},
                    {0, 1279, 551, 171},
                    {676, 1172, 31, 40},
                    {640, 1172, 31, 40}}) {
        cellAt(s, c.x, c.y, c.w, c.h);
    }
    for (int v = 0; v <= 8; ++v) {
        // Three to a row in a block of nine: 8 is in column 2 of row 2, at 698 + 170 = 868 and 562
        // + 150 = 712.
        EXPECT_EQ(meaningAt(s, 698 + 85 * (v % 3), 562 + 75 * (v / 3), 85, 75), digitText(v));
    }
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(meaningAt(s, 644 + 13 * d, 821, 13, 16), digitText(d));
    }
    // chapter rows and the closed rows of chapters 2-6 name the same chapter
    for (int i = 0; i < 6; ++i) {
        std::string name = meaningAt(s, 312, 125 + 51 * i, 260, 47);
        // The meaning has to start with the chapter's number followed by a space, so row 0 begins
        // with "1 ". Without a space find gives npos, the whole name is compared, and the check
        // fails unless the name is just the number.
        EXPECT_EQ(name.substr(0, name.find(' ')), std::to_string(i + 1));
        // Chapter 1 has no closed row. The closed rows keep the same step of 51, so chapter 2 is
        // at 431 + 51 = 482 and chapter 6 at 686.
        if (i >= 1) {
            EXPECT_EQ(meaningAt(s, 312, 431 + 51 * i, 260, 47), name);
        }
    }
}

TEST(Catalogue, PartnerFaceSheets) {
    const char* sheets[] = {"01sobe",   "02karuno", "03yuchika", "04tamikaze",
                            "05horone", "06penji",  "07rokube"};
    for (const char* sheet : sheets) {
        std::string path = std::string("chara/") + sheet + ".dds";
        // Each sheet is a single row of eight faces, so it has to be at least 8 * 360 = 2880 wide.
        for (int face = 0; face < 8; ++face) {
            cellAt(path, 360 * face, 0, 360, 360);
        }
    }
    // cells 1..7 of the 4-column partner sheet; cell 0 is never picked
    for (int k = 1; k <= 7; ++k) {
        // Cell 4 wraps to the second row, at (0, 250). NumberedCellsByTheirNumber relies on the
        // same gap when it expects CHARA[0] to be empty.
        cellAt("chara/storychara.dds", 250 * (k % 4), 250 * (k / 4), 250, 250);
    }
}

TEST(Catalogue, SceneTitlesBackgroundsAndIllustrations) {
    std::set<std::string> titles;
    // Nine title strips lie directly under one another, the last at y 280. A repeated meaning
    // would make two scenes show the same title, so the set refuses it.
    for (int scene = 0; scene <= 8; ++scene) {
        EXPECT_TRUE(
            titles.insert(meaningAt("sequence/storyback/storytitle.dds", 0, 35 * scene, 454, 35)).second);
    }
    for (int place = 0; place <= 7; ++place) {
        cellAt("sequence/storyback/storyback" + std::to_string(place) + ".dds", 0, 0, 600, 450);
    }
    for (int n = 1; n <= 2; ++n) {
        std::string path = "sequence/clearillust" + std::to_string(n) + ".dds";
        cellAt(path, 0, 0, 800, 443);
        // Under the 443 rows of the illustration come two strips of 157 rows, at 443 and at 443 +
        // 157 = 600. They must differ in meaning, so that one is not a copy of the other.
        EXPECT_NE(meaningAt(path, 0, 443, 800, 157), meaningAt(path, 0, 600, 800, 157));
    }
}
