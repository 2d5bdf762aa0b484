// Runs the vzdic program on a small EDICT fixture and checks the five files it writes.
#include <VuroZiv/Moji.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which matters for text in CP932. A file that can't be
// opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file's old content. The stream closes at the end of the statement, so a program
// started next sees all of the text.
void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Lets the tests spell dictionary lines in UTF-8 while the program gets EUC-JP.
std::string toEucJp(const std::string& utf8) {
    iconv_t cd = iconv_open("EUC-JP", "UTF-8");
    // Twice the input is room enough: ASCII stays one byte, and kana and common kanji shrink from
    // three bytes to two.
    std::string out(utf8.size() * 2, '\0');
    // iconv's signature wants a non-const pointer, though it only moves the pointer and does not
    // write to the input.
    char* src = const_cast<char*>(utf8.data());
    char* dst = out.data();
    std::size_t left = utf8.size(), room = out.size();
    iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    // iconv counts room down as it writes, so the difference is the length really used.
    out.resize(out.size() - room);
    return out;
}

// Gives each test a folder of its own with a dictionary, a curated list and a special list. A test
// may overwrite these before it calls run, and everything is deleted afterwards.
class VzdicTool : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("vzdic-test-" + std::to_string(getpid()));
        fs::create_directories(dir);
        spit(dir / "edict", toEucJp(slurp(fs::path(VZDIC_FIXTURES) / "edict-utf8.txt")));
        spit(dir / "curated.txt", "# ours\nがっこう\t学校\tour school\n");
        spit(dir / "special.txt", "いぬ\t犬\tdog\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Standard output and standard error go to separate files, rewritten on every run, so they
    // describe the latest call only.
    int run(const std::string& arguments) {
        const std::string command = std::string(VZDIC_PROGRAM) + " " + arguments + " > " +
                                    (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
        return WEXITSTATUS(std::system(command.c_str()));
    }
    // Converts a written list to UTF-8, so that it can be compared with the literals in this file.
    std::string csv(const char* name) { return VuroZiv::Moji::toUtf8(slurp(dir / "out" / name)); }

    fs::path dir;
};

TEST_F(VzdicTool, BuildsTheFiveListsInCodePage932) {
    ASSERT_EQ(run("build --edict " + (dir / "edict").string() + " --curated " +
                  (dir / "curated.txt").string() + " --special " + (dir / "special.txt").string() +
                  " --out " + (dir / "out").string()),
              0)
        << slurp(dir / "err.txt");
    EXPECT_EQ(csv("dicQX.csv"), "がっこう,学校,our school,FALSE\n");
    EXPECT_EQ(csv("dic_pig.csv"), "いぬ,犬,dog,TRUE\n"); // and not in the other lists
    EXPECT_EQ(csv("dic2.csv"), "");
    // In these tests readings of three characters land in this list and longer ones in dic4.csv.
    EXPECT_EQ(csv("dic3.csv"), "うさぎ,うさぎ,rabbit,FALSE\nてれび,テレビ,television,FALSE\n");
    // The comma inside an explanation has become a semicolon, since commas part the fields.
    EXPECT_EQ(csv("dic4.csv"),
              "でぃーえぬえー,ＤＮＡ,DNA,FALSE\n" // sorted by their CP932 bytes: ヴ is 0x8394
              "ながいせつめい,長い説明,a long explanation; with a comma,FALSE\n"
              "ヴぁいおりん,ヴァイオリン,violin,FALSE\n");
    // Compared without conversion, so a mistake shared by the writer and toUtf8 can't hide.
    EXPECT_EQ(slurp(dir / "out" / "dic_pig.csv"), "\x82\xa2\x82\xca,\x8c\xa2,dog,TRUE\n"); // the bytes
    // One curated word, one special word, none in dic2.csv, two in dic3.csv and three in dic4.csv
    // make 7.
    EXPECT_NE(slurp(dir / "out.txt").find("distinct words: 7"), std::string::npos) << slurp(dir / "out.txt");
}

TEST_F(VzdicTool, LeavesOutWordsUnfitForAllAgesAndSaysWhich) {
    spit(dir / "edict", toEucJp("自殺 [じさつ] /(n) suicide/(P)/\n"
                                "暇潰し [ひまつぶし] /(n) killing time/(P)/\n"
                                "浮気 [うわき] /(n) fickleness/(P)/\n"
                                "菜種 [なたね] /(n) rapeseed/(P)/\n"
                                "遺体 [いたい] /(n) corpse/(P)/\n"
                                "痛い [いたい] /(adj-i) painful/(P)/\n"));
    // The list works in both directions: the drop row removes a word whose gloss is only
    // "fickleness", and the keep row holds on to one whose gloss says "killing".
    spit(dir / "allages.txt", "# reviewed\ndrop\tうわき\tinfidelity\nkeep\tひまつぶし\tpastime\n");
    ASSERT_EQ(run("build --edict " + (dir / "edict").string() + " --curated " +
                  (dir / "curated.txt").string() + " --special " + (dir / "special.txt").string() +
                  " --all-ages " + (dir / "allages.txt").string() + " --out " + (dir / "out").string()),
              0)
        << slurp(dir / "err.txt");
    // The reading of an unfit entry is still a word when a fit entry spells it too.
    EXPECT_EQ(csv("dic3.csv"), "いたい,痛い,painful,FALSE\nなたね,菜種,rapeseed,FALSE\n");
    EXPECT_EQ(csv("dic4.csv"), "ひまつぶし,暇潰し,killing time,FALSE\n");
    const std::string out = slurp(dir / "out.txt");
    // The newline belongs to the searched text, so that a count such as 30 would not match.
    EXPECT_NE(out.find("left out as unfit for all ages: 3\n"), std::string::npos) << out;
    // The brackets give the reason: the term found in the gloss, or "listed" for a drop row.
    for (const char* line :
         {"  じさつ 自殺 (suicide)\n", "  うわき 浮気 (listed)\n", "  いたい 遺体 (corpse)\n"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << " not in\n" << out;
    }
}

TEST_F(VzdicTool, RefusesBadInputWithOneLine) {
    spit(dir / "bad.txt", "ガッコウ\t学校\tkatakana reading\n");
    spit(dir / "badages.txt", "hide\tじさつ\tsuicide\n");
    // いぬ comes from the special list, so dropping it contradicts our own choice and must be an
    // error.
    spit(dir / "dropdog.txt", "drop\tいぬ\tnot really\n");
    const std::string lists = " --curated " + (dir / "curated.txt").string() + " --special " +
                              (dir / "special.txt").string() + " --out " + (dir / "out").string();
    // The messages with a file name also give the line, 1 in each case because the bad row is the
    // file's first. The last case passes special.txt as both lists, so that いぬ is in each.
    const std::pair<std::string, const char*> cases[] = {
        {"", "expected the command"},
        {"build --edict " + (dir / "edict").string() + lists + " --all-ages " +
             (dir / "badages.txt").string(),
         "badages.txt:1: expected drop|keep"},
        {"build --edict " + (dir / "edict").string() + lists + " --all-ages " +
             (dir / "dropdog.txt").string(),
         "our own word いぬ is on the list"},
        {"build --edict /nonexistent --curated x --special y --out z", "cannot read"},
        {"build --edict " + (dir / "edict").string() + " --curated " + (dir / "bad.txt").string() +
             " --special " + (dir / "special.txt").string() + " --out " + (dir / "out").string(),
         "bad.txt:1: the reading must be hiragana"},
        {"build --edict " + (dir / "edict").string() + " --curated " + (dir / "special.txt").string() +
             " --special " + (dir / "special.txt").string() + " --out " + (dir / "out").string(),
         "is also special"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(run(arguments), 1) << arguments;
        const std::string err = slurp(dir / "err.txt");
        EXPECT_NE(err.find(message), std::string::npos) << err;
        // Counts the line ends of this run alone, because run rewrites err.txt each time.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_EQ(run("--help"), 0);
    // Help was asked for, so it goes to standard output and not to the error file.
    EXPECT_NE(slurp(dir / "out.txt").find("usage: vzdic build"), std::string::npos);
}

} // namespace
