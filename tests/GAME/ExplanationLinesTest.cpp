// How a word's explanation is laid on the popup's and the dictionary view's two lines, on real entries of
// the word lists: the break falls between English words, never inside one.
#include "GAME/ExplanationLines.h"

#include <gtest/gtest.h>

namespace {

TEST(ExplanationLines, BreaksAtTheLastSpaceWithinTheLine) {
    struct Case {
        const char* explanation;
        int bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"department of a university", POPUP_LINE_BYTES, "department of a\nuniversity"},
        {"department of a university", DICTIONARY_LINE_BYTES, "department of a university"},
        {"comic strip with dramatic story", POPUP_LINE_BYTES, "comic strip with\ndramatic story"},
        {"comic strip with dramatic story", DICTIONARY_LINE_BYTES, "comic strip with dramatic\nstory"},
        {"consoling the spirits of the dead", POPUP_LINE_BYTES, "consoling the spirits of\nthe dead"},
        {"memorial service for the", POPUP_LINE_BYTES, "memorial service for the"}, // exactly one line
        {"rice gruel containing vegetables; fish; etc.", POPUP_LINE_BYTES,
         "rice gruel containing\nvegetables; fish; etc."},
        // One word longer than the line has no space to break at: it is cut after the line's last byte.
        {"supercalifragilisticexpialidocious", POPUP_LINE_BYTES, "supercalifragilisticexpi\nalidocious"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(breakExplanation(c.explanation, c.bytes), c.shown) << c.explanation << " in " << c.bytes;
    }
}

TEST(ExplanationLines, DoubleByteCharactersStayWhole) {
    // "a" and then twelve double-byte characters: the line ends before the one that would pass 24 bytes.
    std::string text = "a";
    for (int i = 0; i < 12; ++i) {
        text += "\x82\xa0"; // あ
    }
    EXPECT_EQ(breakExplanation(text, POPUP_LINE_BYTES), text.substr(0, 23) + "\n" + text.substr(23));
    // A second byte of 0x20 does not exist in CP932, so a space is always a space: "あ あ..." breaks at it.
    const std::string spaced =
        "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0 \x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0"
        "\x82\xa0\x82\xa0\x82\xa0";
    EXPECT_EQ(breakExplanation(spaced, POPUP_LINE_BYTES), spaced.substr(0, 10) + "\n" + spaced.substr(11));
}

TEST(ExplanationLines, TellsWhatShowsWholeInTwoLines) {
    const std::pair<const char*, bool> cases[] = {
        {"dog", true},
        {"consoling the spirits of the dead", true},
        {"traditional ordering of the Japanese syllabary", true},   // 23 and 22 bytes
        {"rank; ranking wrestler in the makuuchi division", false}, // a second line of 24 bytes
        {"supercalifragilisticexpialidocious", false},              // only a cut word would show it
    };
    for (auto [explanation, fits] : cases) {
        EXPECT_EQ(explanationFitsTwoLines(explanation, POPUP_LINE_BYTES), fits) << explanation;
    }
}

} // namespace
