#include "GAME/LoadStage.h"

#include "GAME/State.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Document.h>

#include <cstdlib>
#include <cstring>

using VuroZiv::Pxml::Attribute;
using VuroZiv::Pxml::Document;
using VuroZiv::Pxml::Element;

namespace {

// The lines these three reports have always named, whatever line of this file raises them.
constexpr int LINE_SIZE_UNKNOWN = 85;
constexpr int LINE_HEIGHT_MISMATCH = 132;
constexpr int LINE_WIDTH_MISMATCH = 145;

// Shift-JIS keywords.
constexpr const char* SPECIAL_LENGTH = "\x89\x5F\x8B\xBE"; // 雲鏡
constexpr unsigned char COMMA_FIRST = 0x81;                // 、 = 0x81 0x41
constexpr unsigned char COMMA_SECOND = 0x41;

bool is(const char* name, const char* keyword) {
    return name && std::strcmp(name, keyword) == 0;
}

const char* valueOf(const Attribute& a) {
    const char* value = a.getValue();
    return value ? value : "";
}

// A character value: its first two bytes; an empty value is no character.
int mojiOf(const Attribute& a) {
    const char* value = valueOf(a);
    if (value[0] == '\0') {
        return 0;
    }
    return VuroZiv::Moji::code(static_cast<unsigned char>(value[0]), static_cast<unsigned char>(value[1]));
}

int cellType(const char* keyword, int current) {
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

// The first attribute of an element if it has the given name.
bool firstAttributeIs(const Element& e, const char* name, Attribute* out) {
    if (e.getAttributeNumber() < 1) {
        return false; // not allowed in stage files; read as "not named so"
    }
    *out = e.getAttribute(0);
    return is(out->getName(), name);
}

void readStageInfo(State& state, const Element& e) {
    for (int i = 0; i < e.getAttributeNumber(); ++i) {
        const Attribute a = e.getAttribute(i);
        const char* name = a.getName();
        if (is(name, "number")) {
            state.mStageNumber = a.getIntValue();
        } else if (is(name, "name")) {
            state.mName = valueOf(a);
        } else if (is(name, "width")) {
            state.mWidth = a.getIntValue();
        } else if (is(name, "height")) {
            state.mHeight = a.getIntValue();
        } else if (is(name, "nhands")) {
            state.mHandNumber = a.getIntValue();
        } else if (is(name, "time")) {
            state.mTimeLimit = a.getIntValue();
        } else if (is(name, "serif1")) {
            state.mSerifs[0] = valueOf(a);
        } else if (is(name, "serif2")) {
            state.mSerifs[1] = valueOf(a);
        } else if (is(name, "serif3")) {
            state.mSerifs[2] = valueOf(a);
        } else if (is(name, "faces")) {
            a.getIntValues(state.mFaces, 3);
        }
    }
    if (state.mWidth < 1 || state.mHeight < 1 || state.mHandNumber < 1) {
        VuroZiv::halt(__FILE__, LINE_SIZE_UNKNOWN, "\"State() : stage size is unknown.\"");
    }
    // The board area of the screen holds 19 x 14 cells. Beyond it, stacked big squares would make the word
    // search's lines fan out without bound, and a size from a damaged file could overflow the grid.
    if (state.mWidth > State::MAX_WIDTH || state.mHeight > State::MAX_HEIGHT) {
        VZ_HALT("\"stage is larger than 19 x 14 cells.\"");
    }
    if (state.mHandNumber > State::MAX_HANDS) {
        VZ_HALT("\"stage has more than 9999 pieces.\"");
    }
    state.setBoardSize(state.mWidth, state.mHeight, state.mHandNumber);
}

void readObjects(ClearType& clear, const char* value) {
    for (std::string& object : clear.object) {
        object.clear();
    }
    const std::size_t length = std::strlen(value);
    int current = 0;
    for (std::size_t i = 0; i < length; i += 2) {
        const unsigned char first = static_cast<unsigned char>(value[i]);
        const unsigned char second = i + 1 < length ? static_cast<unsigned char>(value[i + 1]) : 0;
        if (first == COMMA_FIRST && second == COMMA_SECOND) {
            if (++current == ClearType::OBJECT_COUNT) {
                return;
            }
            continue;
        }
        clear.object[current].append(value + i, i + 1 < length ? 2 : 1);
    }
}

} // namespace

void readClearType(ClearType& clear, const Element& e) {
    for (int i = 0; i < e.getAttributeNumber(); ++i) {
        const Attribute a = e.getAttribute(i);
        const char* name = a.getName();
        const char* value = valueOf(a);
        if (is(name, "type")) {
            clear.type = a.getIntValue();
        } else if (is(name, "object")) {
            readObjects(clear, value);
        } else if (is(name, "length")) {
            const std::size_t length = std::strlen(value);
            if (std::strcmp(value, SPECIAL_LENGTH) == 0) {
                clear.length = ClearType::SPECIAL_LENGTH;
            } else if (length > 0) {
                // The int stops at the "m", so the value reads the same with it or without it.
                clear.orMore = value[length - 1] == 'm';
                clear.length = a.getIntValue();
            }
        } else if (is(name, "number")) {
            clear.number = a.getIntValue();
        }
    }
}

namespace {

void readCell(State& state, const Element& e, int& x, int y) {
    for (int i = 0; i < e.getAttributeNumber(); ++i) {
        const Attribute a = e.getAttribute(i);
        const char* name = a.getName();
        if (is(name, "x")) {
            x = a.getIntValue();
            continue;
        }
        const bool known = is(name, "type") || is(name, "moji") || is(name, "color") || is(name, "jumbo") ||
                           is(name, "center");
        if (!known) {
            continue;
        }
        if (!state.isOnBoard(x, y)) {
            VZ_HALT("\"stage cell is outside the board.\"");
        }
        Cell& cell = state.cell(x, y);
        if (is(name, "type")) {
            cell.type = cellType(a.getValue(), cell.type);
        } else if (is(name, "moji")) {
            cell.moji = mojiOf(a);
        } else if (is(name, "color")) {
            cell.color = static_cast<int>(std::strtoul(valueOf(a), nullptr, 16));
        } else if (is(name, "jumbo")) {
            const int n = a.getIntValue();
            if (n <= 0) {
                continue;
            }
            if (n > state.mWidth - x || n > state.mHeight - y) {
                VZ_HALT("\"stage jumbo square reaches past the board.\"");
            }
            for (int j = 0; j < n; ++j) {
                for (int k = 0; k < n; ++k) {
                    Cell& part = state.cell(x + k, y + j);
                    part.jumbo = n;
                    part.jumboX = x;
                    part.jumboY = y;
                }
            }
        } else {
            float center[2] = {cell.centerX, cell.centerY};
            a.getFloatValues(center, 2);
            cell.centerX = center[0];
            cell.centerY = center[1];
        }
    }
}

void readBoard(State& state, const Element& e, int& x, int& y) {
    if (e.getChildNumber() != state.mHeight) {
        VuroZiv::halt(__FILE__, LINE_HEIGHT_MISMATCH, "\"stage height dosen't match.\"");
    }
    for (int r = 0; r < e.getChildNumber(); ++r) {
        const Element row = e.getChild(r);
        if (!is(row.getName(), "Row")) {
            continue;
        }
        Attribute first;
        if (firstAttributeIs(row, "y", &first)) {
            y = first.getIntValue();
        }
        if (row.getChildNumber() != state.mWidth) {
            VuroZiv::halt(__FILE__, LINE_WIDTH_MISMATCH, "\"stage width dosen't match.\"");
        }
        for (int c = 0; c < row.getChildNumber(); ++c) {
            const Element cell = row.getChild(c);
            if (is(cell.getName(), "Cell")) {
                readCell(state, cell, x, y);
            }
        }
    }
}

void readHands(State& state, const Element& e, int& n) {
    Attribute first;
    if (firstAttributeIs(e, "tokoroten", &first)) {
        state.mTokoroten = valueOf(first)[0] == '\0' ? 0 : first.getIntValue();
    }
    for (int h = 0; h < e.getChildNumber(); ++h) {
        const Element hand = e.getChild(h);
        if (!is(hand.getName(), "Hand")) {
            continue;
        }
        for (int i = 0; i < hand.getAttributeNumber(); ++i) {
            const Attribute a = hand.getAttribute(i);
            const char* name = a.getName();
            if (is(name, "n")) {
                n = a.getIntValue();
            } else if (is(name, "moji")) {
                state.mHands[n].moji = mojiOf(a); // the array's range check stops an index out of range
            } else if (is(name, "infinite")) {
                if (is(a.getValue(), "true")) {
                    state.mHands[n].infinite = true;
                }
            }
        }
    }
}

} // namespace

void loadStage(State& state, const char* fileName) {
    const Document document = Document::create(fileName);
    while (!document.isReady()) {
        document.isError(); // the answer does not matter: a failed read becomes an empty document
    }
    loadStage(state, document);
}

void loadStage(State& state, const Document& document) {
    if (document.getChildNumber() != 1) {
        VZ_HALT("\"stage file must hold one Stage element.\"");
    }
    const Element stage = document.getChild(0);
    Attribute version;
    firstAttributeIs(stage, "version", &version); // read and not used
    // Positions carry over from cell to cell, row to row and hand to hand.
    int x = -1;
    int y = -1;
    int hand = -1;
    for (int i = 0; i < stage.getChildNumber(); ++i) {
        const Element child = stage.getChild(i);
        const char* name = child.getName();
        if (is(name, "StageInfo")) {
            readStageInfo(state, child);
        } else if (is(name, "ClearType")) {
            readClearType(state.mClearType, child);
        } else if (is(name, "State")) {
            readBoard(state, child, x, y);
        } else if (is(name, "Hands")) {
            readHands(state, child, hand);
        }
    }
}
