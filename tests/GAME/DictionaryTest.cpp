/*
 * Checks how the dictionary reads its comma-separated files and looks words up. A source hands
 * over the text, loadStep() is called until it returns true, and find() then fills an entry. Most
 * tests serve text from memory, which lets them hold a file back or count lines per step; the last
 * one reads real files from a temporary folder.
 */
#include "GameTestSupport.h"

#include "GAME/FolderDictionarySource.h"

#include <filesystem>
#include <fstream>

using namespace GameTest;

namespace {

// Files served from memory; a file can be held back to look unfinished.
class MemorySource : public DictionarySource {
public:
    bool isFinished(int file) const override { return finished[file]; }
    std::string_view data(int file) const override { return files[file]; }
    void release() override { ++*releases; }

    std::string files[Dictionary::FILE_COUNT];
    // Files are finished and empty unless a test says otherwise, so a test fills in just the ones
    // it is about.
    bool finished[Dictionary::FILE_COUNT] = {true, true, true, true, true};
    int* releases = &ownReleases; // outlives the source when the test points it elsewhere
    int ownReleases = 0;
};

struct LineCase {
    const char* line;
    bool taken;
    bool special;
};

TEST(Dictionary, TakesOnlyLinesOfFourFieldsAndFlagsExactlyTRUE) {
    const LineCase cases[] = {
        {"あいう,藍宇,説明,TRUE\n", true, true},
        {"あいう,藍宇,説明,FALSE\n", true, false},
        {"あいう,藍宇,説明,true\n", true, false},
        {"あいう,藍宇,説明,TRUE \n", true, false},
        {"あいう,藍宇,説明,\n", true, false},
        {"あいう,藍宇,説明,TRUE,x\n", false, false},
        {"あいう,藍宇,説明\n", false, false},
        {"あいう,藍宇,説明,TRUE", false, false}, // last line without a line break
    };
    for (const LineCase& c : cases) {
        const auto dictionary = dictionaryOf(c.line);
        DictionaryEntry entry;
        // A marker that shows whether find() wrote to the entry: a failed search must leave it as
        // it was.
        entry.kanji = "untouched";
        EXPECT_EQ(dictionary->find(sj("あいう"), entry), c.taken) << c.line;
        if (c.taken) {
            EXPECT_EQ(entry.word, sj("あいう"));
            EXPECT_EQ(entry.kanji, sj("藍宇"));
            EXPECT_EQ(entry.explanation, sj("説明"));
            EXPECT_EQ(entry.special, c.special) << c.line;
        } else {
            EXPECT_EQ(entry.kanji, "untouched") << c.line;
        }
    }
}

TEST(Dictionary, CrLfReadsEveryLineOnceAndAPrefixIsNoWord) {
    // The carriage return must neither stick to the last field, which would turn TRUE into
    // something else, nor add a line to the count.
    const auto dictionary = dictionaryOf("あいう,a,b,FALSE\r\nかき,c,d,TRUE\r\n");
    EXPECT_EQ(dictionary->lineCount(), 2u);
    DictionaryEntry entry;
    EXPECT_TRUE(dictionary->find(sj("かき"), entry));
    EXPECT_TRUE(entry.special);
    EXPECT_EQ(entry.kanji, "c");
    // A search needs the whole word: a shorter one, a longer one and the empty one all fail.
    EXPECT_FALSE(dictionary->find(sj("あい"), entry));
    EXPECT_FALSE(dictionary->find(sj("あいうえ"), entry));
    EXPECT_FALSE(dictionary->find("", entry));
}

TEST(Dictionary, FirstLineReadWinsAndDicQXIsReadFirst) {
    auto source = std::make_unique<MemorySource>();
    source->files[Dictionary::FILE_DIC2] = sj("ねこ,猫2,from dic2,FALSE\n");
    // The same word stands twice here and once in dic2. All three lines are counted, but they make
    // one word, and the first line of dicQX supplies its kanji.
    source->files[Dictionary::FILE_DICQX] = sj("ねこ,猫QX,from dicQX,FALSE\nねこ,猫again,later,TRUE\n");
    Dictionary dictionary(std::move(source));
    EXPECT_FALSE(dictionary.loadStep()); // every file fits in one step, but the answer comes next time
    EXPECT_EQ(dictionary.loadedBits(), Dictionary::ALL_LOADED);
    EXPECT_TRUE(dictionary.loadStep());
    DictionaryEntry entry;
    ASSERT_TRUE(dictionary.find(sj("ねこ"), entry));
    EXPECT_EQ(entry.kanji, sj("猫QX"));
    EXPECT_EQ(dictionary.lineCount(), 3u);
    EXPECT_EQ(dictionary.wordCount(), 1u);
}

TEST(Dictionary, WaitsForAnUnfinishedFileAndKeepsTheOrder) {
    auto source = std::make_unique<MemorySource>();
    source->files[Dictionary::FILE_DIC3] = sj("いぬ,犬,dic3,FALSE\n");
    source->finished[Dictionary::FILE_DIC2] = false;
    int releases = 0;
    // Loading ends by destroying the source, so the count is kept in a local variable that can
    // still be read afterwards.
    source->releases = &releases;
    // The dictionary owns the source after the move; this pointer may be used until loadStep()
    // returns true.
    MemorySource* raw = source.get();
    Dictionary dictionary(std::move(source));
    EXPECT_FALSE(dictionary.loadStep());
    // A second call changes nothing while the file is held back: loading waits at dic2 and does
    // not skip it.
    EXPECT_FALSE(dictionary.loadStep());
    EXPECT_EQ(dictionary.loadedBits(), 1); // dic3 waits behind dic2 although it is ready
    raw->finished[Dictionary::FILE_DIC2] = true;
    EXPECT_FALSE(dictionary.loadStep());
    EXPECT_EQ(dictionary.loadedBits(), Dictionary::ALL_LOADED);
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(dictionary.loadStep()); // releases the files, and the source with them
    EXPECT_EQ(releases, 1);
    // Once loading is done, further calls keep answering true.
    EXPECT_TRUE(dictionary.loadStep());
    DictionaryEntry entry;
    EXPECT_TRUE(dictionary.find(sj("いぬ"), entry));
}

// 450 lines: 200 in the first step, the resumed step re-reads the 200th line end (an empty line) and takes
// 201-399, the third 400-450.
TEST(Dictionary, ParsesTwoHundredLineEndsPerStepAndResumesAtTheLastOne) {
    std::string text;
    for (int i = 1; i <= 450; ++i) {
        text.append("w").append(std::to_string(i)).append(",k,e,FALSE\n");
    }
    auto source = std::make_unique<MemorySource>();
    source->files[Dictionary::FILE_DICQX] = text;
    Dictionary dictionary(std::move(source));
    // The second step spends one of its 200 line ends on the repeated one, so it adds 199 lines:
    // 200 + 199 = 399. The last 51 lines then fit in the third step.
    const std::size_t expected[] = {200, 399, 450};
    for (std::size_t lines : expected) {
        EXPECT_FALSE(dictionary.loadStep());
        EXPECT_EQ(dictionary.lineCount(), lines);
    }
    // The rest of the files are empty and finish in the same step as dicQX.
    EXPECT_EQ(dictionary.loadedBits(), Dictionary::ALL_LOADED);
    DictionaryEntry entry;
    // These two words lie on either side of the first break between steps; neither may get lost
    // there.
    EXPECT_TRUE(dictionary.find("w200", entry));
    EXPECT_TRUE(dictionary.find("w201", entry));
    EXPECT_TRUE(dictionary.find("w450", entry));
}

TEST(Dictionary, FolderSourceReadsTheFiveFilesAndNamesAMissingOne) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vz-dictionary-folder";
    // An assertion that ends the test early skips the cleanup at its end, so leftovers of such a
    // run are removed first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"dic2.csv", "dic3.csv", "dic4.csv", "dicQX.csv"}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the folder is opened.
        std::ofstream(folder / name) << "abc,k,e,FALSE\n";
    }
    std::string error;
    // With four of the five files present, opening gives no source at all, and the error holds the
    // full path of the absent one.
    EXPECT_EQ(FolderDictionarySource::open(folder.string(), &error), nullptr);
    EXPECT_EQ(error, "cannot read " + (folder / "dic_pig.csv").string());
    std::ofstream(folder / "dic_pig.csv") << "pig,k,e,TRUE\n";
    auto source = FolderDictionarySource::open(folder.string(), &error);
    ASSERT_NE(source, nullptr);
    Dictionary dictionary(std::move(source));
    while (!dictionary.loadStep()) {
    }
    DictionaryEntry entry;
    EXPECT_TRUE(dictionary.find("pig", entry));
    EXPECT_TRUE(entry.special);
    // Four files repeat the same word and the fifth has its own: five lines, since duplicates
    // count as lines too.
    EXPECT_EQ(dictionary.lineCount(), 5u);
    std::filesystem::remove_all(folder);
}

} // namespace
