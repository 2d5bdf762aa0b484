/*
 * Pins down the picture pieces that clearSentence lays out for a ClearType: their sheet, screen
 * position and source position. Each test fills in a ClearType, calls clearSentence and checks the
 * returned vector, whose order is part of the expected result. expectPieces compares a whole
 * sentence or just its first pieces with a table, while widths, tint and backdrop are checked on
 * single pieces.
 */
#include "Sequence/Free/ClearSentence.h"
#include "GAME/ClearType.h"

#include <gtest/gtest.h>

using Sequence::Free::clearSentence;
using Sequence::Free::SentencePiece;

namespace {

// Only the fields the tables compare; width, srcWidth, color and backdrop need their own EXPECT
// lines.
struct Where {
    SentencePiece::Sheet sheet;
    int x, y, srcX, srcY;
};

void expectPieces(const std::vector<SentencePiece>& pieces, const std::vector<Where>& expected) {
    // A size mismatch leaves this helper at once, so the loop never reads past the end of pieces;
    // the calling test still carries on.
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pieces[i].sheet, expected[i].sheet) << "piece " << i;
        EXPECT_EQ(pieces[i].x, expected[i].x) << "piece " << i;
        EXPECT_EQ(pieces[i].y, expected[i].y) << "piece " << i;
        EXPECT_EQ(pieces[i].srcX, expected[i].srcX) << "piece " << i;
        EXPECT_EQ(pieces[i].srcY, expected[i].srcY) << "piece " << i;
    }
}

constexpr auto C = SentencePiece::CLEARCOND;

TEST(ClearSentence, WordsOfALengthOrMore) {
    ClearType clear;
    clear.type = ClearType::WORDS_OF_LENGTH;
    clear.length = 5;
    clear.orMore = true;
    clear.number = 3;
    const auto pieces = clearSentence(clear);
    // Piece 0 is the length 5 and piece 9 the count 3. A lone 3 is cut from srcX 40, but from srcX
    // 47 as one of several digits, as in the chain of 123 below.
    expectPieces(pieces, {{C, 17, 548, 0, 96},
                          {C, 47, 547, 200, 124},
                          {C, 79, 547, 200, 157},
                          {C, 115, 547, 200, 189},
                          {C, 148, 546, 200, 220},
                          {C, 181, 547, 120, 91},
                          {C, 213, 546, 120, 122},
                          {C, 245, 546, 120, 154},
                          {C, 278, 546, 120, 187},
                          {C, 311, 548, 40, 186},
                          {C, 341, 548, 80, 0},
                          {C, 372, 547, 80, 30},
                          {C, 405, 547, 80, 62}});
    EXPECT_EQ(pieces[0].color, 0xFFFFEE5Eu); // numbers are tinted
    EXPECT_EQ(pieces[1].color, 0xFFFFFFFFu);
    EXPECT_EQ(pieces[9].color, 0xFFFFEE5Eu);
}

TEST(ClearSentence, TwoLettersOrMoreIsOneWordPicture) {
    ClearType clear;
    clear.type = ClearType::WORDS_OF_LENGTH;
    clear.length = 2;
    clear.orMore = true;
    clear.number = 12;
    const auto pieces = clearSentence(clear);
    ASSERT_GE(pieces.size(), 4u);
    // No number for the length: straight to the closing words of the length, then the count with two digits.
    expectPieces({pieces.begin(), pieces.begin() + 5}, {{C, 20, 546, 120, 122},
                                                        {C, 52, 546, 120, 154},
                                                        {C, 85, 546, 120, 187},
                                                        {C, 123, 548, 47, 126},
                                                        {C, 143, 548, 47, 156}});
    // Digits of a longer number are squeezed: 24 source pixels drawn 20 wide, which is also the
    // step from x = 123 to 143.
    EXPECT_EQ(pieces[3].width, 20);
    EXPECT_EQ(pieces[3].srcWidth, 24);
}

TEST(ClearSentence, ObjectsAreTilesWithGlyphsJoinedByCommas) {
    ClearType clear;
    clear.type = ClearType::WORDS_WITH_OBJECTS;
    clear.object[0] = "\x82\xa0\x82\xa2"; // あい
    clear.object[1] = "\x82\xa4";         // う
    clear.length = -1;
    clear.number = 1000; // too many to show: no digits
    const auto pieces = clearSentence(clear);
    // Each kana gives two pieces at one spot, the panel and then its glyph, and the next tile of
    // the same object sits 40 further on. Glyphs are 194 wide in the source, so srcX 388, 776 and
    // 1164 are columns 2, 4 and 6.
    const std::vector<Where> head = {
        {SentencePiece::PANEL, 17, 543, 1400, 218},
        {SentencePiece::MOJI, 17, 543, 388, 0},
        {SentencePiece::PANEL, 57, 543, 1400, 218},
        {SentencePiece::MOJI, 57, 543, 776, 0},
        {C, 94, 548, 160, 188},
        {SentencePiece::PANEL, 132, 543, 1400, 218},
        {SentencePiece::MOJI, 132, 543, 1164, 0},
        {C, 172, 548, 120, 0},
        {C, 202, 549, 120, 31},
        {C, 232, 547, 120, 59},
        {C, 262, 546, 240, 0},
    };
    // Keeps the iterator range below inside the vector and makes sure that back() is a piece
    // beyond the head.
    ASSERT_GT(pieces.size(), head.size());
    expectPieces({pieces.begin(), pieces.begin() + static_cast<long>(head.size())}, head);
    EXPECT_TRUE(pieces[0].backdrop);
    EXPECT_EQ(pieces[1].width, 40);
    EXPECT_EQ(pieces[1].srcWidth, 194);
    // The special-length words (x += 133) have no closing pair; then the count, without its number.
    const SentencePiece& last = pieces.back();
    EXPECT_EQ(last.srcY, 62);
    EXPECT_EQ(last.x, 172 + 90 + 133 + 35 + 64);
}

TEST(ClearSentence, FixedSentencesAndUnknownTypes) {
    ClearType clear;
    clear.type = ClearType::FILL_BOARD;
    EXPECT_EQ(clearSentence(clear).size(), 10u);
    EXPECT_EQ(clearSentence(clear).back().x, 306);
    clear.type = ClearType::FILL_STARS;
    EXPECT_EQ(clearSentence(clear).size(), 9u);
    EXPECT_EQ(clearSentence(clear)[4].srcY, 188);
    clear.type = 7;
    EXPECT_TRUE(clearSentence(clear).empty());
    clear.type = 0;
    EXPECT_TRUE(clearSentence(clear).empty());

    clear.type = ClearType::CHAIN;
    clear.length = 123;
    clear.number = 4;
    // The sentence starts at x = 17, so the digits land on 22, 42 and 64 and the first word on 17
    // + 66 = 83.
    const auto chain = clearSentence(clear);
    // Three digits at x + 5, x + 25 and x + 47, then the words from x + 66.
    expectPieces({chain.begin(), chain.begin() + 4},
                 {{C, 22, 548, 47, 126}, {C, 42, 548, 47, 156}, {C, 64, 548, 47, 186}, {C, 83, 548, 80, 94}});
}

} // namespace
