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
            continue;
        }
        ASSERT_TRUE(word) << c.line;
        EXPECT_EQ(word->reading, c.reading) << c.line;
        EXPECT_EQ(word->written, c.written) << c.line;
        EXPECT_EQ(word->explanation, c.explanation) << c.line;
    }
}

// The explanation is a gloss that shows whole in the popup's two lines: the first, else the shortest of the
// first sense, else of any sense, else the first gloss's leading phrases; an entry with none is left out.
TEST(EdictEntry, TheExplanationIsAGlossThatShowsWhole) {
    const std::pair<const char*, const char*> cases[] = {
        {"慰霊 [いれい] /(n) consoling the spirits of the dead/(P)/", "consoling the spirits of the dead"},
        {"供養 [くよう] /(n,vs) memorial service for the dead/holding a service/(P)/",
         "memorial service for the dead"},
        {"都道府県 [とどうふけん] /(n) the administrative divisions of the country/its prefectures and "
         "metropolitan districts/prefectures/(P)/",
         "prefectures"},
        {"休止 [きゅうし] /(n) (1) time out (e.g. in sport)/(P)/", "time out"},
        {"画廊 [がろう] /(n) atelier (fre:)/(P)/", "atelier"},
        // Only the second sense shows whole.
        {"長文 [ちょうぶん] /(n) (1) a sentence far too long to be shown in the popup/(2) long text/(P)/",
         "long text"},
        // No gloss shows whole: its leading phrases, parted by commas, do.
        {"沿線 [えんせん] /(adj-no,n) alongside a railway line, bus route, major thoroughfare, etc./(P)/",
         "alongside a railway line; bus route"},
        {"寝冷え [ねびえ] /(n,vs) indisposition (e.g. a cold) caused by getting chilled while sleeping/(P)/",
         nullptr},
    };
    for (auto [line, explanation] : cases) {
        const auto word = parseEdictLine(line);
        if (!explanation) {
            EXPECT_FALSE(word) << line;
            continue;
        }
        ASSERT_TRUE(word) << line;
        EXPECT_EQ(word->explanation, explanation) << line;
        EXPECT_TRUE(Vzdic::fitsShownLines(word->explanation)) << line;
    }
}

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
            EXPECT_FALSE(found) << line << ": " << *found;
        }
    }
}

} // namespace
