/*
 * Loads short stage list texts and checks which stages are kept, how their attributes are parsed
 * and in what order they come out. listOf() wraps the given elements in a root element and runs
 * the loader on them, and numbers() flattens the result for comparison. Japanese text is given as
 * Shift-JIS bytes, because the loader's splitting and line feed rules work on those bytes.
 */
#include "Sequence/Stage/StageList.h"

#include <VuroZiv/Pxml/Document.h>

#include <gtest/gtest.h>

namespace {

using Sequence::StageList;

StageList listOf(const std::string& stages) {
    const std::string text = "<StageList>" + stages + "</StageList>";
    StageList list;
    Sequence::loadStageList(&list,
                            VuroZiv::Pxml::Document::create(text.data(), static_cast<int>(text.size())));
    return list;
}

// Follows the list's own order and keeps duplicates, so comparing the result checks the sorting
// too.
std::vector<int> numbers(const StageList& list) {
    std::vector<int> result;
    for (const auto& [series, entry] : list.entries()) {
        result.push_back(entry.stageNumber());
    }
    return result;
}

// Stage 104 has three children, 106 has none, and 105 and 107 hold some other element, so these
// four are dropped whole and not read in part.
TEST(StageList, AStageNeedsOneOrTwoChildrenThatAreAllClearTypeOrMemo) {
    const StageList list = listOf(R"(
        <Stage number="101"><ClearType type="1"/><Memo serif="m"/></Stage>
        <Stage number="102"><Memo serif="m"/></Stage>
        <Stage number="103"><ClearType type="1"/></Stage>
        <Stage number="104"><ClearType /><Memo /><Other /></Stage>
        <Stage number="105"><Other /></Stage>
        <Stage number="106"/>
        <Stage number="107"><ClearType type="2"/><Other /></Stage>
        <Stage number="108"><ClearType type="1"/><ClearType type="4"/></Stage>
        <NotAStage number="109"><Memo /></NotAStage>)");
    EXPECT_EQ(numbers(list), (std::vector<int>{101, 102, 103, 108}));
    EXPECT_EQ(list.find(108)->clearType.type, 4) << "the second ClearType overrides the first";
    EXPECT_EQ(list.find(102)->clearType.type, 0);
}

TEST(StageList, ReadsTheClearLength) {
    struct Case {
        const char* value;
        int length;
        bool orMore;
    };
    // The number before an optional m is the length, and the m sets orMore: "12m" gives 12 and
    // true. A missing number counts as 0, with or without the m; of these values only the one in
    // other characters gives -1.
    const Case cases[] = {{"5m", 5, true}, {"5", 5, false},  {"m", 0, true}, {"\x89\x5F\x8B\xBE", -1, false},
                          {"", 0, false},  {"12m", 12, true}};
    for (const auto& c : cases) {
        const StageList list =
            listOf(std::string("<Stage number=\"100\"><ClearType length=\"") + c.value + "\"/></Stage>");
        ASSERT_EQ(list.size(), 1) << c.value;
        EXPECT_EQ(list.find(100)->clearType.length, c.length) << c.value;
        EXPECT_EQ(list.find(100)->clearType.orMore, c.orMore) << c.value;
    }
}

TEST(StageList, SplitsObjectsOnTheFullWidthComma) {
    // あい、うえ and six parts あ、い、う、え、お、か
    const StageList list =
        listOf("<Stage number=\"100\"><ClearType object=\"\x82\xa0\x82\xa2\x81\x41\x82\xa4"
               "\x82\xa6\"/></Stage><Stage number=\"101\"><ClearType object=\"\x82\xa0\x81\x41"
               "\x82\xa2\x81\x41\x82\xa4\x81\x41\x82\xa6\x81\x41\x82\xa8\x81\x41\x82\xa9\"/>"
               "</Stage>");
    // The separator is the byte pair 81 41. One of them makes two parts, and the slots after those
    // stay empty.
    const auto& two = list.find(100)->clearType.object;
    EXPECT_EQ(two[0], "\x82\xa0\x82\xa2");
    EXPECT_EQ(two[1], "\x82\xa4\x82\xa6");
    EXPECT_EQ(two[2] + two[3] + two[4], "");
    const auto& six = list.find(101)->clearType.object;
    EXPECT_EQ(six[4], "\x82\xa8") << "the sixth part is dropped";
}

TEST(StageList, MemoLineFeedsWorkOnBytes) {
    // ソ is 0x83 0x5C: its trail byte and a following n split the line too.
    const StageList list = listOf("<Stage number=\"100\"><Memo serif=\"ab\\ncd\"/></Stage>"
                                  "<Stage number=\"101\"><Memo serif=\"\x83\x5Cn!\"/></Stage>");
    // A backslash and an n, bytes 5C 6E, become the single byte 0A. In stage 101 this leaves the
    // lead byte 83 alone before the line feed, so a search that respected whole characters would
    // give another result.
    EXPECT_EQ(list.find(100)->memo, "ab\ncd");
    EXPECT_EQ(list.find(101)->memo, "\x83\n!");
}

TEST(StageList, GroupsBySeriesAndKeepsDuplicatesInFileOrder) {
    const StageList list = listOf(R"(
        <Stage number="1011" name="story"><Memo /></Stage>
        <Stage number="199" name="a"><Memo /></Stage>
        <Stage number="99"><Memo /></Stage>
        <Stage number="100" name="first"><Memo /></Stage>
        <Stage number="100" name="second"><Memo /></Stage>
        <Stage number="x"><Memo /></Stage>)");
    // The series is the number divided by 100 without the remainder: 99 is in 0, 199 and 100 are
    // in 1, 1011 is in 10. The number x reads as 0, so it joins series 0 behind 99, which comes
    // earlier in the file.
    EXPECT_EQ(numbers(list), (std::vector<int>{99, 0, 199, 100, 100, 1011})); // series ascending
    EXPECT_EQ(list.series(1).size(), 3);
    EXPECT_EQ(list.series(10).size(), 1);
    EXPECT_EQ(list.series(0).size(), 2); // 99 and the non-numeric number
    // Of several stages with one number, find() gives the one that came first in the file.
    EXPECT_EQ(list.find(100)->name, "first");
    EXPECT_EQ(list.series(1).begin()->second.stageNumber(), 199) << "file order within a series";
    EXPECT_EQ(list.find(555), nullptr);
}

TEST(StageList, Difficulties) {
    const std::pair<const char*, const char*> cases[] = {{"E", "EASY"},    {"N", "NORMAL"}, {"H", "HARD"},
                                                         {"L", "LUNATIC"}, {"X", "EXTRA"},  {"e", ""},
                                                         {"EE", ""}};
    int index = 0;
    for (auto [code, name] : cases) {
        Sequence::StageEntry entry;
        entry.difficulty = code;
        EXPECT_STREQ(Sequence::difficultyName(entry), name);
        // index moves on only for a known code, so E to X must give 0 to 4 in the table's order.
        // An empty name goes with -1: a code has to be one upper-case letter, so e and EE are
        // unknown.
        EXPECT_EQ(Sequence::difficultyIndex(entry), name[0] ? index++ : -1) << code;
    }
}

} // namespace
