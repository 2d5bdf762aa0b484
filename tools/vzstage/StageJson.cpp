/*
 * Builds the JSON text by plain string concatenation in a fixed order of keys. Stage texts pass
 * through jsonString(), which converts and escapes them, while numbers and flags are written bare.
 * Commas are placed by index, before each element except the first, so empty lists come out valid
 * too.
 */
#include "StageJson.h"

#include "GAME/State.h"

#include <VuroZiv/Moji.h>

#include <cstdio>

namespace {

// %g drops trailing zeros and keeps six significant digits: 2.0 becomes 2 and 0.5 stays 0.5.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

// The conversion has to come before the escaping: in CP932 the second byte of a character can
// equal a backslash, while in UTF-8 the bytes of a multi-byte character are all 0x80 or above.
std::string jsonString(const std::string& cp932) {
    const std::string utf8 = VuroZiv::Moji::toUtf8(cp932);
    std::string out = "\"";
    for (const char c : utf8) {
        // char may be signed; without the cast such bytes would be negative and pass the control
        // character test below.
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (b < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", b);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string stageJson(const State& s) {
    std::string j = "{\n";
    j += "  \"number\": " + std::to_string(s.mStageNumber) + ",\n";
    j += "  \"name\": " + jsonString(s.mName) + ",\n";
    j += "  \"width\": " + std::to_string(s.mWidth) + ",\n";
    j += "  \"height\": " + std::to_string(s.mHeight) + ",\n";
    j += "  \"sizeClass\": " + std::to_string(s.mSizeClass) + ",\n";
    j += "  \"nhands\": " + std::to_string(s.mHandNumber) + ",\n";
    j += "  \"tokoroten\": " + std::to_string(s.mTokoroten) + ",\n";
    j += "  \"time\": " + std::to_string(s.mTimeLimit) + ",\n";
    j += "  \"serifs\": [" + jsonString(s.mSerifs[0]) + ", " + jsonString(s.mSerifs[1]) + ", " +
         jsonString(s.mSerifs[2]) + "],\n";
    j += "  \"faces\": [" + std::to_string(s.mFaces[0]) + ", " + std::to_string(s.mFaces[1]) + ", " +
         std::to_string(s.mFaces[2]) + "],\n";
    const ClearType& c = s.mClearType;
    j += "  \"clearType\": {\"type\": " + std::to_string(c.type) + ", \"objects\": [";
    for (int i = 0; i < ClearType::OBJECT_COUNT; ++i) {
        j += (i ? ", " : "") + jsonString(c.object[i]);
    }
    j += "], \"length\": " + std::to_string(c.length) + ", \"orMore\": " + flag(c.orMore) +
         ", \"number\": " + std::to_string(c.number) + "},\n";
    j += "  \"cells\": [";
    // The cells carry no coordinates, so a reader must go by their order in mCells.
    for (int i = 0; i < s.mCells.size(); ++i) {
        const Cell& cell = s.mCells[i];
        // The std::string is needed here: two character pointers cannot be joined with +.
        j += std::string(i ? "," : "") + "\n    {\"type\": " + std::to_string(cell.type) +
             ", \"moji\": " + jsonString(VuroZiv::Moji::bytes(cell.moji)) +
             ", \"color\": " + std::to_string(cell.color) + ", \"jumbo\": " + std::to_string(cell.jumbo) +
             ", \"jumboX\": " + std::to_string(cell.jumboX) + ", \"jumboY\": " + std::to_string(cell.jumboY) +
             ", \"centerX\": " + number(cell.centerX) + ", \"centerY\": " + number(cell.centerY) + "}";
    }
    j += "\n  ],\n";
    j += "  \"hands\": [";
    for (int i = 0; i < s.mHands.size(); ++i) {
        const Hand& h = s.mHands[i];
        j += std::string(i ? "," : "") + "\n    {\"moji\": " + jsonString(VuroZiv::Moji::bytes(h.moji)) +
             ", \"infinite\": " + flag(h.infinite) + "}";
    }
    j += "\n  ]\n}\n";
    return j;
}
