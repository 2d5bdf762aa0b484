// How the game is started: its options, and where it finds its archives.
#include "Sequence/CommandLine.h"
#include "Sequence/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Sequence::CommandLine;
namespace fs = std::filesystem;

// Checks the two decisions made at launch: what the command line asks for, and which folder holds
// data1.dat. The option tests compare parsed results in memory, from a list of arguments and from
// a single string. The folder tests build a small install tree under the temporary directory, put
// archives into it step by step and look at which folder is found.
TEST(CommandLine, Options) {
    struct Case {
        std::vector<std::string_view> arguments;
        CommandLine::Action action;
        // Empty when neither window option was given, which differs from an explicit false.
        std::optional<bool> fullScreen;
    };
    // Of two window options the last one wins, and a choice already read survives a later
    // --version or unknown option.
    const Case cases[] = {
        {{}, CommandLine::Action::RUN, std::nullopt},
        {{"--fullscreen"}, CommandLine::Action::RUN, true},
        {{"--windowed"}, CommandLine::Action::RUN, false},
        {{"--fullscreen", "--windowed"}, CommandLine::Action::RUN, false},
        {{"--help"}, CommandLine::Action::HELP, std::nullopt},
        {{"-h"}, CommandLine::Action::HELP, std::nullopt},
        {{"--windowed", "--version"}, CommandLine::Action::VERSION, false},
        {{"--fullscreen", "--frames"}, CommandLine::Action::BAD_USE, true},
        {{"fullscreen"}, CommandLine::Action::BAD_USE, std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLine options = Sequence::parseCommandLine(c.arguments);
        // back() needs a non-empty list, hence the separate label for no arguments.
        const std::string label = c.arguments.empty() ? "(none)" : std::string(c.arguments.back());
        EXPECT_EQ(options.action, c.action) << label;
        EXPECT_EQ(options.fullScreen, c.fullScreen) << label;
        // An error text is present exactly when the action is BAD_USE.
        EXPECT_EQ(options.error.empty(), c.action != CommandLine::Action::BAD_USE) << label;
    }
    EXPECT_EQ(Sequence::parseCommandLine(std::vector<std::string_view>{"--frames"}).error,
              "unknown option '--frames' (see --help)");
}

TEST(CommandLine, TheLineTheFrameworkKeepsReadsAsTheArgumentsDid) {
    EXPECT_EQ(Sequence::parseCommandLine(std::string_view("")).fullScreen, std::nullopt);
    // Leading, repeated and trailing spaces must not count as arguments, and the last option still
    // wins.
    EXPECT_EQ(Sequence::parseCommandLine(std::string_view("  --windowed   --fullscreen ")).fullScreen, true);
    EXPECT_EQ(Sequence::parseCommandLine(std::string_view("--windowed --bogus")).action,
              CommandLine::Action::BAD_USE);
}

class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the tests of this fixture out of each other's trees.
        mRoot = fs::path(testing::TempDir()) /
                ("velmora-data-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since a stray archive would change the
        // result.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "prefix" / "bin");
        fs::create_directories(mRoot / "prefix" / "share" / "velmora");
        fs::create_directories(mRoot / "elsewhere");
    }
    void TearDown() override { fs::remove_all(mRoot); }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // search runs.
    void putArchive(const fs::path& folder) { std::ofstream(folder / "data1.dat") << "x"; }

    fs::path mRoot;
};

TEST_F(DataFolderTest, TheFirstFolderHoldingTheArchiveWins) {
    const fs::path bin = mRoot / "prefix" / "bin";
    const fs::path share = mRoot / "prefix" / "share" / "velmora";
    const fs::path elsewhere = mRoot / "elsewhere";

    // Archives are added from the lowest priority to the highest and earlier ones stay, so each
    // step shows the new folder winning over those before it.
    putArchive(share);
    EXPECT_EQ(Sequence::findDataFolder(bin, nullptr).found, share);
    EXPECT_EQ(Sequence::findDataFolder(bin, "").found, share);
    // A variable naming a folder without the archives is passed over.
    EXPECT_EQ(Sequence::findDataFolder(bin, elsewhere.c_str()).found, share);

    putArchive(bin);
    EXPECT_EQ(Sequence::findDataFolder(bin, nullptr).found, bin);

    putArchive(elsewhere);
    EXPECT_EQ(Sequence::findDataFolder(bin, elsewhere.c_str()).found, elsewhere);
}

// SetUp makes the folders but no archive, so the search fails everywhere; the message lists the
// places in search order: the variable's folder, the program's, then the shared one.
TEST_F(DataFolderTest, NoArchiveNamesEveryPlaceLookedIn) {
    const fs::path bin = mRoot / "prefix" / "bin";
    const fs::path elsewhere = mRoot / "elsewhere";
    const Sequence::DataFolder data = Sequence::findDataFolder(bin, elsewhere.c_str());
    EXPECT_TRUE(data.found.empty());
    EXPECT_EQ(data.notFoundMessage(), "data1.dat not found; looked in " + elsewhere.string() + ", " +
                                          bin.string() + ", " +
                                          (mRoot / "prefix" / "share" / "velmora").string());
}

} // namespace
