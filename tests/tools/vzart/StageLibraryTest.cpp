#include "StageLibrary.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace VzArt;

TEST(StageLibrary, ReadsTheBoardOfAStageFile) {
    StageLibrary library = StageLibrary::load(VZ_FIXTURES "/stages");
    const Board* board = library.find(101);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->width, 3);
    EXPECT_EQ(board->height, 2);
    EXPECT_EQ(board->at(0, 0).type, 1);
    EXPECT_EQ(board->at(0, 0).colour, 0xff8040u);
    EXPECT_EQ(board->at(1, 0).type, 2);
    EXPECT_EQ(board->at(2, 0).type, 0);
    EXPECT_EQ(board->at(0, 1).moji, 0x82A0);
    EXPECT_EQ(board->at(1, 1).type, 3); // the arrow keyword in Shift-JIS
    // stg102.txt has no board size: left out, the others still load
    EXPECT_EQ(library.find(102), nullptr);
    EXPECT_EQ(library.inputs().size(), 2u);
}

TEST(StageLibrary, BoardRules) {
    struct Case {
        const char* text;
        const char* error; // nullptr: reads
    } cases[] = {
        {"<Stage><StageInfo width='2' height='1'/><State><Row y=0><Cell x=0 /><Cell x=1 type=BLOCK jumbo=1/>"
         "</Row></State></Stage>",
         nullptr},
        {"<Stage><StageInfo width=\"0\" height=\"1\"/></Stage>", "size"},
        {"<Stage><StageInfo width='2' height='2'/><State><Row y='0'><Cell x='0'/><Cell x='1'/></Row></State>"
         "</Stage>",
         "height"},
        {"<Stage><StageInfo width='2' height='1'/><State><Row y='0'><Cell x='0'/></Row></State></Stage>",
         "width"},
        {"<Stage><State/></Stage>", "before"},
        {"<!-- <Stage><StageInfo width='9' height='9'/></Stage> --><Stage/>", "no StageInfo"},
        {"<Stage /><Stage />", "one top-level"},
    };
    for (const Case& c : cases) {
        if (!c.error) {
            Board b = parseStage(c.text, 7);
            EXPECT_EQ(b.at(1, 0).type, 1) << c.text;
            EXPECT_EQ(b.at(1, 0).jumbo, 1) << c.text;
            continue;
        }
        try {
            parseStage(c.text, 7);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // a jumbo square that reaches past the edge marks only the cells on the board
    Board b = parseStage(
        "<Stage><StageInfo width='2' height='2'/><State><Row y='0'><Cell x='0'/><Cell x='1'/></Row>"
        "<Row y='1'><Cell x='0'/><Cell x='1' jumbo='3'/></Row></State></Stage>",
        1);
    EXPECT_EQ(b.at(1, 1).jumbo, 3);
    EXPECT_EQ(b.at(1, 1).originX, 1);
    EXPECT_EQ(b.at(0, 0).jumbo, 0);
    EXPECT_EQ(StageLibrary::load("/nonexistent/folder").find(101), nullptr);
}
