#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VuroZiv::FileIO {

// One source of files: an archive file, or (made without a name) the plain file system, the direct source.
//
// Archive layout, all integers 32-bit little-endian, every position a multiple of the block size: the last 8
// bytes hold the block size and the table's block; the table holds the file number and, per entry, its data
// block, stored size, unpacked size, in-place buffer size, name length and name (with "\" separators).
// An entry whose stored size differs from its unpacked size is LZ77-coded (LzDecoder).
//
// The last entry may be the checks (CHECKS_NAME, stored as it is): "VZCK", the number n of entries before it,
// the CRC-32 of their n table records (the five fields and the name, as stored), then the CRC-32 of each
// one's unpacked bytes in table order. A reader that knows nothing of it sees one more file that nobody asks
// for; this one refuses a table that does not match and names an entry whose bytes do not as damaged.
class Archive {
public:
    static constexpr const char* CHECKS_NAME = "vzarc-checks.crc32";
    static constexpr char CHECKS_MAGIC[4] = {'V', 'Z', 'C', 'K'};

    struct Entry {
        std::uint32_t block = 0;
        std::uint32_t mSize = 0; // bytes stored in the archive
        std::uint32_t unpackedSize = 0;
        std::uint32_t bufferSize = 0;
        std::string name;
        bool checked = false; // the archive carries the CRC-32 of its unpacked bytes
        std::uint32_t check = 0;

        bool isCompressed() const { return mSize != unpackedSize; }
    };

    // A file found in this source and not read yet.
    struct Found {
        std::FILE* direct = nullptr;  // the open file of the direct source
        const Entry* entry = nullptr; // the entry of an archive
        long long storedSize = 0;
        long long unpackedSize = 0;
    };

    enum ReadResult {
        READ_OK,
        READ_SHORT,      // fewer bytes than the entry claims
        READ_BAD_CODING, // the LZ77 items are damaged or do not give the unpacked size
        READ_BAD_CHECK,  // the bytes read do not match the archive's check of the entry
    };

    // The bytes of one read file followed by a 0 byte (the buffer is at least size + 1 long).
    struct Data {
        std::unique_ptr<char[]> bytes;
        long long size = 0;
    };

    // The direct source.
    Archive();
    // Opens and checks an archive; a failure prints its message and the name to the debug stream and leaves
    // the archive open-failed, without entries.
    explicit Archive(const char* fileName);
    // As above, on a stream already open (taken over).
    Archive(std::FILE* stream, const char* name);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isDirect() const { return mDirect; }
    // Where this source looks for files, for a player reading why one was not found: the archive's full path
    // (and why it could not be used), or the folder of the direct source.
    std::string where() const;
    bool isOpen() const { return mStream != nullptr; }
    int fileNumber() const { return mFileNumber; }
    // The archive carries checks of its entries (every entry but the checks themselves is checked).
    bool isChecked() const { return mChecked; }
    static std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t crc = 0);
    std::uint32_t blockSize() const { return mBlockSize; }
    long long streamSize() const { return mStreamSize; }
    // Every entry in table order, repeated names included.
    const std::vector<Entry>& entries() const { return mEntries; }
    // The entry the name table gives for a stored name (the first of equal names), or null.
    const Entry* find(std::string_view storedName) const;
    // The name as the table stores it: every "/" becomes "\".
    static std::string storedName(std::string_view name);

    // Looks a name up ("/" separators); the direct source opens the file itself.
    bool open(const char* name, Found& found);
    // Found for one entry of this archive.
    Found open(const Entry& entry) const;
    // Reads (and decodes) a found file whole. Closes what open() opened.
    ReadResult read(Found& found, Data& data);
    // Gives up a found file without reading it.
    static void close(Found& found);

    // The smallest prime strictly above the file number, and at least 3: the name table's bucket count.
    static std::uint32_t bucketNumber(std::uint32_t fileNumber);
    static std::uint32_t hash(std::string_view name);

private:
    void openStream(std::FILE* stream, const char* name);
    bool readTable(const char* name);
    bool checksBefore(std::uint64_t tableStart);
    bool readChecks(const char* name, std::uint32_t tableCheck, std::uint64_t tableStart);
    void fail(const char* message, const char* name);

    int mFileNumber = 0;
    std::uint32_t mBlockSize = 0;
    std::FILE* mStream = nullptr;
    std::vector<int> mBucketHeads; // first entry index per bucket, -1 if none
    std::vector<int> mBucketNext;  // next entry index in the same bucket
    bool mDirect = false;
    bool mChecked = false;
    std::vector<Entry> mEntries;
    long long mStreamSize = 0;
    std::string mPath;    // the archive file as given, made absolute
    std::string mProblem; // why the archive could not be used; empty when it can
};

} // namespace VuroZiv::FileIO
