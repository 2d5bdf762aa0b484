// The built word lists: every explanation shows whole in the word popup's two lines and in the dictionary
// view's, broken between English words.
#include "GAME/ExplanationLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(WordLists, EveryExplanationShowsWhole) {
    int entries = 0;
    for (const char* name : {"dicQX.csv", "dic2.csv", "dic3.csv", "dic4.csv", "dic_pig.csv"}) {
        std::ifstream in(std::filesystem::path(VZ_WORD_LISTS) / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        for (std::string line; std::getline(in, line);) {
            // reading,written,explanation,special
            const std::size_t a = line.find(',');
            const std::size_t b = line.find(',', a + 1);
            const std::size_t c = line.find(',', b + 1);
            ASSERT_NE(c, std::string::npos) << line;
            const std::string explanation = line.substr(b + 1, c - b - 1);
            EXPECT_TRUE(explanationFitsTwoLines(explanation, POPUP_LINE_BYTES))
                << name << ": " << explanation;
            EXPECT_TRUE(explanationFitsTwoLines(explanation, DICTIONARY_LINE_BYTES))
                << name << ": " << explanation;
            ++entries;
        }
    }
    EXPECT_GT(entries, 1000);
}

} // namespace
