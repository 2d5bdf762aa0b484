/*
 * Runs the dictionary's loader over real files in a temporary folder and looks words up in the
 * result. The source reads through the file service, so the threading and file managers are
 * created before the dictionary and destroyed after it, in reverse order. The working directory is
 * moved for the same span.
 */
#include "GameTestSupport.h"

#include "GAME/FileDictionarySource.h"

#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Threading/Manager.h>

#include <filesystem>
#include <fstream>

using namespace GameTest;

namespace {

TEST(FileDictionary, ReadsTheFiveFilesThroughTheFileService) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vz-file-dictionary";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data/dic");
    std::ofstream(folder / "data/dic/dicQX.csv", std::ios::binary) << sj("ねこ,猫,QX,FALSE\r\n");
    // ねこ stands in the first two lists: the lookup must give the first one's explanation, QX, yet
    // both lines count, so the total is 1 + 2 + 0 + 1 = 4.
    std::ofstream(folder / "data/dic/dic2.csv", std::ios::binary) << sj("ねこ,猫,2,TRUE\nいぬ,犬,2,FALSE\n");
    std::ofstream(folder / "data/dic/dic3.csv", std::ios::binary) << "";
    std::ofstream(folder / "data/dic/dic4.csv", std::ios::binary) << sj("とり,鳥,4,TRUE\n");
    // dic_pig.csv is missing: it adds nothing.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    VuroZiv::Threading::Manager::create(0);
    VuroZiv::FileIO::Manager::create(nullptr, 0, VuroZiv::FileIO::Manager::LOAD_DIRECT_FIRST);
    VuroZiv::FileIO::Manager::setHaltOnError(false);
    {
        // The inner block ends the life of the dictionary and its source while the managers they
        // load through still exist.
        Dictionary dictionary(std::make_unique<FileDictionarySource>());
        int steps = 0;
        // Loading goes in steps that wait for the file service in between; the bound of 100 turns
        // a load that never ends into a failure.
        while (!dictionary.loadStep()) {
            VuroZiv::FileIO::Manager::waitUntilIdle();
            ASSERT_LT(++steps, 100);
        }
        DictionaryEntry entry;
        ASSERT_TRUE(dictionary.find(sj("ねこ"), entry));
        EXPECT_EQ(entry.explanation, "QX");
        EXPECT_TRUE(dictionary.find(sj("いぬ"), entry));
        ASSERT_TRUE(dictionary.find(sj("とり"), entry));
        EXPECT_TRUE(entry.special);
        EXPECT_EQ(dictionary.lineCount(), 4u);
    }
    VuroZiv::FileIO::Manager::destroy();
    VuroZiv::Threading::Manager::destroy();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

} // namespace
