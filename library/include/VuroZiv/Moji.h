#pragma once

#include <string>
#include <string_view>

// Shift-JIS (code page 932) text: the game's text is these bytes everywhere, never converted; conversion to
// UTF-8 happens only at the edges (window title, tools, fonts).
namespace VuroZiv::Moji {

// A byte that opens a two-byte character.
constexpr bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// One-byte half-width katakana.
constexpr bool isHalfWidthKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

// A moji code: first byte * 256 + second byte of a two-byte character; 0 means no character.
constexpr int code(unsigned char first, unsigned char second) { return first * 256 + second; }
inline int code(const char* twoBytes) {
    return code(static_cast<unsigned char>(twoBytes[0]), static_cast<unsigned char>(twoBytes[1]));
}
// The two bytes of a moji code as a string (empty for 0).
std::string bytes(int mojiCode);

// Conversions through iconv's CP932 (Shift-JIS with the NEC and IBM extensions). Bytes that do not convert
// become '?' so that a damaged name still prints.
std::string toUtf8(std::string_view cp932);
std::string toCp932(std::string_view utf8);
// Strict form: false if any character has no mapping.
bool toCp932(std::string_view utf8, std::string& out);

} // namespace VuroZiv::Moji
