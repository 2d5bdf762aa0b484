#include <VuroZiv/Moji.h>

#include <gtest/gtest.h>

namespace {

using namespace VuroZiv;

TEST(Moji, CodesAndLeadBytes) {
    EXPECT_EQ(Moji::code("\x82\xa0"), 0x82A0); // あ
    EXPECT_EQ(Moji::bytes(0x82A0), "\x82\xa0");
    EXPECT_EQ(Moji::bytes(0), "");
    for (int b : {0x81, 0x9F, 0xE0, 0xFC}) {
        EXPECT_TRUE(Moji::isLeadByte(static_cast<unsigned char>(b))) << b;
    }
    for (int b : {0x80, 0xA0, 0xA1, 0xDF, 0xFD, 0x41}) {
        EXPECT_FALSE(Moji::isLeadByte(static_cast<unsigned char>(b))) << b;
    }
}

TEST(Moji, ConvertsCodePage932BothWays) {
    EXPECT_EQ(Moji::toUtf8("\x83\x94\x83\x46\x83\x8b\x83\x82\x83\x89"), "ヴェルモラ");
    EXPECT_EQ(Moji::toCp932("ヴェルモラ"), "\x83\x94\x83\x46\x83\x8b\x83\x82\x83\x89");
    EXPECT_EQ(Moji::toCp932("①"), "\x87\x40"); // an NEC extension: plain Shift-JIS has no ①
    EXPECT_EQ(Moji::toUtf8("\xb1"), "ｱ");       // half-width katakana
}

TEST(Moji, UnmappedBytesBecomeQuestionMarks) {
    EXPECT_EQ(Moji::toUtf8("a\x82"), "a?"); // a lone lead byte at the end
    EXPECT_EQ(Moji::toCp932("a\xe2\x98\x83z"), "a?z"); // a snowman has no CP932 code
    std::string out;
    EXPECT_FALSE(Moji::toCp932("\xe2\x98\x83", out));
    EXPECT_TRUE(Moji::toCp932("あ", out));
    EXPECT_EQ(out, "\x82\xa0");
}

} // namespace
