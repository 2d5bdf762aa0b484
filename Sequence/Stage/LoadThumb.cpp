#include "Sequence/Stage/ThumbBoard.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Document.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using VuroZiv::Pxml::Attribute;
using VuroZiv::Pxml::Document;
using VuroZiv::Pxml::Element;

namespace Sequence {

namespace {

// The lines these three reports have always named, whatever line of this file raises them.
constexpr int LINE_SIZE_UNKNOWN = 84;
constexpr int LINE_HEIGHT_MISMATCH = 91;
constexpr int LINE_WIDTH_MISMATCH = 104;

bool is(const char* name, const char* keyword) {
    return name && std::strcmp(name, keyword) == 0;
}

const char* valueOf(const Attribute& a) {
    const char* value = a.getValue();
    return value ? value : "";
}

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
    return current;
}

void haltSizeUnknown() {
    VuroZiv::halt(__FILE__, LINE_SIZE_UNKNOWN, "\"State() : stage size is unknown.\"");
}

void readStageInfo(ThumbBoard& board, const Element& e) {
    int width = board.width;
    int height = board.height;
    for (int i = 0; i < e.getAttributeNumber(); ++i) {
        const Attribute a = e.getAttribute(i);
        if (is(a.getName(), "width")) {
            width = a.getIntValue();
        } else if (is(a.getName(), "height")) {
            height = a.getIntValue();
        }
    }
    if (width < 1 || height < 1) {
        haltSizeUnknown();
    }
    // A size from a damaged file must not become a huge allocation; the screen holds 19 x 14 cells.
    if (width > ThumbBoard::kMaxWidth || height > ThumbBoard::kMaxHeight) {
        VZ_HALT("\"stage is larger than 19 x 14 cells.\"");
    }
    board.width = width;
    board.height = height;
    board.cells.assign(static_cast<std::size_t>(width * height), Cell{});
}

void readCell(ThumbBoard& board, const Element& e, int& x, int y) {
    for (int i = 0; i < e.getAttributeNumber(); ++i) {
        const Attribute a = e.getAttribute(i);
        const char* name = a.getName();
        if (is(name, "x")) {
            x = a.getIntValue();
            continue;
        }
        // A square off the board has nowhere to be drawn.
        if (x < 0 || y < 0 || x >= board.width || y >= board.height) {
            continue;
        }
        Cell& cell = board.at(x, y);
        if (is(name, "type")) {
            cell.type = cellType(a.getValue(), cell.type);
        } else if (is(name, "moji")) {
            const char* value = valueOf(a);
            cell.moji = value[0] == '\0' ? 0
                                         : VuroZiv::Moji::code(static_cast<unsigned char>(value[0]),
                                                               static_cast<unsigned char>(value[1]));
        } else if (is(name, "color")) {
            cell.color = static_cast<int>(std::strtoul(valueOf(a), nullptr, 16));
        } else if (is(name, "jumbo")) {
            const int n = a.getIntValue();
            if (n <= 0 || n > board.width - x || n > board.height - y) {
                continue; // a big square reaching past the board is left out of the preview
            }
            for (int j = 0; j < n; ++j) {
                for (int k = 0; k < n; ++k) {
                    Cell& part = board.at(x + k, y + j);
                    part.jumbo = n;
                    part.jumboX = x;
                    part.jumboY = y;
                }
            }
        } else if (is(name, "center")) {
            float center[2] = {cell.centerX, cell.centerY};
            a.getFloatValues(center, 2);
            cell.centerX = center[0];
            cell.centerY = center[1];
        }
    }
}

void readState(ThumbBoard& board, const Element& e, int& x, int& y) {
    if (board.width < 1 || board.height < 1) {
        haltSizeUnknown();
    }
    if (e.getChildNumber() != board.height) {
        VuroZiv::halt(__FILE__, LINE_HEIGHT_MISMATCH, "\"stage height dosen't match.\"");
    }
    for (int r = 0; r < e.getChildNumber(); ++r) {
        const Element row = e.getChild(r);
        if (!is(row.getName(), "Row")) {
            continue;
        }
        for (int i = 0; i < row.getAttributeNumber(); ++i) {
            const Attribute a = row.getAttribute(i);
            if (is(a.getName(), "y")) {
                y = a.getIntValue();
            }
        }
        if (row.getChildNumber() != board.width) {
            VuroZiv::halt(__FILE__, LINE_WIDTH_MISMATCH, "\"stage width dosen't match.\"");
        }
        for (int c = 0; c < row.getChildNumber(); ++c) {
            const Element cell = row.getChild(c);
            if (is(cell.getName(), "Cell")) {
                readCell(board, cell, x, y);
            }
        }
    }
}

} // namespace

ThumbBoard readThumbBoard(const Document& document) {
    ThumbBoard board;
    // Positions carry over from cell to cell and row to row, as in the game's own reading.
    int x = -1;
    int y = -1;
    for (int s = 0; s < document.getChildNumber(); ++s) {
        const Element stage = document.getChild(s);
        if (!is(stage.getName(), "Stage")) {
            continue;
        }
        for (int i = 0; i < stage.getChildNumber(); ++i) {
            const Element child = stage.getChild(i);
            if (is(child.getName(), "StageInfo")) {
                readStageInfo(board, child);
            } else if (is(child.getName(), "State")) {
                readState(board, child, x, y);
            }
        }
    }
    if (board.width < 1 || board.height < 1) {
        haltSizeUnknown();
    }
    return board;
}

ThumbBoard loadThumbBoard(int stageNumber) {
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "data/stage/stg%d.txt", stageNumber);
    const Document document = Document::create(fileName);
    while (!document.isReady()) {
        document.isError(); // a failed read becomes an empty document, reported by its size
    }
    return readThumbBoard(document);
}

} // namespace Sequence
