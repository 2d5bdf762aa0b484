#pragma once

namespace VuroZiv::Scene {

// The Unicode character of a moji code, 0 when the code has none. One-byte codes: 0x20-0x7E are ASCII,
// 0xA1-0xDF half-width katakana; two-byte codes are decoded as code page 932 (through iconv, once per
// process, into a table).
char32_t decodeCp932(int code);

} // namespace VuroZiv::Scene
