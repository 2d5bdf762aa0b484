/*
 * Fills a State from a stage document. The overload taking a file name waits for the document and
 * passes it to the other, which walks the children of the Stage element in file order and hands
 * each to the reader for its name; other names are skipped. StageInfo has to come ahead of State
 * and Hands, because it sizes the board and the piece list they fill. Cells gather in a local
 * StageBoard and reach the State at the end.
 */
#include "GAME/LoadStage.h"

#include "GAME/StageBoardReader.h"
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

// The lines these three reports have always named, whatever line raises them.
constexpr StageReportLines LINES{__FILE__, 85, 132, 145};

// Shift-JIS keywords.
constexpr const char* SPECIAL_LENGTH = "\x89\x5F\x8B\xBE"; // 雲鏡
constexpr unsigned char COMMA_FIRST = 0x81;                // 、 = 0x81 0x41
constexpr unsigned char COMMA_SECOND = 0x41;

// A null name matches no keyword.
bool is(const char* name, const char* keyword) {
    return name && std::strcmp(name, keyword) == 0;
}

// Turns a null value into "", which strlen and strcmp can take.
const char* valueOf(const Attribute& a) {
    const char* value = a.getValue();
    return value ? value : "";
}

// The first attribute of an element if it has the given name.
bool firstAttributeIs(const Element& e, const char* name, Attribute* out) {
    if (e.getAttributeNumber() < 1) {
        return false; // not allowed in stage files; read as "not named so"
    }
    *out = e.getAttribute(0);
    // *out is filled even when the name differs.
    return is(out->getName(), name);
}

void readStageInfo(State& state, StageBoard& board, const Element& e) {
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
    // Attributes may come in any order, so the sizes are checked and passed on after the whole
    // loop.
    if (state.mHandNumber < 1) {
        haltStageSizeUnknown(LINES);
    }
    sizeStageBoard(board, state.mWidth, state.mHeight, LINES);
    if (state.mHandNumber > State::MAX_HANDS) {
        VZ_HALT("\"stage has more than 9999 pieces.\"");
    }
    state.setBoardSize(state.mWidth, state.mHeight, state.mHandNumber);
}

void readObjects(ClearType& clear, const char* value) {
    for (std::string& object : clear.object) {
        // Text is appended to the objects below, so that of an earlier reading has to go first.
        object.clear();
    }
    const std::size_t length = std::strlen(value);
    int current = 0;
    // Going two bytes at a time keeps the halves of neighbouring characters from pairing up as a
    // comma; it expects double-byte characters throughout. The bytes 82 A0 81 41 82 A2 give
    // object[0] = 82 A0 and object[1] = 82 A2.
    for (std::size_t i = 0; i < length; i += 2) {
        const unsigned char first = static_cast<unsigned char>(value[i]);
        const unsigned char second = i + 1 < length ? static_cast<unsigned char>(value[i + 1]) : 0;
        if (first == COMMA_FIRST && second == COMMA_SECOND) {
            // A fifth comma ends the list; whatever follows it is ignored.
            if (++current == ClearType::OBJECT_COUNT) {
                return;
            }
            continue;
        }
        clear.object[current].append(value + i, i + 1 < length ? 2 : 1);
    }
}

} // namespace

// Attributes missing from the element leave their fields as they were, and an empty length changes
// neither length nor orMore.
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
                // "5m" gives orMore = true and length 5; "5" gives false and 5.
                clear.length = a.getIntValue();
            }
        } else if (is(name, "number")) {
            clear.number = a.getIntValue();
        }
    }
}

namespace {

// n belongs to the caller and keeps its value between pieces, so a Hand's n attribute has to stand
// before its moji and infinite; otherwise they go to the piece numbered before.
void readHands(State& state, const Element& e, int& n) {
    Attribute first;
    if (firstAttributeIs(e, "tokoroten", &first)) {
        // An empty value counts as 0; without the attribute mTokoroten stays as it is.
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
                state.mHands[n].moji = stageMoji(a); // the array's range check stops an index out of range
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
    try {
        loadStage(state, document);
    } catch (...) {
        // The other overload does not know the file's name, so the fault is described here; the
        // rethrow passes the same exception on.
        describeStageFileFault(fileName, document);
        throw;
    }
}

void loadStage(State& state, const Document& document) {
    // The empty document of a failed read has no children and stops here.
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
    StageBoard board;
    for (int i = 0; i < stage.getChildNumber(); ++i) {
        const Element child = stage.getChild(i);
        const char* name = child.getName();
        if (is(name, "StageInfo")) {
            readStageInfo(state, board, child);
        } else if (is(name, "ClearType")) {
            readClearType(state.mClearType, child);
        } else if (is(name, "State")) {
            readStageRows(board, child, x, y, LINES);
        } else if (is(name, "Hands")) {
            readHands(state, child, hand);
        }
    }
    // Copied last: a file that fails earlier puts none of its cells into the State, though other
    // fields may have changed already.
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        state.mCells[static_cast<int>(i)] = board.cells[i];
    }
}
