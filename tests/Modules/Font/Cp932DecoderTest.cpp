#include <src/Cp932Decoder.h>

#include <gtest/gtest.h>

using VuroZiv::Scene::decodeCp932;

TEST(Cp932Decoder, CodesToUnicode) {
    struct Case {
        int code;
        char32_t expected;
    };
    const Case cases[] = {
        {0x20, U' '},
        {0x41, U'A'},
        {0x5C, U'\\'},
        {0x7E, U'~'}, // ASCII
        {0xA1, U'\uFF61'},
        {0xB1, U'\uFF71'},
        {0xDF, U'\uFF9F'}, // half-width kana
        {0x8140, U'\u3000'},
        {0x82A0, U'\u3042'},
        {0x8341, U'\u30A2'},
        {0x889F, U'\u4E9C'}, // space, あ, ア, 亜
        {0x8160, U'\uFF5E'},
        {0x8740, U'\u2460'},
        {0xFA5C, U'\u7E8A'},
        {0xEAA4, U'\u7199'}, // ～, ①, IBM, last
        {0x0A, 0},
        {0x7F, 0},
        {0x80, 0},
        {0xA0, 0},             // controls, gaps
        {0xE0 - 1, U'\uFF9F'}, // 0xDF again
        {0xFD, 0},
        {0x82, 0}, // lone lead byte
        {0x8200, 0},
        {0x823F, 0},
        {0x827F, 0},
        {0x82FD, 0}, // bad trail bytes
        {0x8540, 0},
        {0xEB40, 0}, // unassigned rows
        {0x4142, 0},
        {-1, 0},
        {0x10000, 0}, // not moji codes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeCp932(c.code), c.expected) << std::hex << c.code;
    }
}
