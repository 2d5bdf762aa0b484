/*
 * Turns stage XML written as text into a State and compares the fields it ends up with. The
 * helpers wrap a board and its attributes into one Stage element, convert it to CP932, parse it
 * and hand the document to the constructor, which does all the reading. The tests go from
 * well-formed stages over values carried from one element to the next to stages that must stop
 * with a given report. The last one leaves the helpers aside and lets the constructor find the
 * file itself by stage number, which depends on the working directory.
 */
#include "GameTestSupport.h"
#include "tests/src/core/CaptureDebug.h"

#include "GAME/LoadStage.h"

#include <VuroZiv/Exception.h>
#include <VuroZiv/Pxml/Document.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace GameTest;
using VuroZiv::Pxml::Document;

namespace {

// The 7 is the number the stage keeps when its text gives none. The document is a local that dies
// on return, so the State may be used afterwards only because its constructor has taken over what
// it needs. Dictionary and sound are null, as loading needs neither.
std::unique_ptr<State> load(const std::string& utf8Text) {
    const std::string bytes = sj(utf8Text);
    const Document document = Document::create(bytes.data(), static_cast<int>(bytes.size()));
    return std::make_unique<State>(7, nullptr, nullptr, document);
}

// A board of width x height BLOCK cells, every Cell with its own x.
std::string rows(int width, int height) {
    // Rows and columns count from zero, so rows(9, 1) gives one row with x from 0 to 8. Asking for
    // other sizes than the StageInfo names makes the mismatched boards of the failure cases.
    std::string text = "<State>";
    for (int y = 0; y < height; ++y) {
        text += "<Row y=\"" + std::to_string(y) + "\">";
        for (int x = 0; x < width; ++x) {
            text += "<Cell x=\"" + std::to_string(x) + "\" type=\"BLOCK\" />";
        }
        text += "</Row>";
    }
    return text + "</State>";
}

// StageInfo comes first because the board and the pieces can be read only once their sizes are
// known; info is raw attribute text, rest the elements that follow.
std::string stageOf(const std::string& info, const std::string& rest) {
    return "<Stage version=\"1\"><StageInfo " + info + " />" + rest + "</Stage>";
}

// Unknown elements and attributes are strewn among the known ones here and must be passed over
// without disturbing what comes after them.
TEST(LoadStage, ReadsHeaderClearConditionBoardAndPieces) {
    const auto state = load(
        "<?xml version='1.0'?>\n"
        "<Stage version=\"1.0\">\n"
        " <Unknown a=\"1\" />\n"
        " <StageInfo number=\"101\" name=\"はじめ\" width=\"3\" height=\"2\" nhands=\"3\" difficulty=\"E\"\n"
        "   time=\"90\" serif1=\"いち\" serif2=\"に\" serif3=\"さん\" faces=\"2,0,1\" other=\"x\" />\n"
        " <ClearType type=\"3\" object=\"か、きく\" length=\"4m\" number=\"2\" />\n"
        " <State>\n"
        "  <Row y=\"0\"><Cell x=\"0\" type=\"STAR\" moji=\"あ\" color=\"ff8040\" /><Cell x=\"1\" type=\"→\" "
        "/>"
        "<Cell x=\"2\" type=\"R3\" center=\"2.5,1.5\" color=\"00FF00\" /></Row>\n"
        "  <Row y=\"1\"><Cell x=\"0\" type=\"↓\" /><Cell x=\"1\" type=\"L4\" /><Cell x=\"2\" type=\"BOGUS\" "
        "/></Row>\n"
        " </State>\n"
        " <Hands tokoroten=\"2\"><Hand n=\"0\" moji=\"い\" /><Other /><Hand n=\"2\" moji=\"う\" "
        "infinite=\"true\" />"
        "</Hands>\n"
        "</Stage>\n");
    // The number in the file wins over the 7 that was passed to the constructor.
    EXPECT_EQ(state->mStageNumber, 101);
    EXPECT_EQ(utf8(state->mName), "はじめ");
    EXPECT_EQ(state->mWidth, 3);
    EXPECT_EQ(state->mHeight, 2);
    EXPECT_EQ(state->mSizeClass, 1);
    EXPECT_EQ(state->mHandNumber, 3);
    EXPECT_EQ(state->mRemainingHands, 3);
    EXPECT_EQ(state->mTimeLimit, 90);
    EXPECT_EQ(utf8(state->mSerifs[2]), "さん");
    EXPECT_EQ(state->mFaces[0], 2);
    EXPECT_EQ(state->mFaces[1], 0);
    EXPECT_EQ(state->mFaces[2], 1);

    // The object list is split at 、, so か、きく fills the first two places and leaves the third
    // empty. In the length, the trailing m sets orMore: 4m means length 4 with the flag, a bare 4
    // the same length without it.
    EXPECT_EQ(state->mClearType.type, 3);
    EXPECT_EQ(utf8(state->mClearType.object[0]), "か");
    EXPECT_EQ(utf8(state->mClearType.object[1]), "きく");
    EXPECT_EQ(state->mClearType.object[2], "");
    EXPECT_EQ(state->mClearType.length, 4);
    EXPECT_TRUE(state->mClearType.orMore);
    EXPECT_EQ(state->mClearType.number, 2);

    // Whole cells are compared, so fields the file does not mention must still hold their
    // defaults: no big square (0, -1, -1) and, for the first cell, no centre of its own. Colours
    // are hexadecimal in either letter case.
    EXPECT_EQ(state->cell(0, 0), (Cell{CELL_STAR, mojiOf("あ"), 0xFF8040}));
    EXPECT_EQ(state->cell(1, 0).type, CELL_RIGHT);
    EXPECT_EQ(state->cell(2, 0), (Cell{CELL_R3, 0, 0x00FF00, 0, -1, -1, 2.5f, 1.5f}));
    EXPECT_EQ(state->cell(0, 1).type, CELL_DOWN);
    EXPECT_EQ(state->cell(1, 1).type, CELL_L4);
    EXPECT_EQ(state->cell(2, 1).type, CELL_NOTHING); // unknown keyword: unchanged

    EXPECT_EQ(state->mTokoroten, 2);
    // A piece goes to the place its n names, not to the next free one: with n 0 and 2 given, place
    // 1 stays empty.
    EXPECT_EQ(state->mHands[0].moji, mojiOf("い"));
    EXPECT_FALSE(state->mHands[0].infinite);
    EXPECT_EQ(state->mHands[1].moji, 0); // no Hand wrote it
    EXPECT_EQ(state->mHands[2].moji, mojiOf("う"));
    EXPECT_TRUE(state->mHands[2].infinite);
}

// The reader keeps its current x, y and piece number from one element to the next and applies each
// attribute as it meets it, so the order of attributes inside an element changes the result.
TEST(LoadStage, PositionsCarryOverAndAttributesApplyInOrder) {
    const auto state =
        load(stageOf("width=\"3\" height=\"3\" nhands=\"2\"",
                     "<State>"
                     "<Row y=\"0\"><Cell x=\"0\" type=\"BLOCK\" /><Cell x=\"1\" /><Cell x=\"2\" /></Row>"
                     // the type is written to the x of the previous cell, then x moves on
                     "<Row y=\"1\"><Cell type=\"STAR\" x=\"0\" moji=\"か\" /><Note /><Cell x=\"2\" />"
                     "</Row>"
                     // a Row whose first attribute is not y keeps the previous y
                     "<Row z=\"5\" y=\"2\"><Cell x=\"1\" type=\"I1\" /><Cell /><Cell /></Row>"
                     "</State>"
                     "<Hands><Hand n=\"1\" moji=\"あ\" /><Hand moji=\"い\" infinite=\"TRUE\" /></Hands>"));
    EXPECT_EQ(state->cell(0, 0).type, CELL_BLOCK);
    // Traced for the second row: type STAR is met first and goes to (2, 1), then x becomes 0 and か
    // goes to (0, 1), whose type is therefore never set. The Note between the two cells makes up
    // the three children that a width of 3 asks for.
    EXPECT_EQ(state->cell(2, 1).type, CELL_STAR); // x was still 2 from the last cell of row 0
    EXPECT_EQ(state->cell(0, 1).moji, mojiOf("か"));
    EXPECT_EQ(state->cell(0, 1).type, CELL_NOTHING);
    EXPECT_EQ(state->cell(1, 1).type, CELL_I1); // y stayed 1
    EXPECT_EQ(state->cell(1, 2).type, CELL_NOTHING);
    // Both Hand elements write to place 1, so い replaces あ and place 0 is left empty.
    EXPECT_EQ(state->mHands[1].moji, mojiOf("い")); // n carried over
    EXPECT_FALSE(state->mHands[1].infinite);        // only "true" counts
    EXPECT_EQ(state->mHands[0].moji, 0);
    EXPECT_EQ(state->mTokoroten, 0);
    // A stage without a time gets -1, which is distinct from a time of 0, where the time is up
    // from the start.
    EXPECT_EQ(state->mTimeLimit, -1);
}

// The value 2 at (3, 1) marks (3, 1), (4, 1), (3, 2) and (4, 2), three of which are read after it.
// Their own Cell elements set a type and must not wipe the marks. The jumbo of 0 in the first
// column marks nothing.
TEST(LoadStage, AJumboValueMarksTheSquareAndLaterCellsKeepTheMarks) {
    std::string board = "<State>";
    for (int y = 0; y < 3; ++y) {
        board += "<Row y=\"" + std::to_string(y) + "\">";
        for (int x = 0; x < 5; ++x) {
            board += "<Cell x=\"" + std::to_string(x) + "\" type=\"BLOCK\"" +
                     (x == 3 && y == 1 ? " jumbo=\"2\" moji=\"く\"" : "") + (x == 0 ? " jumbo=\"0\"" : "") +
                     " />";
        }
        board += "</Row>";
    }
    const auto state = load(stageOf("width=\"5\" height=\"3\" nhands=\"1\"", board + "</State>"));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Every cell of the square stores the size and the origin (3, 1), so the origin can be
            // found from any of them; cells outside hold -1.
            const bool inside = x >= 3 && y >= 1;
            EXPECT_EQ(state->cell(x, y).jumbo, inside ? 2 : 0) << x << "," << y;
            EXPECT_EQ(state->cell(x, y).jumboX, inside ? 3 : -1) << x << "," << y;
            EXPECT_EQ(state->cell(x, y).jumboY, inside ? 1 : -1) << x << "," << y;
        }
    }
    // The character is stored at the origin alone, and mojiAt finds it from the opposite corner.
    EXPECT_EQ(state->mojiAt(4, 2), mojiOf("く"));
}

// Only as many objects are compared as the case lists, so an empty list leaves them unchecked.
struct ClearCase {
    const char* attributes;
    std::vector<const char*> objects;
    int length;
    bool orMore;
};

// An attribute given twice is applied twice, which is how a value is tried on top of an earlier
// one. An empty length keeps the earlier 3m whole, while a new 5 replaces the number and also
// drops orMore. An empty object, by contrast, clears the list. A length that is no number gives
// -1, and of six objects the sixth is dropped, as there are five places.
TEST(LoadStage, LengthAndObjectValues) {
    const ClearCase cases[] = {
        {"length=\"4m\"", {}, 4, true},
        {"length=\"4\"", {}, 4, false},
        {"length=\"雲鏡\"", {}, -1, false},
        {"length=\"3m\" length=\"\"", {}, 3, true}, // empty: unchanged
        {"length=\"3m\" length=\"5\"", {}, 5, false},
        {"object=\"あ、い、う、え、お、か\"", {"あ", "い", "う", "え", "お"}, 0, false},
        {"object=\"あい、う\"", {"あい", "う", "", "", ""}, 0, false},
        {"object=\"x\" object=\"\"", {"", "", "", "", ""}, 0, false},
    };
    for (const ClearCase& c : cases) {
        const auto state = load(stageOf("width=\"1\" height=\"1\" nhands=\"1\"",
                                        std::string("<ClearType type=\"4\" ") + c.attributes + " />"));
        EXPECT_EQ(state->mClearType.length, c.length) << c.attributes;
        EXPECT_EQ(state->mClearType.orMore, c.orMore) << c.attributes;
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            EXPECT_EQ(utf8(state->mClearType.object[i]), c.objects[i]) << c.attributes << " object " << i;
        }
    }
}

struct SizeCase {
    int width, height, sizeClass;
};

// Class 1 reaches up to 6 x 5 and class 2 up to 13 x 10, and passing a bound in one direction is
// enough for the next class: 7 x 1 and 1 x 6 are both class 2, 14 x 1 and 1 x 11 both class 3. The
// largest board, 19 x 14, is class 3.
TEST(LoadStage, SizeClassAndTimeAndTokoroten) {
    const SizeCase cases[] = {{6, 5, 1},  {7, 1, 2},  {1, 6, 2},  {13, 10, 2},
                              {14, 1, 3}, {1, 11, 3}, {19, 14, 3}};
    for (const SizeCase& c : cases) {
        const auto state = load(stageOf("width=\"" + std::to_string(c.width) + "\" height=\"" +
                                            std::to_string(c.height) + "\" nhands=\"1\" time=\"0\"",
                                        "<Hands tokoroten=\"\"/>"));
        EXPECT_EQ(state->mSizeClass, c.sizeClass) << c.width << " x " << c.height;
        // The board holds exactly width times height cells even though these stages have no State
        // element to fill them.
        EXPECT_EQ(state->mCells.size(), c.width * c.height);
        EXPECT_EQ(state->mTimeLimit, 0);
        EXPECT_TRUE(state->isTimeUp());
        EXPECT_EQ(state->mTokoroten, 0);
    }
}

// The report need only occur somewhere in the captured line, so a case can name the message alone
// or add the place it comes from.
struct FatalCase {
    const char* name;
    std::string text;
    std::string report; // the assertion line
};

TEST(LoadStage, BrokenStagesStopWithAClearReport) {
    // Each case breaks one rule. A piece count of 0 is treated like a missing height: the size is
    // unknown. Upper limits are tried one past the end: 20 columns, 15 rows, 10000 pieces, and
    // piece 2 where the pieces are 0 and 1. Positions start outside the board, so a cell before
    // any x or a row without y is caught instead of landing at 0. A big square of 2 at column 2
    // would need column 3, which a width of 3 lacks.
    const FatalCase cases[] = {
        {"no size", stageOf("width=\"3\" nhands=\"1\"", ""),
         "GAME/LoadStage.cpp:85 : \"State() : stage size is unknown.\""},
        {"no pieces", stageOf("width=\"3\" height=\"1\" nhands=\"0\"", ""),
         "GAME/LoadStage.cpp:85 : \"State() : stage size is unknown.\""},
        {"one row missing", stageOf("width=\"2\" height=\"3\" nhands=\"1\"", rows(2, 2)),
         "GAME/LoadStage.cpp:132 : \"stage height dosen't match.\""},
        {"a cell missing in a row", stageOf("width=\"10\" height=\"1\" nhands=\"1\"", rows(9, 1)),
         "GAME/LoadStage.cpp:145 : \"stage width dosen't match.\""},
        {"the board before its size", "<Stage><State><Row y=\"0\"/></State><StageInfo/></Stage>",
         "GAME/LoadStage.cpp:85 : \"State() : stage size is unknown.\""},
        {"a piece out of range",
         stageOf("width=\"1\" height=\"1\" nhands=\"2\"", "<Hands><Hand n=\"2\" moji=\"あ\"/></Hands>"),
         "i >= 0 && i < mSize && \"range error.\""},
        {"pieces before the size", "<Stage><Hands><Hand n=\"0\" moji=\"あ\"/></Hands></Stage>",
         "i >= 0 && i < mSize && \"range error.\""},
        {"a cell outside the board",
         stageOf("width=\"2\" height=\"1\" nhands=\"1\"",
                 "<State><Row y=\"0\"><Cell x=\"0\"/><Cell x=\"2\" type=\"BLOCK\"/></Row></State>"),
         "\"stage cell is outside the board.\""},
        {"a cell before any x",
         stageOf("width=\"1\" height=\"1\" nhands=\"1\"",
                 "<State><Row y=\"0\"><Cell moji=\"あ\"/></Row></State>"),
         "\"stage cell is outside the board.\""},
        {"a row without y",
         stageOf("width=\"1\" height=\"1\" nhands=\"1\"",
                 "<State><Row><Cell x=\"0\" type=\"BLOCK\"/></Row></State>"),
         "\"stage cell is outside the board.\""},
        {"a big square past the edge",
         stageOf(
             "width=\"3\" height=\"3\" nhands=\"1\"",
             "<State><Row y=\"1\"><Cell x=\"2\" jumbo=\"2\"/><Cell /><Cell /></Row><Row /><Row /></State>"),
         "\"stage jumbo square reaches past the board.\""},
        {"too wide", stageOf("width=\"20\" height=\"1\" nhands=\"1\"", ""),
         "\"stage is larger than 19 x 14 cells.\""},
        {"too high", stageOf("width=\"1\" height=\"15\" nhands=\"1\"", ""),
         "\"stage is larger than 19 x 14 cells.\""},
        {"too many pieces", stageOf("width=\"1\" height=\"1\" nhands=\"10000\"", ""),
         "\"stage has more than 9999 pieces.\""},
        {"no stage at all", "", "\"stage file must hold one Stage element.\""},
        {"two stages", "<Stage /><Stage />", "\"stage file must hold one Stage element.\""},
    };
    // A failed assertion has to throw here, or the first broken stage would end the whole run. The
    // switch is global, so it is turned back after the loop for the tests that follow.
    VuroZiv::setThrowOnAssertion(true);
    for (const FatalCase& c : cases) {
        // A new capture for each case makes the first line it holds the report of that case.
        VuroZivTest::CaptureDebug capture;
        EXPECT_THROW(load(c.text), VuroZiv::Exception) << c.name;
        const auto lines = capture.taken();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_NE(lines[0].find(c.report), std::string::npos) << c.name << ": " << lines[0];
    }
    VuroZiv::setThrowOnAssertion(false);
}

TEST(LoadStage, TheStageNumberNamesTheFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vz-load-stage";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data/stage");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the stage is read.
    std::ofstream(folder / "data/stage/stg1234.txt")
        << "<Stage><StageInfo width=\"2\" height=\"1\" nhands=\"1\" name=\"file\"/></Stage>";
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // Without a document the constructor opens data/stage/stg1234.txt relative to the working
    // directory, which is why the directory is changed just around this line and put back before
    // the checks.
    State state(1234, nullptr, nullptr);
    std::filesystem::current_path(previous);
    EXPECT_EQ(state.mName, "file");
    EXPECT_EQ(state.mStageNumber, 1234); // the file gives no number: the one asked for stays
    EXPECT_EQ(state.mWidth, 2);
    std::filesystem::remove_all(folder);
}

} // namespace
