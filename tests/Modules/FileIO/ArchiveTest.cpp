/*
 * Checks how Archive opens files, looks up names and reads entries, using archives that
 * ArchiveWriter builds and the tests then damage on purpose. A test puts the bytes into a
 * TemporaryFolder, opens the path and compares what comes back, often through read, which turns
 * each outcome into a string. Damage is done by patching 32-bit values found with tableEntryOffset
 * or by flipping single bits. Two kinds of failure are kept apart: a bad table leaves the whole
 * archive closed, while a bad entry fails only when it is read.
 */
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

// Folds lookup, result and content into one string, so that a test line can compare them at once.
// The result code is checked here against the expected one; a failed read must also leave no
// bytes, which shows as "<error>".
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
    // The terminating 0 lies one past the size and is not counted in it, so an empty entry still
    // has one byte to look at.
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
    // Entry 0 starts right after the 4-byte file number, so stepping back 4 gives the offset of
    // that number.
    const std::size_t tableStart = tableEntryOffset(valid, 0) - 4;
    putU32(wrongNumber, tableStart, 0x10000000);
    Bytes shortTable = valid;
    putU32(shortTable, tableStart, 2); // a second entry that is not there
    Bytes longName = valid;
    // Offset 16 of an entry is its name length; this value would carry the name far beyond the end
    // of the file.
    putU32(longName, tableStart + 4 + 16, 0x7FFFFFF0);
    Bytes hugeTable = valid; // block size x table block beyond 2^63
    // (2^32 - 1) squared is 2^64 - 2^33 + 1, which still fits an unsigned 64-bit number but turns
    // negative as a signed one. The file must be refused for its table position in either case.
    putU32(hugeTable, hugeTable.size() - 8, 0xFFFFFFFF);
    putU32(hugeTable, hugeTable.size() - 4, 0xFFFFFFFF);

    struct Case {
        std::string file;
        std::string message;
    };
    // Each message is completed below with the path and a line break. The 7-byte file is one byte
    // short of the 8-byte trailer that holds the block size and the table's block.
    const Case cases[] = {
        {folder.path("missing.dat"), "can't open archive: "},
        {folder.put("tiny.dat", Bytes(7, 0)), "archive size is illegal ( too small ): "},
        {folder.put("table.dat", wrongTable), "archive size is illegal ( wrong table ): "},
        {folder.put("huge.dat", hugeTable), "archive size is illegal ( wrong table ): "},
        {folder.put("number.dat", wrongNumber), "archive size is illegal ( wrong file number ): "},
        {folder.put("short.dat", shortTable), "archive size is illegal ( wrong file number ): "},
        {folder.put("name.dat", longName), "archive size is illegal ( wrong file number ): "},
        // A file of zeros looks like an empty archive, but is a damaged one.
        {folder.put("zeros.dat", Bytes(4096, 0)), "archive is damaged ( block size 0 ): "},
    };
    for (const auto& c : cases) {
        // A new capture for each case makes the comparison exact: one report, with nothing left
        // over from the case before.
        CaptureDebug capture;
        Archive archive(c.file.c_str());
        EXPECT_FALSE(archive.isOpen()) << c.file;
        EXPECT_EQ(archive.fileNumber(), 0);
        EXPECT_EQ(capture.taken(), std::vector<std::string>{c.message + c.file + "\n"});
    }
    // The unpatched bytes open without a report, which shows that the refusals above come from the
    // patches.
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
    // The expected count is the smallest prime above the number of files, and at least 3. 113
    // leads to 127 because no prime lies between them.
    const std::pair<std::uint32_t, std::uint32_t> buckets[] = {{0, 3}, {1, 3},   {2, 3},   {3, 5},
                                                               {4, 5}, {10, 11}, {13, 17}, {113, 127}};
    for (const auto& [files, expected] : buckets) {
        EXPECT_EQ(Archive::bucketNumber(files), expected) << files;
    }
    EXPECT_EQ(Archive::hash(""), 0u);
    // Each step multiplies the hash by 137 and adds the next byte, so "ab" gives 97 * 137 + 98 =
    // 13387.
    EXPECT_EQ(Archive::hash("ab"), 97u * 137 + 98);
    EXPECT_EQ(Archive::hash("\xFF"), 255u); // bytes are unsigned
}

TEST(Archive, ReadsStoredAndCodedEntries) {
    TemporaryFolder folder;
    // Only seven different lines repeat, so coding pays off and this entry takes the compressed
    // path.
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
    // The coded bytes wait at the end of the buffer while output grows from its front. After the
    // run, 300 bytes are written and the 1000 literals plus their c control bytes are still
    // unread, so the buffer needs about 1300 + c bytes to keep output from overtaking input.
    const Bytes coded = VuroZiv::FileIO::LzEncoder::encode(text.data(), text.size());
    const auto unpacked = static_cast<std::uint32_t>(text.size());
    const auto safe = static_cast<std::uint32_t>(
        VuroZiv::FileIO::LzEncoder::inPlaceBufferSize(coded.data(), coded.size(), text.size()));

    ArchiveWriter writer(8);
    // The two numbers after the bytes are the unpacked size and the in-place buffer size. The
    // entries below spoil one or both of them, or the coded bytes, and each must fail alone
    // without harming "ok".
    writer.addEntry({"ok", coded, unpacked, safe});
    writer.addEntry({"huge buffer", coded, unpacked, 0xFFFFFFFF}); // bounded, and still decodes
    // The items yield 1300 bytes where 1301 are promised, so a decode that ends early must count
    // as bad coding too.
    writer.addEntry({"wrong size", coded, unpacked + 1, safe + 1});
    writer.addEntry({"too small buffer", coded, unpacked, static_cast<std::uint32_t>(coded.size())});
    writer.addEntry({"bad items", {0x80, 0x00, 0x01}, 50, 60});
    // Two coded bytes claim 2147483632 unpacked ones; this has to end as bad coding, not as a huge
    // result.
    writer.addEntry({"impossible ratio", {0x00, 0x61}, 0x7FFFFFF0, 0x7FFFFFF1});
    writer.addEntry({"past the end", bytesOf("abc"), 3, 4});
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(writer.build(bytes, error));
    // With blocks of 8 bytes the entry now starts at 268435455 * 8 = 2147483640. The table itself
    // stays well formed, so the archive opens and only this read comes up short.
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
    // The smallest archive by hand: the file number 1, then one entry of block, packed length, two
    // sizes and name length, then its name.
    putU32(farBlock, 0, 1);
    for (std::uint32_t field : {0xFFFFFFFFu, 3u, 3u, 4u, 1u}) {
        farBlock.resize(farBlock.size() + 4);
        putU32(farBlock, farBlock.size() - 4, field);
    }
    farBlock.push_back('a');
    // The resize leaves the last four bytes 0, so the table block is 0 and the table is found at
    // the file's start whatever the block size. The 33-byte file therefore opens, and the far
    // block matters only in the read.
    farBlock.resize(farBlock.size() + 8);
    putU32(farBlock, farBlock.size() - 8, 0xFFFFFFFF);
    Archive far(folder.put("far.dat", farBlock).c_str());
    ASSERT_EQ(far.fileNumber(), 1);
    EXPECT_EQ(read(far, "a", Archive::READ_SHORT), "<error>");
}

// One bit flipped anywhere in an archive with checks never reads as good bytes: a flip in an entry's bytes
// (or in its check) makes that entry damaged, one in the table makes the whole archive damaged, and one in
// the padding or in the checks' own record (which may then go unrecognised) changes nothing that is read.
TEST(Archive, EveryFlippedBitIsDamageOrHarmless) {
    // The archive is first read undamaged, then each byte is assigned to a region and an owning
    // entry, and last each flip is tried on a fresh copy. Region and owner decide which outcome is
    // allowed for a flip.
    TemporaryFolder folder;
    VuroZiv::Random random(36);
    std::string csv;
    for (int i = 0; i < 300; ++i) {
        csv += "けんけい,kenkei," + std::to_string(i % 11) + ",noun\n";
    }
    Bytes picture(128 + 16 * 16 * 4);
    for (unsigned char& b : picture) {
        b = static_cast<unsigned char>(random.getInt(256)); // noise: stored as it is
    }
    std::string stage = "<Stage name=\"stage\"><Board w=\"8\" h=\"8\"/>";
    for (int i = 0; i < 40; ++i) {
        stage += "<Hand moji=\"" + std::to_string(i) + "\"/>";
    }
    stage += "</Stage>";
    struct Kind {
        const char* name;
        Bytes data;
    };
    const Kind kinds[] = {{"data\\dic\\dic2.csv", bytesOf(csv)},
                          {"data\\image\\sequence\\title.dds", picture},
                          {"data\\stage\\stg101.txt", bytesOf(stage)},
                          {"data\\one.txt", bytesOf("x")},
                          {"data\\empty.txt", {}}};
    ArchiveWriter writer(16);
    for (const Kind& kind : kinds) {
        writer.addFile(kind.name, kind.data, true);
    }
    // Adds the checks as a sixth entry, index 5, behind the five files. The index is relied on
    // below wherever 5 appears.
    writer.addChecks();
    Bytes whole;
    std::string error;
    ASSERT_TRUE(writer.build(whole, error)) << error;
    const std::string path = folder.put("whole.dat", whole);
    {
        Archive archive(path.c_str());
        ASSERT_TRUE(archive.isChecked());
        ASSERT_EQ(archive.fileNumber(), 6);
        // One coded and one stored entry are made certain, because the two are judged differently
        // after a flip.
        ASSERT_TRUE(archive.entries()[0].isCompressed());
        ASSERT_FALSE(archive.entries()[1].isCompressed());
        for (const Kind& kind : kinds) {
            EXPECT_EQ(read(archive, kind.name), std::string(kind.data.begin(), kind.data.end()));
        }
    }

    // Where each byte of the archive belongs.
    enum Region { PADDING, ENTRY, TABLE, CHECKS_RECORD, TRAILER };
    std::vector<Region> region(whole.size(), PADDING);
    // The owner stays -1 outside the entries' own bytes, so a flip there can match no entry as
    // damaged.
    std::vector<int> owner(whole.size(), -1);
    const std::uint32_t block = getU32(whole, whole.size() - 8);
    const std::size_t tableStart = tableEntryOffset(whole, 0) - 4;
    for (std::size_t at = tableStart; at < whole.size() - 8; ++at) {
        // Index 6 is one past the last entry and so marks the table's end; what follows up to the
        // trailer is filler.
        region[at] = at < tableEntryOffset(whole, 6) ? TABLE : PADDING;
    }
    for (int i = 0; i < 6; ++i) {
        const std::size_t record = tableEntryOffset(whole, i);
        const std::size_t start = std::size_t{getU32(whole, record)} * block;
        for (std::size_t at = start; at < start + getU32(whole, record + 4); ++at) {
            region[at] = ENTRY;
            owner[at] = i;
        }
        // The checks' own table record must be marked after the table loop, since it overwrites
        // TABLE. Unlike the other records, a flip in it may leave the archive open.
        if (i == 5) {
            for (std::size_t at = record; at < record + 20 + getU32(whole, record + 16); ++at) {
                region[at] = CHECKS_RECORD;
            }
        }
    }
    for (std::size_t at = whole.size() - 8; at < whole.size(); ++at) {
        region[at] = TRAILER;
    }

    // Every byte of the table, the trailer and the checks; a seeded sample of the entries' bytes.
    struct Flip {
        std::size_t at;
        int bit;
    };
    std::vector<Flip> flips;
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Each chosen byte gets one random bit. Bytes of the five files are sampled at about one
        // in four, as each flip costs a full write and open.
        if (region[at] != ENTRY || owner[at] == 5 || random.getInt(4) == 0) {
            flips.push_back({at, random.getInt(8)});
        }
    }
    for (int bit = 0; bit < 8; ++bit) {
        // The file number is 6, so bits 0 to 7 turn it into 7, 4, 2, 14, 22, 38, 70 and 134: both
        // too few and too many entries.
        flips.push_back({tableStart, bit}); // the file number, each way it can go
        for (std::size_t at = whole.size() - 8; at < whole.size(); ++at) {
            flips.push_back({at, bit}); // and the trailer
        }
    }
    int damagedEntries = 0, damagedArchives = 0;
    const std::size_t checksStart = std::size_t{getU32(whole, tableEntryOffset(whole, 5))} * block;
    for (const auto& [at, bit] : flips) {
        // The entry a flip damages: its own bytes', or those its check is of.
        const int hit = owner[at] == 5 && at >= checksStart + 12 ? static_cast<int>(at - checksStart - 12) / 4
                                                                 : owner[at];
        // Starting from the whole archive each time keeps flips from adding up.
        Bytes flipped = whole;
        flipped[at] ^= static_cast<unsigned char>(1u << bit);
        const std::string file = folder.put("flipped.dat", flipped);
        CaptureDebug capture;
        Archive archive(file.c_str());
        const std::string where = "byte " + std::to_string(at) + " bit " + std::to_string(bit) + " region " +
                                  std::to_string(region[at]);
        if (!archive.isOpen()) {
            ++damagedArchives;
            ASSERT_EQ(capture.taken().size(), 1u) << where;
            EXPECT_NE(capture.taken()[0].find(file), std::string::npos) << where;
            // Padding and the bytes of the five files are missing from this list: a flip there
            // must not cost the whole archive.
            EXPECT_TRUE(region[at] == TABLE || region[at] == TRAILER || region[at] == CHECKS_RECORD ||
                        owner[at] == 5)
                << where;
            continue;
        }
        // Once the archive has opened, the flip cannot have been in the table, nor in the part of
        // the checks' data that belongs to none of the five files, which is where hit is 5.
        EXPECT_TRUE(region[at] != TABLE && (owner[at] != 5 || hit != 5))
            << where << ": a damaged table was taken";
        for (int i = 0; i < 5; ++i) {
            const Kind& kind = kinds[i];
            Archive::Found found;
            if (!archive.open(kind.name, found)) {
                ADD_FAILURE() << where << ": " << kind.name << " lost";
                continue;
            }
            Archive::Data data;
            const Archive::ReadResult result = archive.read(found, data);
            if (result == Archive::READ_OK) {
                EXPECT_EQ(std::string(data.bytes.get(), static_cast<std::size_t>(data.size)),
                          std::string(kind.data.begin(), kind.data.end()))
                    << where << ": damaged bytes read as good from " << kind.name;
                // A coded entry may decode the same after a flip (a reference to equal bytes elsewhere).
                EXPECT_TRUE(hit != i || (archive.entries()[i].isCompressed() && owner[at] == i))
                    << where << ": a flip in " << kind.name << " was not seen";
            } else {
                ++damagedEntries;
                EXPECT_EQ(hit, i) << where << ": " << kind.name << " damaged by a flip elsewhere";
            }
        }
    }
    // An empty or badly aimed flip list would pass the loop unnoticed; these counts prove that
    // both kinds of damage were met often.
    EXPECT_GT(damagedEntries, 50);
    EXPECT_GT(damagedArchives, 50);
}

} // namespace
