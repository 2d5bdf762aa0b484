/*
 * Loads a folder of stage files and looks boards up by number, then parses stage texts given
 * inline. A folder load tolerates a bad file, while parseStage throws on a bad text, and the tests
 * pin down both behaviours. The inline texts also show how a square larger than one cell is
 * recorded in the cells it covers.
 */
#include "StageLibrary.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace VzArt;

TEST(StageLibrary, ReadsTheBoardOfAStageFile) {
    StageLibrary library = StageLibrary::load(VZ_FIXTURES "/stages");
    const StageBoard* board = library.find(101);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->width, 3);
    EXPECT_EQ(board->height, 2);
    EXPECT_EQ(board->at(0, 0).type, CELL_BLOCK);
    EXPECT_EQ(board->at(0, 0).color, 0xff8040);
    EXPECT_EQ(board->at(1, 0).type, CELL_STAR);
    EXPECT_EQ(board->at(2, 0).type, CELL_NOTHING);
    EXPECT_EQ(board->at(0, 1).moji, 0x82A0);
    EXPECT_EQ(board->at(1, 1).type, CELL_RIGHT); // the arrow keyword in Shift-JIS
    // stg102.txt has no board size: left out, the others still load
    EXPECT_EQ(library.find(102), nullptr);
    EXPECT_EQ(library.inputs().size(), 2u);
    // A folder that does not exist gives a library without this board, not an exception.
    EXPECT_EQ(StageLibrary::load("/nonexistent/folder").find(101), nullptr);
}

// Each error is only a fragment of the expected message. Columns count from 0, so x='2' is already
// outside a board of width 2, and a jumbo of 2 at (1, 1) on a 2 x 2 board would need column 2 and
// row 2.
TEST(StageLibrary, RefusesTheBoardsTheGameRefuses) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"<Stage><StageInfo width=\"0\" height=\"1\"/></Stage>", "size is unknown"},
        {"<Stage><StageInfo width='2' height='2'/><State><Row y='0'><Cell x='0'/><Cell x='1'/></Row></State>"
         "</Stage>",
         "height"},
        {"<Stage><StageInfo width='2' height='1'/><State><Row y='0'><Cell x='0'/></Row></State></Stage>",
         "width"},
        {"<Stage><State/></Stage>", "size is unknown"},
        {"<!-- <Stage><StageInfo width='9' height='9'/></Stage> --><Stage/>", "size is unknown"},
        {"<Stage /><Stage />", "size is unknown"},
        {"<Stage><StageInfo width='20' height='1'/></Stage>", "larger than 19 x 14"},
        {"<Stage><StageInfo width='2' height='1'/><State><Row y='0'><Cell x='0'/><Cell x='2' type='BLOCK'/>"
         "</Row></State></Stage>",
         "outside the board"},
        {"<Stage><StageInfo width='2' height='2'/><State><Row y='0'><Cell x='0'/><Cell x='1'/></Row>"
         "<Row y='1'><Cell x='0'/><Cell x='1' jumbo='2'/></Row></State></Stage>",
         "reaches past the board"},
    };
    for (const Case& c : cases) {
        try {
            parseStage(c.text);
            // Reached only when parseStage returned normally; without it an accepted bad board
            // would pass unnoticed.
            ADD_FAILURE() << "read: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

TEST(StageLibrary, MarksEveryCellOfABigSquareWithItsOrigin) {
    const StageBoard board = parseStage(
        "<Stage><StageInfo width='3' height='2'/><State><Row y='0'><Cell x='0'/><Cell x='1' type='BLOCK' "
        "jumbo='2'/><Cell x='2'/></Row><Row y='1'><Cell x='0'/><Cell x='1'/><Cell "
        "x='2'/></Row></State></Stage>");
    // The square starts at (1, 0) with side 2, so it covers columns 1 to 2 and rows 0 to 1. Three
    // of those cells carry no jumbo of their own in the text and must still name the origin.
    for (int y = 0; y < 2; ++y) {
        for (int x = 1; x < 3; ++x) {
            EXPECT_EQ(board.at(x, y).jumbo, 2) << x << "," << y;
            EXPECT_EQ(board.at(x, y).jumboX, 1);
            EXPECT_EQ(board.at(x, y).jumboY, 0);
        }
    }
    // Column 0 lies left of the square and must stay unmarked.
    EXPECT_EQ(board.at(0, 1).jumbo, 0);
}
