/*
 * Reads documents through the file service, by their names inside an archive. Each test gets its
 * own archive in /tmp that holds the same stage as text and as binary, and the service is started
 * on that archive alone. Reads run on worker threads, so a test first waits, with waitReady or
 * waitUntilIdle, and then judges the result.
 */
#include "TreeText.h"

#include <ArchiveWriter.h>
#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Threading/Manager.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using VuroZiv::Pxml::Document;

const char STAGE[] =
    "<Stage><StageInfo number=\"101\" faces='2,0,1' /><Hands><Hand moji=x /></Hands></Stage>";

std::vector<unsigned char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The file service on one archive holding a text and a binary document, archives only, on a worker pool.
class DocumentOnFileService : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/pxml-archive-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        mArchive = name;
        VuroZiv::FileIO::ArchiveWriter writer;
        // Stored with backslashes but opened with slashes in the test, so the lookup has to treat
        // both alike.
        writer.addFile("data\\stage\\stg101.txt", bytesOf(STAGE), true);
        writer.addFile("save.dat", bytesOf(VuroZivTest::toBinary(VuroZivTest::parse(STAGE))), false);
        std::vector<unsigned char> archive;
        std::string error;
        ASSERT_TRUE(writer.build(archive, error)) << error;
        std::ofstream(mArchive, std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()),
                   static_cast<std::streamsize>(archive.size()));
        VuroZiv::Threading::Manager::create(0);
        const char* archives[] = {mArchive.c_str()};
        // The file service starts after the thread manager and is destroyed before it; the archive
        // itself is removed last, when the service is gone.
        VuroZiv::FileIO::Manager::create(archives, 1, VuroZiv::FileIO::Manager::LOAD_ARCHIVES_ONLY);
        VuroZiv::FileIO::Manager::setHaltOnError(false);
    }
    void TearDown() override {
        VuroZiv::FileIO::Manager::destroy();
        VuroZiv::Threading::Manager::destroy();
        std::remove(mArchive.c_str());
    }

    // Polls about once a millisecond and gives up after 20 seconds, so a read that never finishes
    // fails the test instead of hanging it. A steady clock keeps that limit right even if the
    // system time changes.
    static bool waitReady(const Document& document) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!document.isReady()) {
            document.isError();
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::string mArchive;
};

TEST_F(DocumentOnFileService, ReadsEitherFormFromAnArchive) {
    for (const char* name : {"data/stage/stg101.txt", "save.dat"}) {
        const auto document = Document::create(name);
        ASSERT_TRUE(waitReady(document)) << name;
        EXPECT_FALSE(document.isError());
        EXPECT_EQ(VuroZivTest::treeText(document),
                  "Stage(StageInfo[number=101,faces=2,0,1] Hands(Hand[moji=x]))")
            << name;
    }
    EXPECT_EQ(VuroZiv::FileIO::Manager::loadedBytes(), 0); // each read was released once parsed
}

TEST_F(DocumentOnFileService, AFailedReadIsAnEmptyDocument) {
    const auto document = Document::create("data/stage/stg999.txt");
    // Once the service is idle the read has settled, so isError can be asked first, while the
    // failure is still there to report.
    VuroZiv::FileIO::Manager::waitUntilIdle();
    EXPECT_TRUE(document.isError());
    EXPECT_TRUE(document.isReady());
    EXPECT_EQ(document.getChildNumber(), 0);
    EXPECT_FALSE(document.isError());
}

} // namespace
