// Runs the vzart program: its help, its one-line errors, byte-identical output, stage cards from stage files.
#include "Catalogue.h"
#include "DdsFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

using namespace VzArt;

namespace {

// What one run of the program left behind: its exit status, or -1 if it did not exit normally, and
// everything it printed.
struct Result {
    int status;
    std::string output;
};

// The command goes through the shell, which splits the arguments at spaces. Standard error is
// merged into standard output, so that the tests can search and count error lines in one string.
Result run(const std::string& arguments) {
    std::string command = std::string(VZART) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    // fgets returns at most 511 characters, so a longer line arrives in pieces that simply join up
    // again in output.
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    int status = pipe ? pclose(pipe) : -1;
    // A program ended by a signal has no exit status. It gives -1, which cannot be mistaken for a
    // real status from 0 to 255.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Creates the common work folder but not the named path inside it. Results of earlier runs stay
// there, so a test that needs a fresh start has to clear its own folder.
std::string work(const std::string& name) {
    std::filesystem::create_directories(VZ_WORK_DIR);
    return std::string(VZ_WORK_DIR) + "/" + name;
}

// Counts line ends, not pieces of text: a last line without a newline is not counted, so 1 means
// one finished line.
int lines(const std::string& s) {
    int n = 0;
    for (char c : s) {
        n += c == '\n';
    }
    return n;
}

// Largest alpha inside a rectangle of a picture.
int maxAlpha(const Image& image, int x, int y, int w, int h) {
    // Also the answer for a rectangle with no pixels.
    int best = 0;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            // Four bytes a pixel, alpha last: in a picture 860 wide, pixel (86, 0) has its alpha
            // at byte 86 * 4 + 3 = 347. The rectangle must lie inside the picture, since nothing
            // clips it.
            best = std::max<int>(best, image.bgra[(static_cast<size_t>(j) * image.width + i) * 4 + 3]);
        }
    }
    return best;
}

} // namespace

TEST(VzartTool, HelpAndBadArguments) {
    Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: vzart"), std::string::npos);
    struct Case {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"--frobnicate", "unknown argument"},
        {"--out " + work("x"), "required"},
        {"--art", "needs a value"},
        {"--art /nonexistent --out " + work("x"), "cannot be read"},
        {std::string("--art ") + VZ_ART_DIR + " --out " + work("x") + " --only game/none.dds", "no picture"},
    };
    for (const Case& c : cases) {
        Result r = run(c.arguments);
        EXPECT_NE(r.status, 0) << c.arguments;
        // The message must be the whole output, with no usage text or second error after it.
        EXPECT_EQ(lines(r.output), 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(VzartTool, BadCatalogueGivesTheLine) {
    std::string dir = work("badart");
    std::filesystem::create_directories(dir);
    // The folder survives from earlier runs, and without overwrite_existing the copy would throw
    // on the second one.
    std::filesystem::copy_file(std::string(VZ_ART_DIR) + "/palette.tsv", dir + "/palette.tsv",
                               std::filesystem::copy_options::overwrite_existing);
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(dir + "/pictures.tsv") << "picture\twidth\theight\tpainter\tdescription\n"
                                            "game/found.dds\t320\t320\tfound\tmarks\n";
    struct Case {
        const char* row;
        const char* message;
    } cases[] = {
        {"game/found.dds\tm\tten\t0\t80\t80\tmark\tSTAR\tgame\t\n", "catalogue.tsv:2: x is not an integer"},
        {"game/nope.dds\tm\t0\t0\t80\t80\tmark\tSTAR\tgame\t\n", "catalogue.tsv:2: unknown picture"},
        {"game/found.dds\tm\t0\t0\t80\t80\tsparkle\tSTAR\tgame\t\n", "cannot draw kind 'sparkle'"},
        {"game/found.dds\tm\t0\t0\t80\t80\tmark\n", "expected 10 fields"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir + "/catalogue.tsv") << "picture\tid\tx\ty\tw\th\tkind\tmeaning\tscreens\tnote\n"
                                              << c.row;
        Result r = run("--art " + dir + " --out " + work("badout"));
        EXPECT_EQ(r.status, 1) << c.row;
        EXPECT_EQ(lines(r.output), 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(VzartTool, SameSourcesGiveIdenticalFiles) {
    for (const char* picture : {"game/found.dds", "game/clearcond.dds", "sequence/title.dds",
                                "chara/06penji.dds", "sequence/story.dds"}) {
        // Both folders get the same picture from separate runs, so anything that varies between
        // runs would show as a difference.
        std::string a = work("same-a"), b = work("same-b");
        ASSERT_EQ(run(std::string("--art ") + VZ_ART_DIR + " --out " + a + " --only " + picture).status, 0);
        ASSERT_EQ(run(std::string("--art ") + VZ_ART_DIR + " --out " + b + " --only " + picture).status, 0);
        std::vector<uint8_t> first = readFile(a + "/" + picture);
        EXPECT_EQ(first, readFile(b + "/" + picture)) << picture;
        Image image = decodeDds(first);
        // Two blank pictures would also be identical, so at least one pixel must be visible.
        EXPECT_GT(maxAlpha(image, 0, 0, image.width, image.height), 0) << picture << " is empty";
    }
}

TEST(VzartTool, StageCardsComeFromStageFiles) {
    std::string out = work("cards");
    Result r = run(std::string("--art ") + VZ_ART_DIR + " --out " + out + " --stages " + VZ_FIXTURES +
                   "/stages --only sequence/thumbs/1.dds");
    // The fixtures include a broken stage file, and it must not change the exit status.
    ASSERT_EQ(r.status, 0) << r.output;
    // the broken stage file is reported and skipped
    EXPECT_NE(r.output.find("stg102.txt"), std::string::npos);
    Image cards = decodeDds(readFile(out + "/sequence/thumbs/1.dds"));
    // Ten cards of 86 across and ten of 76 down. The checks below place stage 101 in column 1 of
    // row 0 and stage 110 in column 0 of row 1.
    EXPECT_EQ(cards.width, 860);
    EXPECT_EQ(cards.height, 760);
    EXPECT_EQ(maxAlpha(cards, 1 * 86, 0, 86, 76), 255); // stg101: column 1, row 0
    EXPECT_EQ(maxAlpha(cards, 2 * 86, 0, 86, 76), 0);   // stg102: unreadable, left empty
    EXPECT_EQ(maxAlpha(cards, 0, 76, 86, 76), 0);       // stg110: no file
}

TEST(VzartTool, CastPreviewGathersTheFaceSheets) {
    std::string previews = work("previews");
    // Sheets left by an earlier run would satisfy the checks for existing files and break the one
    // for a missing file.
    std::filesystem::remove_all(previews);
    Result r = run(std::string("--art ") + VZ_ART_DIR + " --out " + work("preview-out") +
                   " --only chara/02karuno.dds --previews " + previews);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(previews + "/chara-02karuno-cells.png"));
    // The size limit rules out a file that was created but holds next to nothing.
    EXPECT_GT(std::filesystem::file_size(previews + "/cast.png"), 1000u);
    // no scene picture was drawn, so there is no scene sheet
    EXPECT_FALSE(std::filesystem::exists(previews + "/story-scenes.png"));
}
