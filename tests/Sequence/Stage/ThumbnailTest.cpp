/*
 * Checks the stage preview in two steps: that a stage text becomes the right board or stops with
 * the right report, and that a thumbnail of a board puts its quads on the right pixels. The
 * drawing tests use a device that records its draw calls, and tell marks, tiles and letters apart
 * by the texture of each call. Their boards are built as stage texts too, so they pass through the
 * same reader as the boards checked directly. Positions and texel spans are compared as exact
 * numbers, so a change of layout has to be followed here.
 */
#include "tests/Modules/Graphics/NullDevice.h"
#include "tests/src/core/CaptureDebug.h"

#include "Sequence/Stage/LoadThumb.h"
#include "Sequence/Stage/StageThumbnail.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/Pxml/Document.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Sequence::StageThumbnail;
using VuroZiv::Graphics::Texture;

namespace {

StageBoard read(const std::string& text) {
    const auto document = VuroZiv::Pxml::Document::create(text.data(), static_cast<int>(text.size()));
    return Sequence::readThumbBoard(document);
}

// A stage file with the given size attributes and body; rows of empty cells are made by rows().
std::string stageOf(const std::string& info, const std::string& body) {
    // StageInfo is placed ahead of the body because the reader needs the size before it meets the
    // State element.
    return "<Stage><StageInfo " + info + " nhands=\"1\"/>" + body + "</Stage>";
}

// Each cell is a BLOCK with its own x. A width of 0 gives rows without cells, as the zero width
// case needs.
std::string rows(int width, int height) {
    std::string s = "<State>";
    for (int y = 0; y < height; ++y) {
        s += "<Row y=\"" + std::to_string(y) + "\">";
        for (int x = 0; x < width; ++x) {
            s += "<Cell x=\"" + std::to_string(x) + "\" type=\"BLOCK\"/>";
        }
        s += "</Row>";
    }
    return s + "</State>";
}

// Cells go where their x says and not where they stand in the row: the last row starts with x 2.
// The two bare cells after it bring the row up to the three cells that a width of 3 demands.
TEST(ThumbBoard, ReadsTheSquaresOfTheBoard) {
    // あ is 82 A0 in Shift-JIS; the arrow right is 81 A8.
    const std::string text =
        stageOf("width=\"3\" height=\"3\" name=\"x\"",
                "<ClearType type=\"1\"/>"
                "<State>"
                "<Row y=\"0\"><Cell x=\"0\" type=\"STAR\" color=\"ff8000\"/>"
                "<Cell x=\"1\" type=\"\x81\xA8\" moji=\"\x82\xA0\"/><Cell x=\"2\"/></Row>"
                "<Row y=\"1\"><Cell x=\"0\" type=\"BLOCK\" jumbo=\"2\" moji=\"\x82\xA0\"/>"
                "<Cell x=\"1\"/><Cell x=\"2\" type=\"R1\" center=\"2.5,1.5\"/></Row>"
                "<Row y=\"2\"><Cell x=\"2\" type=\"BLOCK\" jumbo=\"0\"/><Cell/><Cell/></Row>"
                "</State><Hands><Hand n=\"0\" moji=\"\x82\xA0\"/></Hands>");
    const StageBoard board = read(text);
    // Stops the test if the size is wrong, as the checks below use coordinates up to 2.
    ASSERT_EQ(board.width, 3);
    ASSERT_EQ(board.height, 3);
    EXPECT_EQ(board.sizeClass(), 1);
    EXPECT_EQ(board.at(0, 0).type, CELL_STAR);
    EXPECT_EQ(board.at(0, 0).color, 0xff8000);
    EXPECT_EQ(board.at(1, 0).type, CELL_RIGHT);
    // The two bytes of the letter are joined with the first one on top: 82 and A0 give 0x82A0.
    EXPECT_EQ(board.at(1, 0).moji, 0x82A0);
    EXPECT_EQ(board.at(2, 0).type, CELL_NOTHING);
    // The big square covers its four cells, and the attributes of its other cells keep it.
    for (auto [x, y] : {std::pair{0, 1}, {1, 1}, {0, 2}, {1, 2}}) {
        EXPECT_EQ(board.at(x, y).jumbo, 2) << x << "," << y;
        // Each covered cell holds the position of the square's top-left cell, here column 0 and
        // row 1.
        EXPECT_EQ(board.at(x, y).jumboX, 0);
        EXPECT_EQ(board.at(x, y).jumboY, 1);
    }
    EXPECT_EQ(board.at(1, 1).type, CELL_NOTHING);
    EXPECT_EQ(board.at(2, 1).type, CELL_R1);
    EXPECT_FLOAT_EQ(board.at(2, 1).centerX, 2.5f);
    EXPECT_FLOAT_EQ(board.at(2, 1).centerY, 1.5f);
    // A size of 0 makes no big square.
    EXPECT_EQ(board.at(2, 2).jumbo, 0);
    EXPECT_EQ(board.at(2, 2).type, CELL_BLOCK);
}

TEST(ThumbBoard, SizeClassByWidthAndHeight) {
    struct Case {
        int width, height, sizeClass;
    };
    // Class 1 ends at 6 x 5 and class 2 at 13 x 10. Going over in one direction is enough: 7 x 5
    // is too wide for class 1 and 6 x 6 too high.
    for (const Case& c : {Case{6, 5, 1}, Case{7, 5, 2}, Case{6, 6, 2}, Case{13, 10, 2}, Case{14, 10, 3},
                          Case{13, 11, 3}, Case{19, 14, 3}}) {
        StageBoard board;
        board.width = c.width;
        board.height = c.height;
        EXPECT_EQ(board.sizeClass(), c.sizeClass) << c.width << "x" << c.height;
    }
}

TEST(ThumbBoard, BoardsThatDoNotMatchTheirSizeAreFatal) {
    struct Case {
        const char* name;
        std::string text;
        const char* report;
    };
    // Each report is looked for inside the first captured line, so a path and number given here
    // have to match as printed. The board of 20 columns has no State element at all: its size
    // alone stops it. The big square at column 1 would need column 2, and the last column of that
    // board is 1.
    const Case cases[] = {
        {"no size", "<Stage><ClearType type=\"1\"/></Stage>",
         "Sequence/Stage/LoadThumb.cpp:84 : \"State() : stage size is unknown.\""},
        {"zero width", stageOf("width=\"0\" height=\"2\"", rows(0, 2)),
         "Sequence/Stage/LoadThumb.cpp:84 : \"State() : stage size is unknown.\""},
        {"the board before its size",
         "<Stage><State><Row y=\"0\"/></State><StageInfo width=\"1\" height=\"1\"/></Stage>",
         "Sequence/Stage/LoadThumb.cpp:84 : \"State() : stage size is unknown.\""},
        {"a row missing", stageOf("width=\"2\" height=\"3\"", rows(2, 2)),
         "Sequence/Stage/LoadThumb.cpp:91 : \"stage height dosen't match.\""},
        {"a cell missing", stageOf("width=\"4\" height=\"1\"", rows(3, 1)),
         "Sequence/Stage/LoadThumb.cpp:104 : \"stage width dosen't match.\""},
        {"too large", stageOf("width=\"20\" height=\"1\"", ""), "\"stage is larger than 19 x 14 cells.\""},
        // What the game would stop on stops the preview too, before a player can choose the stage.
        {"a cell off the board",
         stageOf("width=\"2\" height=\"1\"",
                 "<State><Row y=\"0\"><Cell x=\"0\"/><Cell x=\"5\" type=\"STAR\"/></Row></State>"),
         "\"stage cell is outside the board.\""},
        {"a big square past the edge",
         stageOf("width=\"2\" height=\"2\"",
                 "<State><Row y=\"0\"><Cell x=\"0\"/><Cell x=\"1\" jumbo=\"2\"/></Row><Row/></State>"),
         "\"stage jumbo square reaches past the board.\""},
        {"two stages", "<Stage/><Stage/>",
         "Sequence/Stage/LoadThumb.cpp:84 : \"State() : stage size is unknown.\""},
    };
    // Makes a failed assertion throw, so that EXPECT_THROW can catch it and the loop can go on to
    // the next case.
    VuroZiv::setThrowOnAssertion(true);
    for (const Case& c : cases) {
        // A new capture for each case, so lines[0] is the report of this case and not one left by
        // the case before.
        VuroZivTest::CaptureDebug capture;
        EXPECT_THROW(read(c.text), VuroZiv::Exception) << c.name;
        const auto lines = capture.taken();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_NE(lines[0].find(c.report), std::string::npos) << c.name << ": " << lines[0];
    }
    VuroZiv::setThrowOnAssertion(false);
}

struct Bounds {
    // The start values lie far outside the picture, so the first vertex replaces all four. If
    // nothing was drawn they stay inverted and vertices stays 0.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    int vertices = 0;
};

// The extent of everything drawn with one texture.
Bounds boundsOf(const GraphicsTest::NullDevice& device, const Texture& texture) {
    Bounds b;
    for (const auto& call : device.calls()) {
        if (call.texture != texture.deviceId()) {
            continue;
        }
        for (const auto& v : call.vertices) {
            b.left = std::min(b.left, v.position[0]);
            b.top = std::min(b.top, v.position[1]);
            b.right = std::max(b.right, v.position[0]);
            b.bottom = std::max(b.bottom, v.position[1]);
            ++b.vertices;
        }
    }
    return b;
}

class ThumbnailDrawing : public testing::Test {
protected:
    // Declared first, so the device exists before the textures are created and is destroyed after
    // them.
    GraphicsTest::NullDevice device;
    Texture found = Texture::create(320, 320, false);
    Texture dummy = Texture::create(4, 4, false);
    // tileSourceSpan() multiplies by this width of 2048 to get back to texels, so the two have to
    // agree.
    Texture panel = Texture::create(2048, 1024, false);
    Texture moji = Texture::create(256, 256, false);
};

TEST_F(ThumbnailDrawing, SmallBoardIsCentredInTheShiftedBox) {
    StageBoard board = read(stageOf("width=\"2\" height=\"1\"",
                                    "<State><Row y=\"0\"><Cell x=\"0\" type=\"BLOCK\"/>"
                                    "<Cell x=\"1\" type=\"STAR\" moji=\"\x82\xA0\"/></Row></State>"));
    StageThumbnail thumbnail(std::move(board), found, dummy, panel, moji);
    EXPECT_EQ(thumbnail.cellSize(), 43);
    thumbnail.draw(33, 15); // the tutorial's place for it
    // (372 - 2 * 43) / 2 = 143 and (311 - 43) / 2 = 134 inside the box at (16 + 33, 139 + 15).
    const Bounds marks = boundsOf(device, found);
    // The box starts at 49, 154, so the marks start at 49 + 143 = 192 and 154 + 134 = 288. Two
    // marks of 43 pixels make the width of 86; at 47 high they reach 4 pixels below their cells.
    EXPECT_EQ(marks.left, 192.f);
    EXPECT_EQ(marks.top, 288.f);
    EXPECT_EQ(marks.right, 192.f + 86.f);
    EXPECT_EQ(marks.bottom, 288.f + 47.f);
    const Bounds glyphs = boundsOf(device, moji);
    // Six vertices are one quad of two triangles, as only the second cell has a letter. It sits
    // one cell to the right, 192 + 43 = 235, and 3 pixels above the cell's top, 288 - 3 = 285.
    EXPECT_EQ(glyphs.vertices, 6);
    EXPECT_EQ(glyphs.left, 235.f);
    EXPECT_EQ(glyphs.top, 285.f);
    EXPECT_EQ(glyphs.right, 278.f);
    EXPECT_EQ(glyphs.bottom, 328.f);
}

// A board of BLOCK squares whose top-left square is a big one of n cells (n = 1: a plain square) holding あ.
std::string boardWithBigSquare(int width, int height, int n) {
    std::string body = "<State>";
    for (int y = 0; y < height; ++y) {
        body += "<Row y=\"" + std::to_string(y) + "\">";
        for (int x = 0; x < width; ++x) {
            body += "<Cell x=\"" + std::to_string(x) + "\" type=\"BLOCK\"";
            // Only the top-left cell carries the size; the reader spreads it over the cells the
            // square covers. The square has to fit the board, or the reader stops.
            if (x == 0 && y == 0) {
                body += " jumbo=\"" + std::to_string(n) + "\" moji=\"\x82\xA0\"";
            }
            body += "/>";
        }
        body += "</Row>";
    }
    body += "</State>";
    return stageOf("width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"", body);
}

// The extent of the panel picture's source used for the tiles, in texels.
std::pair<float, float> tileSourceSpan(const GraphicsTest::NullDevice& device, const Texture& panel) {
    float left = 1e9f;
    float right = -1e9f;
    for (const auto& call : device.calls()) {
        if (call.texture == panel.deviceId()) {
            for (const auto& v : call.vertices) {
                // Texture coordinates run from 0 to 1 across the picture. As 2048 is a power of
                // two, whole texels come back without rounding and can be compared exactly.
                left = std::min(left, v.uv[0] * 2048.f);
                right = std::max(right, v.uv[0] * 2048.f);
            }
        }
    }
    return {left, right};
}

TEST_F(ThumbnailDrawing, BigSquareIsDrawnOnceFromItsOwnTile) {
    StageThumbnail thumbnail(read(boardWithBigSquare(7, 6, 2)), found, dummy, panel, moji);
    EXPECT_EQ(thumbnail.cellSize(), 28);
    thumbnail.draw();
    // (372 - 7 * 28) / 2 = 88, (311 - 6 * 28) / 2 = 71.
    const Bounds tile = boundsOf(device, panel);
    // One quad for the whole square, although it covers four cells.
    ASSERT_EQ(tile.vertices, 6);
    // 16 + 88 = 104 from the left. From the top, 139 + 71 = 210, and the tile is raised by 3
    // pixels to 207. The 71 is 143 / 2 with the half pixel dropped.
    EXPECT_EQ(tile.left, 104.f);
    EXPECT_EQ(tile.top, 207.f);
    EXPECT_EQ(tile.right, 104.f + 56.f);
    EXPECT_EQ(tile.bottom, 207.f + 58.f);
    const auto [u0, u1] = tileSourceSpan(device, panel);
    // The source is 80 texels wide and is drawn 56 pixels wide, two cells of 28.
    EXPECT_FLOAT_EQ(u0, 1320.f);
    EXPECT_FLOAT_EQ(u1, 1400.f);
    // 42 cells, of which the big square's three other cells draw nothing: 39 marks of 6 vertices.
    EXPECT_EQ(boundsOf(device, found).vertices, 39 * 6);
}

TEST_F(ThumbnailDrawing, SquaresWithoutATileOfTheirSize) {
    // A jumbo of 1 is a plain square: every cell draws its mark.
    {
        StageThumbnail thumbnail(read(boardWithBigSquare(3, 2, 1)), found, dummy, panel, moji);
        thumbnail.draw();
        // All 3 x 2 cells count, the top-left one included, with 6 vertices each.
        EXPECT_EQ(boundsOf(device, found).vertices, 6 * 6);
        EXPECT_EQ(tileSourceSpan(device, panel), std::make_pair(1200.f, 1260.f));
    }
    // The device keeps what earlier thumbnails drew, so without this the first tile would be
    // counted in the bounds and the span below.
    device.backend().clearDrawCalls();
    // Nine cells on a class-3 board: the picture has tiles up to eight, so the plain one is stretched over
    // the square (19 pixels a cell) rather than read past its edge.
    StageThumbnail thumbnail(read(boardWithBigSquare(14, 9, 9)), found, dummy, panel, moji);
    // 14 columns put the board in class 3, and 9 rows are the fewest that can hold a square of
    // nine cells.
    EXPECT_EQ(thumbnail.cellSize(), 19);
    thumbnail.draw();
    const Bounds tile = boundsOf(device, panel);
    ASSERT_EQ(tile.vertices, 6);
    EXPECT_EQ(tile.right - tile.left, 9.f * 19.f);
    // A source of 27 texels is stretched over the 9 * 19 = 171 pixels of the square.
    EXPECT_EQ(tileSourceSpan(device, panel), std::make_pair(945.f, 972.f));
}

} // namespace
