// The committed stages: the list and the stage files agree, every file loads, and the set as a whole holds
// what the free series and the tutorial promise the player.
#include "GAME/State.h"
#include "Sequence/Stage/StageList.h"

#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Document.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the committed stage data against itself: the list in stages.txt, the numbered stage
// files, their .moves solutions and the measurements in ladder.tsv, all read from one folder. The
// fixture parses the list afresh for each test. Most tests then walk its entries, turn an entry's
// number into a file name and parse that file into a State to inspect. The ladder rules are the
// exception: they are judged from the rows of ladder.tsv alone, so they hold for the stages only
// as long as the test that ties the table to the files passes too.
const std::filesystem::path FOLDER = STAGES_FOLDER;

// Binary mode keeps the bytes as committed, which the parser's explicit length and the CRC below
// both depend on. A file that cannot be opened gives an empty string rather than an error.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number alone picks the file: 1101 reads stg1101.txt. Each call reads and parses again, so
// callers share no State.
std::unique_ptr<State> loadStage(int number) {
    const std::string bytes = readAll(FOLDER / ("stg" + std::to_string(number) + ".txt"));
    const auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
    return std::make_unique<State>(number, nullptr, nullptr, document);
}

class StagesContent : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string bytes = readAll(FOLDER / "stages.txt");
        // A fatal failure in SetUp keeps the test body from running. Without it, loops over an
        // empty list would pass without checking a single stage.
        ASSERT_FALSE(bytes.empty());
        const auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
        Sequence::loadStageList(&list, document);
    }
    Sequence::StageList list;
};

TEST_F(StagesContent, ListAndStageFilesAgree) {
    // Filled from the list in the first loop, then used in the second to look the files up the
    // other way round.
    std::set<int> listed;
    for (const auto& [series, entry] : list.entries()) {
        const int number = entry.stageNumber();
        SCOPED_TRACE("stage " + std::to_string(number));
        EXPECT_TRUE(listed.insert(number).second) << "listed twice";
        std::unique_ptr<State> state;
        // Fatal on purpose: after a throw state would still be null, and the next lines
        // dereference it.
        ASSERT_NO_THROW(state = loadStage(number));
        EXPECT_EQ(state->mStageNumber, number);
        EXPECT_GT(state->mWidth * state->mHeight, 0);
        // The clear condition is written both in the list and in the stage file. Comparing field
        // by field lets a failure show which part differs.
        const ClearType& a = entry.clearType;
        const ClearType& b = state->mClearType;
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.length, b.length);
        EXPECT_EQ(a.orMore, b.orMore);
        EXPECT_EQ(a.number, b.number);
        for (int i = 0; i < ClearType::OBJECT_COUNT; ++i) {
            EXPECT_EQ(a.object[i], b.object[i]);
        }
        EXPECT_GE(difficultyIndex(entry), 0);
        EXPECT_FALSE(entry.name.empty());
        // Either 0 or a number from 3 to 13; 1, 2 and 14 fail.
        EXPECT_TRUE(entry.music == 0 || (entry.music >= 3 && entry.music <= 13)) << entry.music;
        EXPECT_TRUE(std::filesystem::exists(FOLDER / ("stg" + std::to_string(number) + ".moves")))
            << "a stage without its solution";
    }
    // And no stage file is left out of the list.
    for (const auto& file : std::filesystem::directory_iterator(FOLDER)) {
        const std::string name = file.path().filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test. It passes
        // over stages.txt, which begins with "sta", and the extension keeps the .moves files out.
        if (name.rfind("stg", 0) == 0 && file.path().extension() == ".txt") {
            // Skips the three letters of "stg"; atoi stops at the first character that is no
            // digit, so "stg1101.txt" gives 1101.
            EXPECT_TRUE(listed.count(std::atoi(name.c_str() + 3))) << name << " is not in stages.txt";
        }
    }
}

TEST_F(StagesContent, SeriesHoldTheirStagesAndDifficulties) {
    std::map<int, int> perSeries;
    for (const auto& [series, entry] : list.entries()) {
        ++perSeries[series];
        SCOPED_TRACE("stage " + entry.number);
        if (series == 1 || series == 11) {
            EXPECT_EQ(entry.difficulty, "E"); // open from the start
        } else if (series == 2) {
            EXPECT_TRUE(entry.difficulty == "N" || entry.difficulty == "H") << entry.difficulty;
        }
    }
    // A series with no entries is created here with a count of 0, so it fails the expectation
    // instead of throwing.
    EXPECT_GE(perSeries[1], 20);
    EXPECT_GE(perSeries[2], 20);
    std::set<int> lessons;
    for (const auto& [series, entry] : list.series(11)) {
        lessons.insert(entry.stageNumber());
    }
    // Equality works both ways: a missing lesson fails, and so does a ninth one until its number
    // is added here. The order in the list does not matter, since a set sorts.
    EXPECT_EQ(lessons, (std::set<int>{1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108}));
}

TEST_F(StagesContent, TheFreeSeriesUseEveryKindOfSquareAndCondition) {
    // These collect over series 1 and 2 together and are judged once after the loop. A feature
    // needs just one stage in either series, so removing the last stage that has it breaks the
    // test.
    std::set<int> cellTypes;
    std::set<int> clearKinds;
    bool jumbo = false, tokoroten = false, infinite = false, timed = false, special = false;
    for (const auto& [series, entry] : list.entries()) {
        if (series != 1 && series != 2) {
            continue;
        }
        const auto state = loadStage(entry.stageNumber());
        clearKinds.insert(state->mClearType.type);
        special = special || state->mClearType.length == ClearType::SPECIAL_LENGTH;
        for (const Cell& c : state->mCells) {
            cellTypes.insert(c.type);
            jumbo = jumbo || c.jumbo >= 2;
        }
        for (const Hand& h : state->mHands) {
            infinite = infinite || h.infinite;
        }
        tokoroten = tokoroten || state->mTokoroten > 0;
        timed = timed || state->mTimeLimit > 0;
    }
    // The bound follows the enumeration: a cell type added below CELL_TYPE_COUNT fails here until
    // a stage of series 1 or 2 uses it.
    for (int type = 0; type < CELL_TYPE_COUNT; ++type) {
        EXPECT_TRUE(cellTypes.count(type)) << "no cell of type " << type;
    }
    EXPECT_EQ(clearKinds, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(jumbo && tokoroten && infinite && timed && special);
}

TEST_F(StagesContent, TutorialLinesFitTheBalloon) {
    for (const auto& [series, entry] : list.series(11)) {
        const auto state = loadStage(entry.stageNumber());
        for (const std::string& serif : state->mSerifs) {
            SCOPED_TRACE(VuroZiv::Moji::toUtf8(serif));
            EXPECT_FALSE(serif.empty());
            std::size_t start = 0;
            // Less-or-equal gives a text that ends in a line feed one more pass, for its empty
            // last line. For "ab\ncd" (5 bytes) the passes measure 0 to 2 and 3 to 5, then start
            // becomes 6 and the loop ends.
            while (start <= serif.size()) {
                // Without a further line feed find returns npos, the largest value, and min turns
                // it into the end of the text.
                const std::size_t end = std::min(serif.find('\n', start), serif.size());
                // The width is counted in bytes: a full-width character takes two in CP932, so 22
                // of them make 44.
                EXPECT_LE(end - start, 44u) << "a line wider than 22 full-width characters";
                start = end + 1;
            }
        }
    }
}

// Counts the lines that begin with "place"; the comparison adds 1 or 0. A file that cannot be
// opened counts 0 drops, and ListAndStageFilesAgree is the test that demands the file.
int dropsOfSolution(int number) {
    std::ifstream in(FOLDER / ("stg" + std::to_string(number) + ".moves"));
    int drops = 0;
    for (std::string line; std::getline(in, line);) {
        drops += line.rfind("place", 0) == 0;
    }
    return drops;
}

// What makes two stages the same puzzle: the board and the pieces.
std::string puzzleOf(const State& s) {
    // The size has to be in the key: the same twelve cells could form a 2x6 or a 3x4 board. The
    // separators keep neighbouring numbers apart, so 1 and 12 do not read like 11 and 2. Name,
    // clear condition and time limit stay out, so stages that differ only in those count as the
    // same puzzle.
    std::string key = std::to_string(s.mWidth) + "x" + std::to_string(s.mHeight) + ":";
    for (const Cell& c : s.mCells) {
        key += std::to_string(c.type) + "," + std::to_string(c.moji) + "," + std::to_string(c.color) + "," +
               std::to_string(c.jumbo) + ";";
    }
    for (const Hand& h : s.mHands) {
        // Hands enter in their stored order, so the same pieces in another order make a different
        // key. The star sets an infinite hand apart from a single one.
        key += std::to_string(h.moji) + (h.infinite ? "*" : "") + " ";
    }
    return key + "t" + std::to_string(s.mTokoroten);
}

TEST_F(StagesContent, StagesAreDistinctNamedAndFairlyTimed) {
    std::map<std::string, int> names, puzzles;
    for (const auto& [series, entry] : list.entries()) {
        const int number = entry.stageNumber();
        SCOPED_TRACE("stage " + std::to_string(number));
        // emplace leaves an existing entry alone, so on a clash the map still holds the earlier
        // stage's number for the message to name.
        EXPECT_TRUE(names.emplace(entry.name, number).second)
            << "named like stage " << names[entry.name] << ": " << VuroZiv::Moji::toUtf8(entry.name);
        const auto state = loadStage(number);
        EXPECT_TRUE(puzzles.emplace(puzzleOf(*state), number).second)
            << "the same board and pieces as stage " << puzzles[puzzleOf(*state)];
        // A negative limit exempts the stage from the check; a limit of 0 is held to it.
        if (state->mTimeLimit >= 0) {
            // A person needs time to read the board: more of it at the gentler difficulties.
            const int perDrop = difficultyIndex(entry) <= 1 ? 10 : 6;
            // A solution of 12 drops asks for a limit of at least 120 at difficulty index 0 or 1,
            // and of at least 72 above that.
            EXPECT_GE(state->mTimeLimit, perDrop * dropsOfSolution(number));
        }
    }
}

TEST_F(StagesContent, TheStoryChaptersTeachTheirSquaresAndRiseInDifficulty) {
    // What each chapter stands for, seen in every one of its stages.
    const auto teaches = [](int chapter, const State& s) {
        int stars = 0, slides = 0, turns = 0, bigs = 0;
        for (const Cell& c : s.mCells) {
            stars += c.type == CELL_STAR;
            slides += isSlideType(c.type);
            turns += isTurnType(c.type);
            bigs += c.jumbo >= 2;
        }
        switch (chapter) {
        case 1:
            return stars > 0;
        case 2:
            return slides > 0;
        case 3:
            return turns > 0;
        case 4:
            return bigs > 0;
        case 5:
            return s.mClearType.type == ClearType::CHAIN;
        default:
            // Counts kinds, not cells: five stars alone make 1 and fail, while one star and one
            // slide make 2 and pass.
            return (stars > 0) + (slides > 0) + (turns > 0) + (bigs > 0) >= 2;
        }
    };
    const std::set<std::string> allowed[6] = {{"E"}, {"E", "N"}, {"N"}, {"N", "H"}, {"H"}, {"H", "L"}};
    std::vector<int> numbers;
    // Chapter 0 matches no real chapter, so the first stage is not compared with anything.
    int previousChapter = 0, previousIndex = 0;
    for (const auto& [series, entry] : list.series(10)) {
        const int number = entry.stageNumber();
        numbers.push_back(number);
        SCOPED_TRACE("stage " + std::to_string(number));
        // The tens digit is the chapter: 1048 gives 48 / 10 = 4, its eighth stage.
        const int chapter = (number - 1000) / 10;
        // Must stop the test, because chapter - 1 indexes the six sets of allowed on the next
        // line.
        ASSERT_TRUE(chapter >= 1 && chapter <= 6);
        EXPECT_TRUE(allowed[chapter - 1].count(entry.difficulty)) << entry.difficulty;
        // The comparison starts over with each chapter, so a chapter may open easier than the last
        // one closed.
        if (chapter == previousChapter) {
            EXPECT_GE(difficultyIndex(entry), previousIndex) << "easier than the stage before it";
        }
        previousChapter = chapter;
        previousIndex = difficultyIndex(entry);
        EXPECT_TRUE(teaches(chapter, *loadStage(number)));
    }
    std::vector<int> expected;
    // Builds 1011 to 1018, then 1021 to 1028, up to 1068: 48 numbers. As vectors are compared, a
    // stage out of order fails just like a missing one.
    for (int chapter = 1; chapter <= 6; ++chapter) {
        for (int i = 1; i <= 8; ++i) {
            expected.push_back(1000 + 10 * chapter + i);
        }
    }
    EXPECT_EQ(numbers, expected) << "the story stages, in chapter order";
}

// Splits each line at its tabs and keeps empty cells, so "a", two tabs and "b" give three cells.
// An empty line gives one empty cell, and a file that cannot be opened gives no rows.
std::vector<std::vector<std::string>> readTable(const std::filesystem::path& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            cells.push_back(line.substr(start, tab - start));
        }
        // The text after the last tab, or the whole line if it has none.
        cells.push_back(line.substr(start));
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The measured ladder describes the stages as they are: a row per listed stage, made from the same file.
TEST_F(StagesContent, TheLadderTableMeasuresTheStagesAsCommitted) {
    const auto rows = readTable(FOLDER / "ladder.tsv");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"stage", "series", "difficulty", "drops", "positions",
                                                 "random", "tries", "greedy", "crc32"}));
    std::map<int, std::vector<std::string>> byStage;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Fatal, since the cells are read by index up to r[8] further down.
        ASSERT_EQ(rows[i].size(), 9u) << "row " << i;
        EXPECT_TRUE(byStage.emplace(std::atoi(rows[i][0].c_str()), rows[i]).second)
            << "row " << i << " twice";
    }
    for (const auto& [series, entry] : list.entries()) {
        const int number = entry.stageNumber();
        SCOPED_TRACE("stage " + std::to_string(number));
        const auto row = byStage.find(number);
        ASSERT_NE(row, byStage.end()) << "not measured";
        // A reference into byStage, so the row may be erased only after the last use of r.
        const std::vector<std::string>& r = row->second;
        EXPECT_EQ(r[1], std::to_string(series));
        EXPECT_EQ(r[2], entry.difficulty);
        EXPECT_EQ(r[3], std::to_string(dropsOfSolution(number)));
        const int clears = std::atoi(r[5].c_str());
        const int tries = std::atoi(r[6].c_str());
        EXPECT_GT(std::atol(r[4].c_str()), 0);
        EXPECT_TRUE(tries > 0 && clears >= 0 && clears <= tries) << r[5] << " of " << r[6];
        EXPECT_TRUE(r[7] == "yes" || r[7] == "no") << r[7];
        const std::string bytes = readAll(FOLDER / ("stg" + std::to_string(number) + ".txt"));
        char crc[16];
        // Eight lower-case hex digits with leading zeros, the form the table must use for the text
        // comparison to match: 0x1a2b becomes 00001a2b.
        std::snprintf(
            crc, sizeof(crc), "%08lx",
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        // The checksum covers the raw bytes, so even an edit to white space fails until the
        // stage's row is renewed.
        EXPECT_EQ(r[8], crc) << "the stage changed since it was measured";
        byStage.erase(row);
    }
    // Every listed stage has taken its row out by now; what remains has no entry in the list.
    EXPECT_TRUE(byStage.empty()) << "a row of an unlisted stage, such as " << byStage.begin()->first;
}

// Every series and the story keep the ladder's rules: how often random play may clear a stage at each
// difficulty and whether a hasty greedy player may; a series or chapter rises by difficulty and, within one
// difficulty, by the solver's effort (a chapter by effort throughout); and each difficulty takes, at its
// median, at least twice the solver's effort of the one below.
TEST_F(StagesContent, EverySeriesKeepsTheLadderRules) {
    struct Rule {
        int randomPercent;
        const char* greedy; // nullptr: either
    };
    const std::map<std::string, Rule> rules = {
        {"E", {50, "yes"}}, {"N", {20, nullptr}}, {"H", {5, "no"}}, {"L", {1, "no"}}, {"X", {1, "no"}}};
    std::map<int, std::vector<long>> effortByDifficulty;
    long previousEffort = 0;
    int previousGroup = 0, previousDifficulty = 0, story = 0;
    for (const auto& r : readTable(FOLDER / "ladder.tsv")) {
        // Short rows are passed over here because the test above already fails on them.
        if (r.size() != 9 || r[0] == "stage" || r[1] == "11") { // the lessons are written by hand
            continue;
        }
        SCOPED_TRACE("stage " + r[0]);
        const int number = std::atoi(r[0].c_str());
        // at() throws for a difficulty without a rule, which fails the test instead of letting the
        // row through.
        const Rule& rule = rules.at(r[2]);
        // Compares clears / tries with a percentage without dividing. At N, 40 clears in 200 tries
        // give 4000 against 4000 and pass; 41 give 4100 and fail.
        EXPECT_LE(100 * std::atol(r[5].c_str()), rule.randomPercent * std::atol(r[6].c_str()))
            << "random play clears it " << r[5] << " times in " << r[6];
        if (rule.greedy) {
            EXPECT_EQ(r[7], rule.greedy) << "the greedy player";
        }
        // The position in the string is the rank, E = 0 up to X = 4, so difficulties can be
        // compared and sorted as numbers.
        const int difficulty = static_cast<int>(std::string("ENHLX").find(r[2]));
        const long effort = std::atol(r[4].c_str());
        effortByDifficulty[difficulty].push_back(effort);
        const bool inStory = r[1] == "10";
        story += inStory;
        // Story stage 1023 falls in group 102 and stage 305 in group 3. Adding 100 keeps chapters
        // 1 to 6 from being taken for series 1 to 6. Only neighbouring rows are compared, so the
        // order of the table matters.
        const int group = inStory ? (number - 1000) / 10 + 100 : number / 100; // chapter or series
        if (group == previousGroup) {
            EXPECT_GE(difficulty, previousDifficulty) << "easier than the stage before it";
            // In a series the effort may drop where the difficulty steps up; in a story chapter it
            // may not drop at all.
            if (difficulty == previousDifficulty || inStory) {
                EXPECT_GE(effort, previousEffort) << "less effort than the stage before it";
            }
        }
        previousGroup = group;
        previousDifficulty = difficulty;
        previousEffort = effort;
    }
    EXPECT_EQ(story, 48);
    long belowMedian = 0;
    // The map runs from the lowest rank to the highest, which makes belowMedian the value of the
    // difficulty before. The first one is compared with 0. A rank without stages is absent, and
    // the next is then measured against the last one present.
    for (auto& [difficulty, efforts] : effortByDifficulty) {
        std::sort(efforts.begin(), efforts.end());
        // With an even count this takes the upper of the two middle values: index 2 of 4.
        const long median = efforts[efforts.size() / 2];
        EXPECT_GE(median, 2 * belowMedian) << "the median effort at difficulty "
                                           << "ENHLX"[difficulty];
        belowMedian = median;
    }
}

// What the free series 3 to 9 stand for, seen in at least three quarters of each one's stages.
bool usesTheme(int series, const State& s) {
    int stars = 0, slides = 0, turns = 0, bigs = 0;
    for (const Cell& c : s.mCells) {
        stars += c.type == CELL_STAR;
        slides += isSlideType(c.type);
        turns += isTurnType(c.type);
        bigs += c.jumbo >= 2;
    }
    const ClearType& clear = s.mClearType;
    switch (series) {
    case 3:
        return stars > 0;
    case 4:
        return slides > 0;
    case 5:
        return turns > 0;
    case 6: // wide boards, long words, big squares
        // Any one of the three is enough. The length counts only for the two conditions named
        // here.
        return s.mWidth >= 8 || bigs > 0 ||
               ((clear.type == ClearType::WORDS_OF_LENGTH || clear.type == ClearType::WORDS_WITH_OBJECTS) &&
                clear.length >= 4);
    case 7: // the conditions about words
        return clear.type == ClearType::WORDS_WITH_OBJECTS || clear.type == ClearType::WORDS_OF_LENGTH ||
               clear.type == ClearType::ONE_WORD;
    case 8:
        return clear.type == ClearType::CHAIN;
    default: // everything at once
        // Three of the four kinds, one more than the story's last chapter asks for.
        return (stars > 0) + (slides > 0) + (turns > 0) + (bigs > 0) >= 3;
    }
}

TEST_F(StagesContent, TheFreeSeriesFollowTheirThemesAndSpanTheirDifficulties) {
    for (int series = 3; series <= 9; ++series) {
        SCOPED_TRACE("series " + std::to_string(series));
        int count = 0, themed = 0;
        bool tokoroten = false, infinite = false;
        std::set<int> clearKinds, charas;
        std::map<std::string, int> perDifficulty;
        for (const auto& [s, entry] : list.series(series)) {
            const auto state = loadStage(entry.stageNumber());
            ++count;
            themed += usesTheme(series, *state);
            clearKinds.insert(state->mClearType.type);
            tokoroten = tokoroten || state->mTokoroten > 0;
            for (const Hand& h : state->mHands) {
                infinite = infinite || h.infinite;
            }
            ++perDifficulty[entry.difficulty];
            if (series == 8) { // a different friend of the series' sheet with every stage
                EXPECT_TRUE(entry.chara >= 83 && entry.chara <= 123) << entry.chara;
                EXPECT_TRUE(charas.insert(entry.chara).second) << "friend " << entry.chara << " twice";
            }
        }
        // Fatal, because an empty series would pass the share below as 0 >= 0.
        ASSERT_GE(count, 8) << "a series without its stages";
        // Three quarters in whole numbers: of 12 stages 9 must fit, as 36 >= 36, while 8 give only
        // 32.
        EXPECT_GE(4 * themed, 3 * count) << themed << " of " << count << " stages on the theme";
        EXPECT_GE(clearKinds.size(), 3u) << "clear kinds";
        EXPECT_TRUE(tokoroten && infinite);
        const std::vector<std::string> spanned =
            series == 9 ? std::vector<std::string>{"L", "X"} : std::vector<std::string>{"E", "N", "H", "L"};
        int inSpan = 0;
        // The share is a whole-number division: 10 stages over four difficulties give 2, so each
        // may have 1 to 3. A difficulty with no stage counts as 0.
        for (const std::string& d : spanned) {
            // An even share each, give or take a stage.
            EXPECT_NEAR(perDifficulty[d], count / static_cast<int>(spanned.size()), 1) << d;
            inSpan += perDifficulty[d];
        }
        // The sum falls short as soon as one stage has a difficulty that is not in spanned.
        EXPECT_EQ(inSpan, count) << "a stage outside the series' difficulties";
    }
}

} // namespace
