/*
 * Feeds single EDICT lines to the parser and compares the reading, the written form and the
 * explanation, or expects no word at all. Separate tables cover how a gloss is cut to length and
 * which term makes an entry unfit. Every case is a plain string, so no files are involved.
 */
#include "EdictEntry.h"

#include <gtest/gtest.h>

namespace {

using Vzdic::parseEdictLine;

TEST(EdictEntry, TakesCommonWordsWithShowableReadings) {
    struct Case {
        const char* line;
        const char* reading; // nullptr: the line is left out
        const char* written;
        const char* explanation;
    };
    // A word without brackets supplies its own reading. Katakana in a reading turns into hiragana,
    // but ー and ヴ stay as they are: ヴァイオリン gives ヴぁいおりん.
    const Case cases[] = {
        {"学校 [がっこう] /(n) school/(P)/", "がっこう", "学校", "school"},
        {"兎 [うさぎ] /(n) (uk) rabbit/hare/(P)/", "うさぎ", "うさぎ", "rabbit"}, // usually kana
        {"テレビ /(n) (abbr) television/TV/(P)/", "てれび", "テレビ", "television"},
        {"ヴァイオリン /(n) violin/(P)/", "ヴぁいおりん", "ヴァイオリン", "violin"},
        {"コーヒー /(n) coffee/(P)/", "こーひー", "コーヒー", "coffee"},
        {"学校 [がっこう] /(n) school/", nullptr, "", ""},             // not common
        {"悪口 [わるくち] /(n) (derog) insult/(P)/", nullptr, "", ""}, // offensive
        {"X [えっくす] /(n) (X) explicit/(P)/", nullptr, "", ""},
        {"昔 [むかし] /(n) (arch) olden/(P)/", nullptr, "", ""},
        {"木 [き] /(n) tree/(P)/", nullptr, "", ""}, // one character
        {"ＤＮＡ [ディーエヌエー] /(n) DNA/(P)/", "でぃーえぬえー", "ＤＮＡ", "DNA"},
        {"超特急列車 [ちょうとっきゅうれっしゃ] /(n) express/(P)/", nullptr, "", ""}, // 9 characters
        {"ヵ月 [かげつ] /(n) months/(P)/", "かげつ", "ヵ月", "months"},
        {"ヶ所 [ヶしょ] /(n) places/(P)/", nullptr, "", ""}, // ヶ has no piece
        {"a・b [え・び] /(n) dotted/(P)/", nullptr, "", ""},
    };
    for (const auto& c : cases) {
        const auto word = parseEdictLine(c.line);
        if (!c.reading) {
            EXPECT_FALSE(word) << c.line;
            // There is no word to look into, so the comparisons below must be skipped.
            continue;
        }
        // Stops the test here, since reading through an empty result would be undefined.
        ASSERT_TRUE(word) << c.line;
        EXPECT_EQ(word->reading, c.reading) << c.line;
        EXPECT_EQ(word->written, c.written) << c.line;
        EXPECT_EQ(word->explanation, c.explanation) << c.line;
    }
}

// Notes in brackets go and a comma becomes a semicolon. Whole words are kept while they fit:
// "person lacking common" has 21 bytes, and "sense" would make it 27. A single word that is too
// long has no boundary to use and is cut after 24 letters.
TEST(EdictEntry, GlossesAreShortenedOnWordBoundaries) {
    const std::pair<const char*, const char*> cases[] = {
        {"(n) (1) time out (e.g. in sport)", "time out"},
        {"atelier (fre:)", "atelier"},
        {"an explanation, with a comma, that is much too long", "an explanation; with a"},
        {"supercalifragilisticexpialidocious", "supercalifragilisticexpi"},
        {"person lacking common sense", "person lacking common"},
    };
    for (auto [gloss, expected] : cases) {
        const std::string shortened = Vzdic::shortenGloss(gloss);
        EXPECT_EQ(shortened, expected) << gloss;
        EXPECT_LE(shortened.size(), Vzdic::EXPLANATION_BYTES);
    }
}

// The result is the search term, not the word in the gloss: "prostitute" reports "prostitut", and
// "Sex Position" comes back in lower case.
TEST(EdictEntry, FindsUnfitMeaningsInTheFirstSenseOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"殺す [ころす] /(v5s,vt) (1) to kill/to slay/(v5s,vt) (2) to suppress/(P)/", "kill"},
        {"自殺 [じさつ] /(n,adj-no,vs) suicide/(P)/", "suicide"},
        {"ラーゲ /(n) Sex Position (ger: Lage)/(P)/", "sex position"}, // any case
        {"売春婦 [ばいしゅんふ] /(n) prostitute/(P)/", "prostitut"},   // a word beginning
        {"死体 [したい] /(n) dead body/(P)/", "dead body"},
        {"菜種 [なたね] /(n) rapeseed/coleseed/(P)/", nullptr}, // whole words only
        {"スキル /(n) skill/(P)/", nullptr},
        {"不純 [ふじゅん] /(adj-na,n) impure/adulterated/(P)/", nullptr},
        {"体 [からだ] /(n) (1) body/(n) (2) corpse/(P)/", nullptr}, // a later sense is not the word's meaning
        {"性別 [せいべつ] /(n) gender/distinction of sex/(P)/", nullptr},
        {"no glosses at all", nullptr},
    };
    for (auto [line, term] : cases) {
        const auto found = Vzdic::unfitTerm(line);
        if (term) {
            EXPECT_EQ(found.value_or("(fit)"), term) << line;
        } else {
            // The message is built only when the check fails, and then found does hold a value to
            // print.
            EXPECT_FALSE(found) << line << ": " << *found;
        }
    }
}

} // namespace
