#include "Archive.h"
#include "ArchiveFixture.h"
#include "LzEncoder.h"
#include "tests/src/core/CaptureDebug.h"

#include <VuroZiv/Random.h>

#include <gtest/gtest.h>

namespace {

using VuroZiv::FileIO::Archive;
using VuroZiv::FileIO::ArchiveWriter;
using namespace VuroZivTest;

std::string read(Archive& archive, const char* name, Archive::ReadResult expected = Archive::READ_OK) {
    Archive::Found found;
    if (!archive.open(name, found)) {
        return "<not found>";
    }
    Archive::Data data;
    EXPECT_EQ(archive.read(found, data), expected) << name;
    if (!data.bytes) {
        return "<error>";
    }
    EXPECT_EQ(data.bytes[data.size], 0) << "terminating 0 of " << name;
    return std::string(data.bytes.get(), static_cast<std::size_t>(data.size));
}

TEST(Archive, RefusesMalformedFilesWithTheirMessage) {
    TemporaryFolder folder;
    ArchiveWriter good;
    good.addFile("a", bytesOf("abc"), false);
    Bytes valid;
    std::string error;
    ASSERT_TRUE(good.build(valid, error));

    Bytes wrongTable = valid;
    putU32(wrongTable, wrongTable.size() - 4, 1000); // table block far past the end
    Bytes wrongNumber = valid;
    const std::size_t tableStart = tableEntryOffset(valid, 0) - 4;
    putU32(wrongNumber, tableStart, 0x10000000);
    Bytes shortTable = valid;
    putU32(shortTable, tableStart, 2); // a second entry that is not there
    Bytes longName = valid;
    putU32(longName, tableStart + 4 + 16, 0x7FFFFFF0);
    Bytes hugeTable = valid; // block size x table block beyond 2^63
    putU32(hugeTable, hugeTable.size() - 8, 0xFFFFFFFF);
    putU32(hugeTable, hugeTable.size() - 4, 0xFFFFFFFF);

    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {folder.path("missing.dat"), "can't open archive: "},
        {folder.put("tiny.dat", Bytes(7, 0)), "archive size is illegal ( too small ): "},
        {folder.put("table.dat", wrongTable), "archive size is illegal ( wrong table ): "},
        {folder.put("huge.dat", hugeTable), "archive size is illegal ( wrong table ): "},
        {folder.put("number.dat", wrongNumber), "archive size is illegal ( wrong file number ): "},
        {folder.put("short.dat", shortTable), "archive size is illegal ( wrong file number ): "},
        {folder.put("name.dat", longName), "archive size is illegal ( wrong file number ): "},
    };
    for (const auto& c : cases) {
        CaptureDebug capture;
        Archive archive(c.file.c_str());
        EXPECT_FALSE(archive.isOpen()) << c.file;
        EXPECT_EQ(archive.fileNumber(), 0);
        EXPECT_EQ(capture.taken(), std::vector<std::string>{c.message + c.file + "\n"});
    }
    CaptureDebug capture;
    Archive archive(folder.put("valid.dat", valid).c_str());
    EXPECT_TRUE(archive.isOpen());
    EXPECT_TRUE(capture.taken().empty());
}

TEST(Archive, NameTableKeepsTheFirstOfEqualNamesAndLooksUpWithBackslashes) {
    TemporaryFolder folder;
    ArchiveWriter writer(4);
    writer.addFile("data\\image\\title.dds", bytesOf("first"), false);
    writer.addFile("data\\image\\title.dds", bytesOf("second"), false);
    writer.addFile("Data\\image\\title.dds", bytesOf("other case"), false);
    writer.addFile("", bytesOf("empty name"), false);
    Archive archive(folder.put("names.dat", writer).c_str());
    ASSERT_EQ(archive.fileNumber(), 4);
    EXPECT_EQ(archive.blockSize(), 4u);
    EXPECT_EQ(archive.entries()[1].name, "data\\image\\title.dds");
    EXPECT_EQ(read(archive, "data/image/title.dds"), "first");
    EXPECT_EQ(read(archive, "data\\image\\title.dds"), "first");
    EXPECT_EQ(read(archive, "Data/image/title.dds"), "other case");
    EXPECT_EQ(read(archive, "data/image/TITLE.dds"), "<not found>");
    EXPECT_EQ(read(archive, ""), "empty name");
}

TEST(Archive, BucketNumberAndHash) {
    const std::pair<std::uint32_t, std::uint32_t> buckets[] = {{0, 3}, {1, 3},   {2, 3},   {3, 5},
                                                               {4, 5}, {10, 11}, {13, 17}, {113, 127}};
    for (const auto& [files, expected] : buckets) {
        EXPECT_EQ(Archive::bucketNumber(files), expected) << files;
    }
    EXPECT_EQ(Archive::hash(""), 0u);
    EXPECT_EQ(Archive::hash("ab"), 97u * 137 + 98);
    EXPECT_EQ(Archive::hash("\xFF"), 255u); // bytes are unsigned
}

TEST(Archive, ReadsStoredAndCodedEntries) {
    TemporaryFolder folder;
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "dictionary,line," + std::to_string(i % 7) + "\n";
    }
    ArchiveWriter writer(16);
    writer.addFile("coded.csv", bytesOf(text), true);
    writer.addFile("stored.bin", bytesOf("xyz"), true); // coding three bytes gains nothing
    writer.addFile("empty", {}, true);
    Archive archive(folder.put("a.dat", writer).c_str());
    ASSERT_TRUE(archive.entries()[0].isCompressed());
    ASSERT_FALSE(archive.entries()[1].isCompressed());
    EXPECT_EQ(read(archive, "coded.csv"), text);
    EXPECT_EQ(read(archive, "stored.bin"), "xyz");
    EXPECT_EQ(read(archive, "empty"), "");
}

TEST(Archive, DamagedEntriesAreReadErrors) {
    TemporaryFolder folder;
    // A long run first, then bytes that do not code: the literal runs' control bytes make the safe in-place
    // buffer larger than the unpacked size + 1.
    Bytes text(300, 'q');
    VuroZiv::Random random(3);
    for (int i = 0; i < 1000; ++i) {
        text.push_back(static_cast<unsigned char>(random.getInt(256)));
    }
    const Bytes coded = VuroZiv::FileIO::LzEncoder::encode(text.data(), text.size());
    const auto unpacked = static_cast<std::uint32_t>(text.size());
    const auto safe = static_cast<std::uint32_t>(
        VuroZiv::FileIO::LzEncoder::inPlaceBufferSize(coded.data(), coded.size(), text.size()));

    ArchiveWriter writer(8);
    writer.addEntry({"ok", coded, unpacked, safe});
    writer.addEntry({"huge buffer", coded, unpacked, 0xFFFFFFFF}); // bounded, and still decodes
    writer.addEntry({"wrong size", coded, unpacked + 1, safe + 1});
    writer.addEntry({"too small buffer", coded, unpacked, static_cast<std::uint32_t>(coded.size())});
    writer.addEntry({"bad items", {0x80, 0x00, 0x01}, 50, 60});
    writer.addEntry({"impossible ratio", {0x00, 0x61}, 0x7FFFFFF0, 0x7FFFFFF1});
    writer.addEntry({"past the end", bytesOf("abc"), 3, 4});
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(writer.build(bytes, error));
    putU32(bytes, tableEntryOffset(bytes, 6), 0x0FFFFFFF); // "past the end" starts beyond the file
    Archive archive(folder.put("damaged.dat", bytes).c_str());
    ASSERT_EQ(archive.fileNumber(), 7);
    ASSERT_GT(safe, text.size() + 1);
    EXPECT_EQ(read(archive, "ok"), std::string(text.begin(), text.end()));
    EXPECT_EQ(read(archive, "huge buffer"), std::string(text.begin(), text.end()));
    EXPECT_EQ(read(archive, "wrong size", Archive::READ_BAD_CODING), "<error>");
    EXPECT_EQ(read(archive, "too small buffer", Archive::READ_BAD_CODING), "<error>");
    EXPECT_EQ(read(archive, "bad items", Archive::READ_BAD_CODING), "<error>");
    EXPECT_EQ(read(archive, "impossible ratio", Archive::READ_BAD_CODING), "<error>");
    EXPECT_EQ(read(archive, "past the end", Archive::READ_SHORT), "<error>");

    // Block size 2^32 - 1 with the table at block 0: an entry's block x block size passes 2^63.
    Bytes farBlock(4, 0);
    putU32(farBlock, 0, 1);
    for (std::uint32_t field : {0xFFFFFFFFu, 3u, 3u, 4u, 1u}) {
        farBlock.resize(farBlock.size() + 4);
        putU32(farBlock, farBlock.size() - 4, field);
    }
    farBlock.push_back('a');
    farBlock.resize(farBlock.size() + 8);
    putU32(farBlock, farBlock.size() - 8, 0xFFFFFFFF);
    Archive far(folder.put("far.dat", farBlock).c_str());
    ASSERT_EQ(far.fileNumber(), 1);
    EXPECT_EQ(read(far, "a", Archive::READ_SHORT), "<error>");
}

} // namespace
