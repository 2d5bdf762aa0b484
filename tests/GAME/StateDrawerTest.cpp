// The game screens' layout on the null graphics device: every sprite is read back from the recorded draw
// calls as a destination rectangle, a source cell and a colour.
#include "GameTestSupport.h"
#include "tests/Modules/Graphics/NullDevice.h"

#include "GAME/GameText.h"
#include "GAME/StateDrawer.h"

#include <VuroZiv/Graphics/Texture.h>

#include <algorithm>
#include <cmath>

using namespace GameTest;
using VuroZiv::Graphics::Texture;

namespace {

// Sizes of the pictures, in the order of the fixture's Picture: powers of two keep texture coordinates exact.
constexpr int SIZES[14][2] = {{1024, 512},  {1024, 1024}, {128, 512},   {16, 16},   {512, 512},
                              {2048, 1024}, {4096, 2048}, {128, 512},   {512, 512}, {2048, 2048},
                              {1024, 512},  {1024, 256},  {1024, 1024}, {128, 256}};

// A sprite as the tests compare it: the destination in screen pixels, the source in pixels of its
// picture, and the device's texture id, which is not the fixture's Picture number.
struct Quad {
    int texture;
    int x, y, width, height;
    int srcX, srcY, srcWidth, srcHeight;
    std::uint32_t color;
};

struct TextLine {
    int layer, font, x, y;
    std::string text;
    std::uint32_t color;
};

// Stands in for the real text output: it appends each line to a vector owned by the fixture and
// draws nothing. The vector must outlive this object, which keeps a reference to it.
class RecordingText : public GameText {
public:
    RecordingText(std::vector<TextLine>& lines, int layer) : mLines(lines), mLayer(layer) {}
    void add(int font, int x, int y, std::string_view text, std::uint32_t color) override {
        // The view is copied into a string, since the caller's characters need not last beyond the
        // call.
        mLines.push_back({mLayer, font, x, y, std::string(text), color});
    }
    void draw() override {}

private:
    std::vector<TextLine>& mLines;
    int mLayer;
};

class StateDrawerTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the null device already exists when the
    // textures are created.
    StateDrawerTest() {
        for (int i = 0; i < 14; ++i) {
            textures[i] = Texture::create(SIZES[i][0], SIZES[i][1], false);
        }
        GamePictures p{};
        // The index ties everything together: slot i, texture i, SIZES[i] and Picture value i are
        // the same picture. Adding or moving a picture means changing all of them alike, along
        // with the loops that run to 14.
        VuroZiv::Graphics::Texture** slots[] = {
            &p.wall,   &p.background, &p.holderBg, &p.dummy, &p.found,   &p.panel, &p.moji,
            &p.holder, &p.clearCond,  &p.portrait, &p.dic,   &p.balloon, &p.pause, &p.selector};
        for (int i = 0; i < 14; ++i) {
            *slots[i] = &textures[i];
        }
        // Both text layers write to one vector, so lines stay in the order they were added,
        // whichever layer they came from.
        drawer = std::make_unique<StateDrawer>(p, std::make_unique<RecordingText>(text, 0),
                                               std::make_unique<RecordingText>(text, 1));
    }

    enum Picture {
        WALL,
        BACKGROUND,
        HOLDER_BG,
        DUMMY,
        FOUND,
        PANEL,
        MOJI,
        HOLDER,
        CLEAR_COND,
        PORTRAIT,
        DIC,
        BALLOON,
        PAUSE,
        SELECTOR
    };
    int id(Picture p) const { return textures[p].deviceId(); }

    // The unturned quads of every call so far, in drawing order.
    std::vector<Quad> quads() const {
        // Takes six vertices, two triangles, as one sprite and reduces them to their bounding box
        // in position and in texture coordinates. The corner order is lost that way, so a mirrored
        // or turned sprite could not be told from a plain one.
        std::vector<Quad> out;
        for (const auto& call : device.calls()) {
            // A texture that is none of the fixture's pictures, such as the white one under the
            // shadows, keeps a size of 1, so its source stays in plain texture coordinates.
            float width = 1.f;
            float height = 1.f;
            for (int p = 0; p < 14; ++p) {
                if (call.texture == id(static_cast<Picture>(p))) {
                    width = static_cast<float>(SIZES[p][0]);
                    height = static_cast<float>(SIZES[p][1]);
                }
            }
            for (std::size_t i = 0; i + 6 <= call.vertices.size(); i += 6) {
                // The bounds start far outside the screen on the wrong side, so the first vertex
                // replaces them all.
                float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f, ul = 1e9f, vt = 1e9f, ur = -1e9f, vb = -1e9f;
                for (std::size_t k = i; k < i + 6; ++k) {
                    const auto& v = call.vertices[k];
                    l = std::min(l, v.position[0]);
                    t = std::min(t, v.position[1]);
                    r = std::max(r, v.position[0]);
                    b = std::max(b, v.position[1]);
                    ul = std::min(ul, v.uv[0]);
                    vt = std::min(vt, v.uv[1]);
                    ur = std::max(ur, v.uv[0]);
                    vb = std::max(vb, v.uv[1]);
                }
                // Rounds to the nearest pixel instead of cutting off, so a float just under 60
                // still reads as 60.
                auto px = [](float f) { return static_cast<int>(std::lround(f)); };
                out.push_back({call.texture, px(l), px(t), px(r - l), px(b - t), px(ul * width),
                               px(vt * height), px((ur - ul) * width), px((vb - vt) * height),
                               call.vertices[i].color});
            }
        }
        return out;
    }
    // Keeps the drawing order within one picture, so front() is its first sprite and back() its
    // last.
    std::vector<Quad> quadsOn(Picture p) const {
        std::vector<Quad> out;
        for (const Quad& q : quads()) {
            if (q.texture == id(p)) {
                out.push_back(q);
            }
        }
        return out;
    }
    // The quads of one drawer's queue after flushing it alone.
    void flush() { drawer->flushCommon(true); }

    // Members are destroyed in reverse order: the drawer goes first, then the text lines its
    // recorders refer to, then the textures, and the device last. Moving the device or the lines
    // below the drawer would break that.
    GraphicsTest::NullDevice device;
    Texture textures[14];
    std::vector<TextLine> text;
    std::unique_ptr<StateDrawer> drawer;
    RecordingSound sound;
};

std::string rect(const Quad& q) {
    return std::to_string(q.x) + "," + std::to_string(q.y) + " " + std::to_string(q.width) + "x" +
           std::to_string(q.height);
}
std::string source(const Quad& q) {
    return std::to_string(q.srcX) + "," + std::to_string(q.srcY) + " " + std::to_string(q.srcWidth) + "x" +
           std::to_string(q.srcHeight);
}

TEST_F(StateDrawerTest, SmallBoardIsCentredFrom255By130) {
    State state(1, nullptr, nullptr, State::NoStage{});
    fillBoard(state, {"____", "__あ_", "____"});
    // The numbers below rest on this size class, whose cells are 60 pixels wide and high. Four
    // columns take 240 pixels, so the margin is (530 - 240) / 2 = 145, and 110 + 145 = 255; three
    // rows take 180, so (400 - 180) / 2 = 110, and 20 + 110 = 130.
    ASSERT_EQ(state.mSizeClass, 1);
    drawer->queueBoard(state, true);
    flush();
    const std::vector<Quad> marks = quadsOn(FOUND);
    // Four columns by three rows: each square has its mark, the one under the character included.
    // The last is at column 3, row 2, so at 255 + 180 = 435 and 130 + 120 = 250.
    ASSERT_EQ(marks.size(), 12u);
    EXPECT_EQ(rect(marks.front()), "255,130 60x64");
    EXPECT_EQ(source(marks.front()), "240,240 80x80"); // a plain square's mark
    EXPECT_EQ(rect(marks.back()), "435,250 60x64");
    // The character's square: tile one cell high plus two, 3 pixels up, from the class's plain tile.
    const std::vector<Quad> tiles = quadsOn(PANEL);
    // The character is at column 2, row 1: 255 + 2 * 60 = 375 across, and 130 + 60 - 3 = 187 down.
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(rect(tiles[0]), "375,187 60x62");
    EXPECT_EQ(source(tiles[0]), "1200,540 60x62");
    const std::vector<Quad> glyphs = quadsOn(MOJI);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(rect(glyphs[0]), "375,187 60x60");
    EXPECT_EQ(source(glyphs[0]), "388,0 194x194"); // あ: column 2 of row 0
}

TEST_F(StateDrawerTest, BigSquareIsDrawnOnceFromItsOrigin) {
    State state(1, nullptr, nullptr, State::NoStage{});
    fillBoard(state, {"________", "________", "________", "________", "________", "________"});
    // An 8 by 6 board falls into the next class, with cells of 40 pixels: 320 by 240 in all, the
    // sizes used in the margins below.
    ASSERT_EQ(state.mSizeClass, 2);
    makeBig(state, 1, 1, 2);
    // The character goes on the top left cell of the 2 by 2 square, the cell that the tile is
    // drawn from.
    state.cell(1, 1).moji = mojiOf("か");
    drawer->queueBoard(state, true);
    flush();
    // One tile for four cells, twice the cell width. Across it starts at 110 + 105 + 40 = 255,
    // down at 20 + 80 + 40 - 3 = 137.
    const std::vector<Quad> tiles = quadsOn(PANEL);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(source(tiles[0]), "1320,218 80x82");
    // offX = (530 - 320) / 2 = 105, offY = (400 - 240) / 2 = 80; the origin (1, 1) is one cell in.
    EXPECT_EQ(rect(tiles[0]), "255,137 80x82");
    EXPECT_EQ(quadsOn(FOUND).size(), 48u - 4 + 1); // the big square's mark once, 80 wide
}

TEST_F(StateDrawerTest, PopupOpensAwayFromTheWordAndStaysOnTheBoard) {
    struct Case {
        const char* name;
        int minX, minY, maxX, maxY;
        int x, y;
    };
    // The popup is 241 by 109, keeps 20 pixels from the word and stays within (110, 20) to (640,
    // 420). Below the first row is 160 + 20 = 180. Below the second would end at 360 + 20 + 109 =
    // 489, past 420, so it goes above: 300 - 20 - 109 = 171. To the left of the fourth is 520 - 20
    // - 241 = 259. The last is held at 640 - 241 = 399 and 420 - 109 = 311.
    const Case cases[] = {
        {"a row near the top opens below", 200, 100, 320, 160, 200, 180},
        {"a row in the bottom rows opens above", 200, 300, 320, 360, 200, 171},
        {"a tall word opens to its right", 200, 100, 260, 280, 280, 100},
        {"a tall word near the right edge opens to its left", 520, 100, 580, 280, 259, 100},
        {"clamped left and up", 20, 0, 200, 5, 110, 25},
        {"clamped right and down", 500, 100, 900, 300, 399, 311},
    };
    for (const Case& c : cases) {
        int x = 0;
        int y = 0;
        StateDrawer::popupPosition(c.minX, c.minY, c.maxX, c.maxY, x, y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

TEST_F(StateDrawerTest, PopupShowsTheHeadWordWithItsMeaning) {
    auto dictionary = dictionaryOf("あい,愛,あいうえおかきくけこさしすせそたちつてと,TRUE\n");
    State state(1, dictionary.get(), &sound, State::NoStage{});
    fillBoard(state, {"____", "_い__", "____"});
    // Looks for the words that あ would make at (0, 1), next to the い at (1, 1). The popup queued
    // next shows the あい found here, though no piece has been placed.
    ASSERT_TRUE(state.findWords(0, 1, mojiOf("あ")));
    drawer->queuePopup(state);
    flush();
    // The word's boxes span (255, 190) to (375, 250): a row opens below, at y = 270.
    const std::vector<Quad> popup = quadsOn(DIC);
    ASSERT_EQ(popup.size(), 2u);
    EXPECT_EQ(rect(popup[0]), "255,270 241x109");
    EXPECT_EQ(rect(popup[1]), "461,274 20x19"); // the star of a special word
    ASSERT_EQ(text.size(), 1u);
    // The text starts 14 pixels right of the popup's corner and 8 below it: 255 + 14 and 270 + 8.
    EXPECT_EQ(text[0].x, 269);
    EXPECT_EQ(text[0].y, 278);
    // The 40-byte explanation breaks after 24 bytes.
    EXPECT_EQ(utf8(text[0].text), "あい\n【愛】\nあいうえおかきくけこさし\nすせそたちつてと\n");
}

// The characters used here take two bytes in Shift_JIS, apart from the letter a. Cutting strictly
// at byte 24 could split one in half and garble both lines, so the break has to fall on a
// character boundary.
TEST_F(StateDrawerTest, ExplanationBreaksBetweenCharacters) {
    const std::string whole = sj("あいうえおかきくけこさし"); // 24 bytes: shorter than 25
    // Exactly 24 bytes fit on one line, so no break is added at the end.
    EXPECT_EQ(StateDrawer::splitExplanation(whole, 24), whole);
    const std::string odd = sj("aあいうえおかきくけこさしす"); // one single-byte character
    // The letter and eleven kana make 23 bytes. The next kana would cover bytes 24 and 25, so the
    // line breaks one byte early.
    EXPECT_EQ(utf8(StateDrawer::splitExplanation(odd, 24)), "aあいうえおかきくけこさ\nしす");
    const std::string late = sj("あいうえおかきくけこさしaす"); // the single byte after the break
    EXPECT_EQ(utf8(StateDrawer::splitExplanation(late, 24)), "あいうえおかきくけこさし\naす");
}

TEST_F(StateDrawerTest, TimeShowsBigSmallOrNoDigits) {
    struct Case {
        int time;
        std::vector<std::string> rects;
    };
    // One to three digits are centred on x = 729: a single digit is 40 wide from 709, two are 20
    // wide from 709, three are 20 wide from 699. A limit of -1 has a sprite of its own, 999 is the
    // last value with digits and 1000 the first that shows nothing.
    const Case cases[] = {
        {-1, {"704,29 46x27"}},
        {7, {"709,29 40x30"}},
        {42, {"709,29 20x30", "729,29 20x30"}},
        {999, {"699,29 20x30", "719,29 20x30", "739,29 20x30"}},
        {1000, {}},
        {5000, {}},
    };
    for (const Case& c : cases) {
        // The device keeps adding to its list of calls and quads() reads all of them, so sprites
        // of the previous case would be counted again without this.
        device.backend().clearDrawCalls();
        State state(1, nullptr, nullptr, State::NoStage{});
        state.mTimeLimit = c.time;
        drawer->queueTime(state);
        flush();
        std::vector<std::string> rects;
        for (const Quad& q : quadsOn(CLEAR_COND)) {
            rects.push_back(rect(q));
        }
        EXPECT_EQ(rects, c.rects) << c.time;
    }
}

// White means an empty square, not a legal drop: at (1, 0) あ has no い beside or below it and makes
// no word, yet the pointer is white. It is grey at (0, 0), where there is no square, and at (2,
// 1), which is taken.
TEST_F(StateDrawerTest, HeldPieceIsGreyWhereItCannotDrop) {
    auto dictionary = wordsOf({"あい"});
    State state(1, dictionary.get(), &sound, State::NoStage{});
    fillBoard(state, {".__", "__い"});
    state.mHands[0].moji = mojiOf("あ");
    state.mHolder.held = mojiOf("あ");
    struct Case {
        int x, y;
        std::uint32_t color;
    };
    for (const Case& c : {Case{0, 0, 0xFF999999u}, Case{1, 0, 0xFFFFFFFFu}, Case{2, 1, 0xFF999999u}}) {
        device.backend().clearDrawCalls();
        state.mHolder.cursorX = c.x;
        state.mHolder.cursorY = c.y;
        drawer->drawPlay(state);
        const std::vector<Quad> pointer = quadsOn(SELECTOR);
        ASSERT_EQ(pointer.size(), 1u);
        EXPECT_EQ(pointer[0].color, c.color) << c.x << "," << c.y;
        EXPECT_EQ(source(pointer[0]), "0,77 100x88");
        // Class 1: HX = offX + 102 + 60 x, pointer at (-57, -49), 70 x 62.
        const int hx = (530 - 180) / 2 + 102 + 60 * c.x;
        // For the cursor at (0, 0) this gives 140 + 13 = 153 down, and the line above 175 + 102 =
        // 277 across, so the pointer's corner is at (220, 104).
        const int hy = (400 - 120) / 2 + 13 + 60 * c.y;
        EXPECT_EQ(rect(pointer[0]), std::to_string(hx - 57) + "," + std::to_string(hy - 49) + " 70x62");
    }
}

TEST_F(StateDrawerTest, ChainDigitsZoomWhileTheWordIsNew) {
    State state(1, nullptr, nullptr, State::NoStage{});
    struct Case {
        int chain, timer;
        std::vector<std::string> digits; // rect and source, last digit first
    };
    // The digits scale with timer / 30: 60 doubles the 19 by 23 digit to 38 by 46, 45 gives one
    // and a half times cut to 28 by 34, and 30 the plain size. The two digits stay centred on x =
    // 50 and x = 31 while they shrink. Digit d is taken from x = 80 + 19 * (d - 1), so the 3 of 13
    // comes from 118.
    const Case cases[] = {
        {1, 60, {}},
        // 12 chained and a new word starting: 13, both digits at double size.
        {12, 60, {"31,497 38x46 118,138 19x23", "12,497 38x46 80,138 19x23"}},
        {12, 45, {"36,503 28x34 99,138 19x23", "17,503 28x34 80,138 19x23"}},
        {9, 30, {"30,508 19x23 232,138 19x23"}},
    };
    for (const Case& c : cases) {
        device.backend().clearDrawCalls();
        state.mChain = c.chain;
        state.mWordTimer = c.timer;
        drawer->queueChain(state);
        flush();
        std::vector<std::string> digits;
        const std::vector<Quad> balloon = quadsOn(BALLOON);
        // Starts at 1 because the first balloon sprite is the label, checked separately below. If
        // nothing was drawn the loop does not run and the list stays empty.
        for (std::size_t i = 1; i < balloon.size(); ++i) {
            digits.push_back(rect(balloon[i]) + " " + source(balloon[i]));
        }
        EXPECT_EQ(digits, c.digits) << c.chain << "/" << c.timer;
        if (!c.digits.empty()) {
            EXPECT_EQ(rect(balloon[0]), "73,512 56x17"); // the label
        }
    }
}

TEST_F(StateDrawerTest, LongScoresSqueezeTheirDigits) {
    struct Case {
        int score;
        int digits, width, firstX;
    };
    // The digits share 120 pixels: up to six are 20 wide, seven get 120 / 7 = 17 and nine get 120
    // / 9 = 13. The last digit stays at x = 114 and the others step left from it, so the first of
    // seven is at 114 - 6 * 17 = 12.
    const Case cases[] = {{0, 1, 20, 114}, {123456, 6, 20, 14}, {1234567, 7, 17, 12}, {123456789, 9, 13, 10}};
    for (const Case& c : cases) {
        device.backend().clearDrawCalls();
        State state(1, nullptr, nullptr, State::NoStage{});
        state.mDisplayedScore = c.score;
        drawer->queueScore(state);
        flush();
        const std::vector<Quad> digits = quadsOn(CLEAR_COND);
        // Ends the test on a wrong count, so that front() and back() are not called on an empty
        // list.
        ASSERT_EQ(static_cast<int>(digits.size()), c.digits) << c.score;
        EXPECT_EQ(rect(digits.front()), "114,550 " + std::to_string(c.width) + "x30") << c.score;
        EXPECT_EQ(digits.back().x, c.firstX) << c.score;
        // Digits 0 to 4 are in the column at x = 47 and 5 to 9 in the one at x = 7, in rows of 30
        // from y = 96. The score 123456 ends in 6, so its source is 7, 6 % 5 * 30 + 96 = 126.
        EXPECT_EQ(source(digits.front()), c.score == 0
                                              ? "47,96 24x30"
                                              : std::to_string(c.score % 10 < 5 ? 47 : 7) + "," +
                                                    std::to_string(c.score % 10 % 5 * 30 + 96) + " 24x30");
    }
}

TEST_F(StateDrawerTest, ClearConditionPanelForEachKind) {
    struct Case {
        const char* name;
        ClearType clear;
        std::vector<std::string> pieces; // rect and source on the clear-condition picture
        int tiles;                       // object tiles on the panel picture
    };
    // Fills in the fields that the panel depends on. The object is converted from the source's
    // UTF-8 to Shift_JIS, and is empty for the conditions that name no characters.
    auto kind = [](int type, int length, bool orMore, int number, const char* object = "") {
        ClearType c;
        c.type = type;
        c.length = length;
        c.orMore = orMore;
        c.number = number;
        c.object[0] = sj(object);
        return c;
    };
    // Digit d has its source at y = 96 + 30 * (d % 5): the length 3 comes from 186, and the 5 of
    // the chain from 96 in the other column. A number of one digit is 40 wide; the 12 is two
    // digits of 20 side by side at 685 and 705. With eight characters the first column moves left
    // from 740 to 710 and the second from 685 to 665.
    const Case cases[] = {
        {"fill the board",
         kind(1, 0, false, 0),
         {"730,75 40x123 200,0 40x123", "690,105 40x188 160,0 40x188"},
         0},
        {"fill the stars",
         kind(2, 0, false, 0),
         {"730,75 40x123 200,0 40x123", "690,105 40x33 80,188 40x33", "690,138 40x126 160,62 40x126"},
         0},
        {"words of length 3 or more, 12 to go",
         kind(4, 3, true, 12),
         {"730,78 40x30 40,186 40x30 tinted", "730,110 40x65 200,124 40x65", "730,175 40x63 200,189 40x63",
          "730,240 40x129 120,91 40x129", "685,108 20x30 47,126 24x30 tinted",
          "705,108 20x30 47,156 24x30 tinted", "685,140 40x94 80,0 40x94"},
         0},
        {"special words, 1000 to go: no number",
         kind(4, -1, false, 1000),
         {"730,78 40x130 240,0 40x130", "730,208 40x31 120,188 40x31", "685,140 40x94 80,0 40x94"},
         0},
        {"one word of three characters",
         kind(5, 0, false, 1, "あいう"),
         {"740,200 40x32 160,62 40x32", "685,108 40x30 40,126 40x30 tinted", "685,140 40x94 80,0 40x94"},
         3},
        {"one word of eight characters: two columns, shifted",
         kind(5, 0, false, 1, "あいうえおかきく"),
         {"710,120 40x32 160,62 40x32", "665,108 40x30 40,126 40x30 tinted", "665,140 40x94 80,0 40x94"},
         8},
        {"a chain of 5",
         kind(6, 5, false, 1),
         {"730,78 40x30 0,96 40x30 tinted", "730,110 40x95 80,93 40x95", "730,205 40x32 160,62 40x32",
          "690,108 40x30 40,126 40x30 tinted", "690,140 40x96 40,0 40x96"},
         0},
        {"words with given characters",
         [&] {
             // The helper sets the first object alone, so a lambda called on the spot adds the
             // second. Its one and two characters make the 3 tiles expected below.
             ClearType c = kind(3, 2, false, 2, "あ");
             c.object[1] = sj("いう");
             return c;
         }(),
         {"750,115 40x31 160,188 40x31", "750,272 40x91 120,0 40x91", "705,108 40x30 40,156 40x30 tinted",
          "705,140 40x65 200,124 40x65", "705,205 40x129 120,91 40x129", "665,138 40x30 40,156 40x30 tinted",
          "665,170 40x94 80,0 40x94"},
         3},
        {"no condition", kind(0, 0, false, 0), {}, 0},
    };
    for (const Case& c : cases) {
        device.backend().clearDrawCalls();
        State state(1, nullptr, nullptr, State::NoStage{});
        state.mClearType = c.clear;
        drawer->queueClearCondition(state);
        flush();
        std::vector<std::string> pieces;
        // The tint is noted because it sets the numbers apart from the fixed words; another colour
        // would go unmarked.
        for (const Quad& q : quadsOn(CLEAR_COND)) {
            pieces.push_back(rect(q) + " " + source(q) + (q.color == 0xFFFFEE5Eu ? " tinted" : ""));
        }
        EXPECT_EQ(pieces, c.pieces) << c.name;
        EXPECT_EQ(static_cast<int>(quadsOn(MOJI).size()), c.tiles) << c.name;
    }
}

// Sets up one state in which all the layers have something to show: a held piece for the pointer,
// a spoken line for the balloon and a found word for the popup.
TEST_F(StateDrawerTest, PlayingScreenLayers) {
    auto dictionary = wordsOf({"あい"});
    State state(1, dictionary.get(), &sound, State::NoStage{});
    fillBoard(state, {"_い"});
    state.mHands[0].moji = mojiOf("あ");
    state.mHolder.held = mojiOf("あ");
    state.mSerifs[0] = sj("こんにちは");
    // Placing あ beside い makes あい; the display step after it is run before drawing so that the
    // word's popup is part of the screen.
    ASSERT_TRUE(state.placeAt(0, mojiOf("あ"), 0, 0));
    state.stepWordDisplay();
    drawer->drawPlay(state);
    // The order in which pictures first appear is the layer order.
    std::vector<int> order;
    // Folds consecutive calls with the same texture into one entry. A picture may still occur
    // again later, which the next loop takes care of.
    for (const auto& call : device.calls()) {
        if (order.empty() || order.back() != call.texture) {
            order.push_back(call.texture);
        }
    }
    // (Shadows are untextured and show as the device's own white texture; the holder's pointer comes after
    // the portrait.)
    std::vector<int> expected = {id(WALL),     id(BACKGROUND), id(HOLDER_BG), id(FOUND),
                                 id(PANEL),    id(MOJI),       id(HOLDER),    id(CLEAR_COND),
                                 id(PORTRAIT), id(SELECTOR),   id(DIC),       id(BALLOON)};
    std::vector<int> seen;
    for (int t : order) {
        // Skips textures outside the expected list, such as the white one of the shadows, and
        // keeps the first appearance of the rest. A picture that is never drawn makes the
        // comparison below fail as well.
        const bool picture = std::find(expected.begin(), expected.end(), t) != expected.end();
        if (picture && std::find(seen.begin(), seen.end(), t) == seen.end()) {
            seen.push_back(t);
        }
    }
    EXPECT_EQ(seen, expected);
    // The balloon's line, then the popup's text.
    ASSERT_EQ(text.size(), 2u);
    // The line added first is the balloon's, and it ends in a newline like the popup's text.
    EXPECT_EQ(utf8(text[0].text), "こんにちは\n");
    EXPECT_EQ(text[0].x, 160);
    EXPECT_EQ(text[0].y, 485);
}

} // namespace
