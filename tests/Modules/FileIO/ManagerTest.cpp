/*
 * Runs the file manager against real archives and loose files in a temporary folder. Tests start
 * the manager in a chosen load mode, request files through handles, wait until the loader is idle
 * and only then look at contents, byte totals and captured debug lines. Failures on the loader
 * side are written as debug lines and, when halting is on, are kept until the main thread asks for
 * them. The manager is shared by the whole process, so one must be destroyed before the next is
 * created.
 */
#include "ArchiveFixture.h"
#include "tests/src/core/CaptureDebug.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/FileIO/InFile.h>
#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Threading/Manager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

using VuroZiv::FileIO::ArchiveWriter;
using VuroZiv::FileIO::InFile;
using VuroZiv::FileIO::Manager;
using namespace VuroZivTest;

// Copies by size rather than up to a terminator, so the result keeps embedded zeros and stays
// valid after the handle is released.
std::string text(const InFile& file) {
    return std::string(file.data(), static_cast<std::size_t>(file.size()));
}

// Captured lines keep their newline, and the match is on the whole line, not on a part of it.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line + "\n") != lines.end();
}

// A worker pool, a temporary folder as the working directory, two archives and a loose file tree:
//   data1.dat: "a.txt" (archive 1), "dir\sub\deep.txt", a compressed "big.csv", "damaged"
//   data0.dat: "a.txt" (archive 0), "only0.txt"
//   on disk:   "a.txt" (disk), "dir/sub/deep.txt" (disk deep), "diskonly.txt"
class FileService : public ::testing::Test {
protected:
    void SetUp() override {
        // The worker pool has to exist before a test creates the file manager, and TearDown takes
        // them down in the reverse order.
        VuroZiv::Threading::Manager::create(0);
        // Archive and file names in the tests are relative, so they resolve inside the temporary
        // folder.
        ASSERT_EQ(chdir(mFolder.root().c_str()), 0);
        for (int i = 0; i < 500; ++i) {
            mBig += "word" + std::to_string(i % 37) + ",reading,1,2\r\n";
        }
        ArchiveWriter first;
        first.addFile("a.txt", bytesOf("archive 1"), true);
        first.addFile("dir\\sub\\deep.txt", bytesOf("deep in archive"), true);
        first.addFile("big.csv", bytesOf(mBig), true);
        // The stored bytes are one literal followed by a reference at distance 6, which reaches
        // before the start of the output, so decoding fails.
        first.addEntry({"damaged", {0x00, 0x61, 0x80, 0x05}, 5, 10});
        mFolder.put("data1.dat", first);
        ArchiveWriter second;
        second.addFile("a.txt", bytesOf("archive 0"), true);
        second.addFile("only0.txt", bytesOf("zero"), true);
        mFolder.put("data0.dat", second);
        mFolder.put("a.txt", bytesOf("disk"));
        mFolder.put("dir/sub/deep.txt", bytesOf("disk deep"));
        mFolder.put("diskonly.txt", bytesOf("loose"));
    }
    void TearDown() override {
        // Some tests destroy the manager themselves, so this call also has to work when none is
        // left.
        Manager::destroy();
        VuroZiv::Threading::Manager::destroy();
        // This switch outlives the fixture; left on, it would change how assertions behave in
        // later tests.
        VuroZiv::setThrowOnAssertion(false);
        // Leaves the folder before mFolder is destroyed, which happens after TearDown.
        ASSERT_EQ(chdir("/"), 0);
    }

    // Archives listed earlier win when a name is in several. Halting is turned off here, so a test
    // that wants failures raised must turn it on after this call.
    void start(int loadMode, std::vector<const char*> archives = {"data1.dat", "data0.dat"}) {
        Manager::create(archives.data(), static_cast<int>(archives.size()), loadMode);
        Manager::setHaltOnError(false);
    }

    // Requests a file, waits for the loader and returns its text, or "<error>".
    static std::string load(const char* name) {
        InFile file = InFile::create(name);
        Manager::waitUntilIdle();
        EXPECT_TRUE(file.isFinished()) << name;
        // The handle goes out of scope on return, so a file loaded this way no longer counts in
        // loadedBytes().
        if (file.isError()) {
            EXPECT_EQ(file.data(), nullptr);
            return "<error>";
        }
        // The buffer has a zero after the last byte that size() does not count, so text can be
        // parsed as a C string.
        EXPECT_EQ(file.data()[file.size()], '\0') << name;
        return text(file);
    }

    TemporaryFolder mFolder;
    std::string mBig;
};

TEST_F(FileService, LoadModeOrdersTheSources) {
    struct Case {
        int mode;
        std::string a, deep, diskOnly;
    };
    // Mode 0 tries archives and then the disk, mode 1 the disk and then archives. Mode 2 uses
    // archives alone, and so does the out-of-range 7.
    const Case cases[] = {
        {0, "archive 1", "deep in archive", "loose"},
        {1, "disk", "disk deep", "loose"},
        {2, "archive 1", "deep in archive", "<error>"},
        {7, "archive 1", "deep in archive", "<error>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        start(c.mode);
        EXPECT_EQ(load("a.txt"), c.a);
        // The archive stores this name with backslashes, so the look-up must treat both separators
        // alike.
        EXPECT_EQ(load("dir/sub/deep.txt"), c.deep);
        EXPECT_EQ(load("diskonly.txt"), c.diskOnly);
        EXPECT_EQ(load("only0.txt"), "zero");
        EXPECT_EQ(load("big.csv"), mBig);
        EXPECT_EQ(Manager::loadedBytes(), 0);
        Manager::destroy();
    }
}

TEST_F(FileService, HandlesForOneNameShareOneFile) {
    start(2);
    InFile first = InFile::create("big.csv");
    InFile second = InFile::create("big.csv");
    InFile other = InFile::create("a.txt");
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
    Manager::waitUntilIdle();
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(text(first), mBig);
    // The shared file is counted once although two handles hold it; the 9 is the length of
    // "archive 1".
    EXPECT_EQ(Manager::loadedBytes(), static_cast<int>(mBig.size() + 9));

    first.release();
    EXPECT_EQ(text(second), mBig); // still held by the second handle
    EXPECT_EQ(Manager::loadedBytes(), static_cast<int>(mBig.size() + 9));
    InFile copy = second;
    // Assigning an empty handle drops this hold, which leaves the copy as the last one.
    second = InFile();
    EXPECT_EQ(text(copy), mBig);
    copy.release();
    EXPECT_EQ(Manager::loadedBytes(), 9);

    // Released and asked for again: a fresh read.
    InFile again = InFile::create("big.csv");
    Manager::waitUntilIdle();
    EXPECT_EQ(text(again), mBig);
}

TEST_F(FileService, ReleaseWhileLoadingDiscardsTheData) {
    mFolder.put("large.bin", Bytes(8 << 20, 0x5A));
    start(1);
    // Each temporary handle dies at the end of its statement, so the loader may meet a request
    // that is still queued, being read or already released. The small files in between vary that
    // timing.
    for (int i = 0; i < 20; ++i) {
        InFile::create("large.bin"); // released at once, before or while it is read
        InFile::create(i % 2 ? "big.csv" : "a.txt");
    }
    Manager::waitUntilIdle();
    EXPECT_EQ(Manager::loadedBytes(), 0);
    // Nothing is left: destroying the manager finds no file.
    Manager::destroy();
}

TEST_F(FileService, FailuresAreReportedAndFlagged) {
    start(2, {"data1.dat", "missing.dat"});
    // Capture starts after start(), so whatever is written about the missing archive is not among
    // these lines.
    CaptureDebug capture;
    EXPECT_EQ(load("nowhere.txt"), "<error>");
    EXPECT_EQ(load("damaged"), "<error>");
    EXPECT_EQ(load("diskonly.txt"), "<error>");
    const auto lines = capture.taken();
    EXPECT_TRUE(contains(lines, "FileIO : can't open file! ( nowhere.txt )"));
    EXPECT_TRUE(contains(lines, "Decompression Failed!"));
    EXPECT_TRUE(contains(lines, "FileIO : read error! can't read entire file! ( damaged )"));
    EXPECT_TRUE(contains(lines, "FileIO : can't open file! ( diskonly.txt )"));
    Manager::checkLoaderFailure(); // halt on error is off: nothing to raise
}

TEST_F(FileService, ADamagedArchiveLeavesTheOtherInService) {
    mFolder.put("cut.dat", Bytes(5, 1));
    CaptureDebug capture;
    // The archive is checked while the manager is being created, so the capture has to be in place
    // before this call.
    start(2, {"cut.dat", "data0.dat"});
    EXPECT_TRUE(contains(capture.taken(), "archive size is illegal ( too small ): cut.dat"));
    EXPECT_EQ(load("only0.txt"), "zero");
    EXPECT_EQ(load("a.txt"), "archive 0");
}

TEST_F(FileService, LimitsWarnAndRefuse) {
    start(2);
    // The total is compared, not the single file: 9 passes, 9 + 4 = 13 exceeds 10 and only warns,
    // and adding big.csv would exceed 20. The handles must stay alive, since a release would lower
    // the total.
    Manager::setLimit(10, 20);
    CaptureDebug capture;
    InFile a = InFile::create("a.txt");     // 9 bytes
    InFile z = InFile::create("only0.txt"); // 13: above the warning limit
    InFile big = InFile::create("big.csv"); // refused
    Manager::waitUntilIdle();
    EXPECT_EQ(text(z), "zero");
    EXPECT_TRUE(big.isError());
    const auto lines = capture.taken();
    EXPECT_TRUE(contains(lines, "FileIO : EXCEED WARNING LIMIT! ( only0.txt )"));
    EXPECT_TRUE(contains(lines, "FileIO : EXCEED ERROR LIMIT! this file is not loaded. ( big.csv )"));
    // The refused file adds nothing to the total.
    EXPECT_EQ(Manager::loadedBytes(), 13);
}

TEST_F(FileService, HaltOnErrorIsRaisedOnTheMainThreadOnce) {
    start(2);
    Manager::setHaltOnError(true);
    VuroZiv::setThrowOnAssertion(true);
    EXPECT_EQ(load("nowhere.txt"), "<error>"); // the loader goes on
    EXPECT_EQ(load("damaged"), "<error>");
    EXPECT_EQ(load("a.txt"), "archive 1");
    // Starting the capture after the loads keeps the loader's own lines out, so the first line is
    // the assertion report.
    CaptureDebug capture;
    EXPECT_THROW(Manager::checkLoaderFailure(), VuroZiv::Exception);
    const auto lines = capture.taken();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("ManagerImpl.cpp:"), std::string::npos) << lines[0];
    // Two loads failed, and the one raised is the first.
    EXPECT_NE(lines[0].find(" : \"FileIO : can't open file!\""), std::string::npos) << lines[0];
    // Raising clears the stored failure, and the later one is not kept for a second throw.
    EXPECT_NO_THROW(Manager::checkLoaderFailure());
}

TEST_F(FileService, WritesWholeFilesInOrder) {
    start(2);
    Manager::setHaltOnError(true);
    // The 17 extra bytes leave a partial tail, which a writer that handled only whole blocks would
    // lose.
    const std::string large(3 * 1048576 + 17, 'w');
    Manager::write("out.bin", large.data(), static_cast<int>(large.size()));
    Manager::write("small.txt", "first", 5);
    // Appending would give "firstsecond" and a swapped order "first", so the result shows both
    // replacement and order.
    Manager::write("small.txt", "second", 6);
    Manager::write("empty.txt", "", 0);
    Manager::waitUntilIdle();
    EXPECT_EQ(readWhole(mFolder.path("out.bin")), bytesOf(large));
    EXPECT_EQ(readWhole(mFolder.path("small.txt")), bytesOf("second"));
    EXPECT_TRUE(std::filesystem::exists(mFolder.path("empty.txt")));
    EXPECT_NO_THROW(Manager::checkLoaderFailure());

    CaptureDebug capture;
    // Missing folders are not created, so the write fails on the loader and shows up in the check
    // below.
    Manager::write("no/such/folder/x.txt", "x", 1);
    Manager::waitUntilIdle();
    EXPECT_TRUE(contains(capture.taken(), "FileIO : can't open file! ( no/such/folder/x.txt )"));
    VuroZiv::setThrowOnAssertion(true);
    EXPECT_THROW(Manager::checkLoaderFailure(), VuroZiv::Exception);
}

TEST_F(FileService, DestroyingWithFilesHeldFailsAfterStoppingTheLoader) {
    start(2);
    // This handle is released at the end of the test body, when the manager is already gone, so
    // releasing must not depend on it.
    InFile held = InFile::create("a.txt");
    Manager::waitUntilIdle();
    VuroZiv::setThrowOnAssertion(true);
    CaptureDebug capture;
    EXPECT_THROW(Manager::destroy(), VuroZiv::Exception);
    ASSERT_FALSE(capture.taken().empty());
    EXPECT_NE(
        capture.taken()[0].find("mInFiles.size() == 0 && \"FileIO::Manager : you must destroy all files!\""),
        std::string::npos);
    // The assertion is raised only after the manager has been taken down, so TearDown does not
    // meet it again.
    EXPECT_FALSE(Manager::exists());
    EXPECT_EQ(text(held), "archive 1"); // the handle outlives the manager safely
}

} // namespace
