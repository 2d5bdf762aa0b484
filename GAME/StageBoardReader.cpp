/*
 * Builds a StageBoard from the element tree of a stage document. readStageBoard walks the children
 * of the single top-level element in file order: a StageInfo sizes the board and a State fills its
 * cells, so the size has to come before the rows. The position x and y belongs to readStageBoard
 * and goes down by reference, which lets it carry over from cell to cell. A size or count that
 * does not fit ends in a halt, while unknown element and attribute names are passed over.
 */
#include "GAME/StageBoardReader.h"

#include "GAME/BigSquare.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Document.h>
#include <VuroZiv/RunFailure.h>

#include <cstdlib>
#include <cstring>

using VuroZiv::Pxml::Attribute;
using VuroZiv::Pxml::Document;
using VuroZiv::Pxml::Element;

namespace {

// A null name counts as no match, since strcmp must not be given null.
bool is(const char* name, const char* keyword) {
    return name && std::strcmp(name, keyword) == 0;
}

// Puts an empty string in place of null, so that callers can look at the first byte or pass the
// result to strtoul.
const char* valueOf(const Attribute& a) {
    const char* value = a.getValue();
    return value ? value : "";
}

// The index in KEYWORDS is the cell type, so the table must stay in the order of the type
// constants: "STAR" gives 2, "R1" gives 7 and "I2" gives 16.
int cellType(const char* keyword, int current) {
    // The arrows are the Shift-JIS arrows right, up, left, down.
    static const char* const KEYWORDS[CELL_TYPE_COUNT] = {
        "NOTHING", "BLOCK", "STAR", "\x81\xA8", "\x81\xAA", "\x81\xA9", "\x81\xAB", "R1", "R2",
        "R3",      "R4",    "L1",   "L2",       "L3",       "L4",       "I1",       "I2",
    };
    for (int i = 0; i < CELL_TYPE_COUNT; ++i) {
        if (is(keyword, KEYWORDS[i])) {
            return i;
        }
    }
    return current; // an unknown keyword leaves the type alone
}

void readBigSquare(StageBoard& board, int x, int y, int n) {
    // Comparing n with the room left, rather than adding it to x, cannot overflow for a huge n. On
    // a board 10 wide, x = 8 leaves room for 2, so n = 3 halts.
    if (n > board.width - x || n > board.height - y) {
        VZ_HALT("\"stage jumbo square reaches past the board.\"");
    }
    markBigSquare([&board](int cx, int cy) -> Cell& { return board.at(cx, cy); }, x, y, n);
}

// Attributes take effect in document order. An x has to stand before the attributes it is meant
// for; without one, they go to the square of the previous Cell.
void readCell(StageBoard& board, const Element& e, int& x, int y) {
    for (int i = 0; i < e.getAttributeNumber(); ++i) {
        const Attribute a = e.getAttribute(i);
        const char* name = a.getName();
        if (is(name, "x")) {
            x = a.getIntValue();
            continue;
        }
        const bool known = is(name, "type") || is(name, "moji") || is(name, "color") || is(name, "jumbo") ||
                           is(name, "center");
        // Skipped before the board test, so an unknown attribute does not halt even while x lies
        // outside the board.
        if (!known) {
            continue;
        }
        if (!board.isOnBoard(x, y)) {
            VZ_HALT("\"stage cell is outside the board.\"");
        }
        Cell& cell = board.at(x, y);
        if (is(name, "type")) {
            cell.type = cellType(a.getValue(), cell.type);
        } else if (is(name, "moji")) {
            cell.moji = stageMoji(a);
        } else if (is(name, "color")) {
            // Read as hexadecimal; text that is no number gives 0. A value such as FF000000 turns
            // negative as an int but keeps its bits.
            cell.color = static_cast<int>(std::strtoul(valueOf(a), nullptr, 16));
        } else if (is(name, "jumbo")) {
            const int n = a.getIntValue();
            if (n > 0) {
                readBigSquare(board, x, y, n);
            }
        } else {
            // Filled with the present centre first, so a value that the call leaves unwritten
            // keeps what the cell had.
            float center[2] = {cell.centerX, cell.centerY};
            a.getFloatValues(center, 2);
            cell.centerX = center[0];
            cell.centerY = center[1];
        }
    }
}

// An attribute that is missing leaves the caller's value as it was; of a repeated one the last
// counts.
void readSize(const Element& info, int& width, int& height) {
    for (int i = 0; i < info.getAttributeNumber(); ++i) {
        const Attribute a = info.getAttribute(i);
        if (is(a.getName(), "width")) {
            width = a.getIntValue();
        } else if (is(a.getName(), "height")) {
            height = a.getIntValue();
        }
    }
}

} // namespace

void haltStageSizeUnknown(const StageReportLines& lines) {
    VuroZiv::halt(lines.file, lines.sizeUnknown, "\"State() : stage size is unknown.\"");
}

void sizeStageBoard(StageBoard& board, int width, int height, const StageReportLines& lines) {
    if (width < 1 || height < 1) {
        haltStageSizeUnknown(lines);
    }
    // Beyond the screen's area, stacked big squares would also make the word search's lines fan out without
    // bound.
    if (width > StageBoard::MAX_WIDTH || height > StageBoard::MAX_HEIGHT) {
        VZ_HALT("\"stage is larger than 19 x 14 cells.\"");
    }
    board.width = width;
    board.height = height;
    // The tests above limit the product to 19 * 14 = 266. Assigning replaces the old cells, so a
    // second StageInfo discards rows read before it.
    board.cells.assign(static_cast<std::size_t>(width * height), Cell{});
}

void readStageRows(StageBoard& board, const Element& state, int& x, int& y, const StageReportLines& lines) {
    // Catches a State that stands before its StageInfo.
    if (board.width < 1 || board.height < 1) {
        haltStageSizeUnknown(lines);
    }
    if (state.getChildNumber() != board.height) {
        VuroZiv::halt(lines.file, lines.heightMismatch, "\"stage height dosen't match.\"");
    }
    for (int r = 0; r < state.getChildNumber(); ++r) {
        const Element row = state.getChild(r);
        if (!is(row.getName(), "Row")) {
            continue; // counted, not read
        }
        // Only the first attribute can give the row's y; otherwise the row keeps the previous one.
        if (row.getAttributeNumber() > 0 && is(row.getAttribute(0).getName(), "y")) {
            // Not checked here: a y off the board halts in readCell once a cell attribute is to be
            // stored.
            y = row.getAttribute(0).getIntValue();
        }
        if (row.getChildNumber() != board.width) {
            VuroZiv::halt(lines.file, lines.widthMismatch, "\"stage width dosen't match.\"");
        }
        for (int c = 0; c < row.getChildNumber(); ++c) {
            const Element cell = row.getChild(c);
            if (is(cell.getName(), "Cell")) {
                readCell(board, cell, x, y);
            }
        }
    }
}

int stageMoji(const Attribute& attribute) {
    const char* value = valueOf(attribute);
    if (value[0] == '\0') {
        return 0;
    }
    // For a value of one byte the second byte is the terminating zero, so the read stays inside
    // the string.
    return VuroZiv::Moji::code(static_cast<unsigned char>(value[0]), static_cast<unsigned char>(value[1]));
}

StageBoard readStageBoard(const Document& document, const StageReportLines& lines) {
    StageBoard board;
    // A stage file holds one Stage element; anything else has no size to read.
    if (document.getChildNumber() == 1) {
        const Element stage = document.getChild(0);
        // Starting at -1 makes a cell that is written before an x or y was given fail the board
        // test.
        int x = -1;
        int y = -1;
        for (int i = 0; i < stage.getChildNumber(); ++i) {
            const Element child = stage.getChild(i);
            if (is(child.getName(), "StageInfo")) {
                // Starts from the present size, so a later StageInfo that names just one of the
                // two keeps the other. In the first one a missing side stays 0 and halts.
                int width = board.width;
                int height = board.height;
                readSize(child, width, height);
                sizeStageBoard(board, width, height, lines);
            } else if (is(child.getName(), "State")) {
                readStageRows(board, child, x, y, lines);
            }
        }
    }
    if (board.width < 1 || board.height < 1) {
        haltStageSizeUnknown(lines);
    }
    return board;
}

void describeStageFileFault(const std::string& fileName, const VuroZiv::Pxml::Document& document) {
    if (!document.readFailed()) {
        VuroZiv::RunFailure::describe(fileName +
                                      " : not a stage : " + VuroZiv::RunFailure::describeCurrentException());
    }
}
