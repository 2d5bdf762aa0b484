/*
 * Finds files by name and reads them whole into memory, either from one packed archive or, when
 * constructed without one, straight from disk. Opening an archive reads the trailer at its end,
 * then the table it points to, then the optional checks, and builds a hash index over the names.
 * After that, open turns a name into a Found, and read uses that up to fill a Data, decoding and
 * checking the bytes where needed. A failure while opening goes through fail, which leaves an
 * archive without entries, so later lookups find nothing.
 */
#include "Archive.h"
#include "LzDecoder.h"

#include <VuroZiv/DebugStream.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <sys/stat.h>

namespace VuroZiv::FileIO {

namespace {

// Little-endian whatever the machine. The top byte is widened to unsigned first, because shifting
// it as an int could reach the sign bit.
std::uint32_t readU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Leaves the stream just behind the bytes read, which readTable uses to go on reading without
// another seek.
bool readAt(std::FILE* stream, long long position, void* to, long long size) {
    return fseeko(stream, position, SEEK_SET) == 0 &&
           std::fread(to, 1, static_cast<std::size_t>(size), stream) == static_cast<std::size_t>(size);
}

// The most entries whose checks are looked for before a table that does not list them.
constexpr std::uint32_t MAX_CHECKED = 1 << 16;

bool isPrime(std::uint32_t n) {
    if (n < 2) {
        return false;
    }
    // Dividing instead of squaring d keeps the bound from overflowing for large n.
    for (std::uint32_t d = 2; d <= n / d; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

// Gives null instead of throwing when memory runs out, so callers must test the result.
std::unique_ptr<char[]> allocate(long long size) {
    return std::unique_ptr<char[]>(new (std::nothrow) char[static_cast<std::size_t>(size)]);
}

// Bytes that decoded to the right size may still be wrong: a flipped bit in stored bytes or in a literal.
Archive::ReadResult verify(const Archive::Entry& entry, Archive::Data& data) {
    // An entry without a check passes as it is. On a mismatch the data is emptied, so the caller
    // gets no wrong bytes.
    if (entry.checked &&
        Archive::crc32(data.bytes.get(), static_cast<std::size_t>(data.size)) != entry.check) {
        data = Archive::Data();
        return Archive::READ_BAD_CHECK;
    }
    return Archive::READ_OK;
}

} // namespace

Archive::Archive() : mDirect(true) {}

Archive::Archive(const char* fileName) {
    std::error_code ignored;
    // The absolute path keeps messages correct if the working folder changes later. If it can't be
    // determined, the name is used as given.
    mPath = std::filesystem::absolute(fileName, ignored).string();
    if (mPath.empty()) {
        mPath = fileName;
    }
    std::FILE* stream = std::fopen(fileName, "rb");
    if (!stream) {
        fail("can't open archive: ", fileName);
        return;
    }
    openStream(stream, fileName);
}

// Takes over the stream: it is closed by the destructor, or by fail.
Archive::Archive(std::FILE* stream, const char* name) : mPath(name) {
    openStream(stream, name);
}

Archive::~Archive() {
    if (mStream) {
        std::fclose(mStream);
    }
}

std::string Archive::where() const {
    if (mDirect) {
        std::error_code ignored;
        return "the folder " + std::filesystem::current_path(ignored).string();
    }
    return mProblem.empty() ? mPath : mPath + " (" + mProblem + ")";
}

void Archive::fail(const char* message, const char* name) {
    debugStream() << message << name << endl;
    mProblem = message;
    // Trims the ending that leads up to the name in the log, so "can't open archive: " is kept as
    // "can't open archive" for where to put in brackets.
    while (!mProblem.empty() && (mProblem.back() == ' ' || mProblem.back() == ':')) {
        mProblem.pop_back();
    }
    if (mStream) {
        std::fclose(mStream);
        mStream = nullptr;
    }
    // Entries read before the failure are dropped too. With the bucket list empty, find returns
    // null before it divides by the bucket count.
    mEntries.clear();
    mBucketHeads.clear();
    mBucketNext.clear();
    mFileNumber = 0;
}

void Archive::openStream(std::FILE* stream, const char* name) {
    mStream = stream;
    if (fseeko(mStream, 0, SEEK_END) != 0 || (mStreamSize = ftello(mStream)) < 0) {
        fail("can't open archive: ", name);
        return;
    }
    readTable(name);
}

bool Archive::readTable(const char* name) {
    unsigned char trailer[8];
    // The last 8 bytes hold the block size and the number of the block where the table starts.
    // With blocks of 2048 and table block 10, the table starts at byte 20480.
    if (mStreamSize < 8 || !readAt(mStream, mStreamSize - 8, trailer, 8)) {
        fail("archive size is illegal ( too small ): ", name);
        return false;
    }
    mBlockSize = readU32(trailer);
    // Block x position can pass 2^63 in a damaged file: unsigned 64 bits hold any product of two fields.
    const std::uint64_t tableStart = std::uint64_t{mBlockSize} * readU32(trailer + 4);
    unsigned char word[4];
    // The 12 bytes are the table's 4-byte file count and the 8-byte trailer.
    if (tableStart + 12 >= static_cast<std::uint64_t>(mStreamSize) ||
        !readAt(mStream, static_cast<long long>(tableStart), word, 4)) {
        fail("archive size is illegal ( wrong table ): ", name);
        return false;
    }
    if (mBlockSize == 0) {
        // A file of zeros (a copy that never got its data, a zeroed disk block) reads as an empty archive.
        fail("archive is damaged ( block size 0 ): ", name);
        return false;
    }
    const std::uint32_t fileNumber = readU32(word);
    // A cheap first test that turns down an absurd count before the loop. A record takes at least
    // 20 bytes, so this lets no valid table fail; the exact limits are tested for each record.
    if (mStreamSize < static_cast<long long>(fileNumber) * 16) {
        fail("archive size is illegal ( wrong file number ): ", name);
        return false;
    }
    // The entries must lie inside the file; a table that runs past its end claims more files than it has.
    // Grown as entries are read: a false count must not reserve memory on the file's word.
    mEntries.reserve(std::min<std::uint32_t>(fileNumber, 4096));
    // The read of the file count left the stream here, and the loop reads on in sequence. This
    // variable only mirrors the stream position for the bounds tests.
    long long position = static_cast<long long>(tableStart) + 4;
    // The check of the records before the last one, which may be the checks themselves.
    std::uint32_t tableCheck = crc32(nullptr, 0);
    std::uint32_t recordsCheck = tableCheck;
    for (std::uint32_t i = 0; i < fileNumber; ++i) {
        Entry& entry = mEntries.emplace_back();
        unsigned char fields[20];
        if (position + 20 > mStreamSize || std::fread(fields, 1, 20, mStream) != 20) {
            fail("archive size is illegal ( wrong file number ): ", name);
            return false;
        }
        entry.block = readU32(fields);
        entry.mSize = readU32(fields + 4);
        entry.unpackedSize = readU32(fields + 8);
        entry.bufferSize = readU32(fields + 12);
        const std::uint32_t nameLength = readU32(fields + 16);
        position += 20;
        // Tested before the resize, so a false length can't request more memory than the file has
        // bytes left.
        if (nameLength > mStreamSize - position) {
            fail("archive size is illegal ( wrong file number ): ", name);
            return false;
        }
        entry.name.resize(nameLength);
        if (std::fread(entry.name.data(), 1, nameLength, mStream) != nameLength) {
            fail("archive size is illegal ( wrong file number ): ", name);
            return false;
        }
        position += nameLength;
        // Lags one record behind on purpose. With the records A, B and the checks, tableCheck ends
        // up covering A and B, while recordsCheck covers all three.
        tableCheck = recordsCheck;
        recordsCheck = crc32(fields, sizeof fields, recordsCheck);
        recordsCheck = crc32(entry.name.data(), entry.name.size(), recordsCheck);
    }
    mFileNumber = static_cast<int>(fileNumber);
    if (!readChecks(name, tableCheck, tableStart)) {
        return false;
    }

    mBucketHeads.assign(bucketNumber(fileNumber), -1);
    mBucketNext.assign(fileNumber, -1);
    for (int i = 0; i < mFileNumber; ++i) {
        // Follows the chain to its end and links the entry there. When a name occurs twice, the
        // first entry is the one found; the later one stays in mEntries but is not linked.
        int* link = &mBucketHeads[hash(mEntries[i].name) % mBucketHeads.size()];
        bool known = false;
        while (*link >= 0 && !known) {
            known = mEntries[*link].name == mEntries[i].name;
            link = &mBucketNext[*link];
        }
        if (!known) {
            *link = i;
        }
    }
    return true;
}

// The checks' bytes lie just before the table, from a block boundary: found there without the table, they
// tell a table that damage has made lose its record of them (a wrong file number, a wrong name length).
bool Archive::checksBefore(std::uint64_t tableStart) {
    // Reads no more than the largest list looked for plus one block of padding, however large the
    // archive is.
    const std::uint64_t span =
        std::min<std::uint64_t>(tableStart, 12 + 4 * std::uint64_t{MAX_CHECKED} + mBlockSize);
    std::vector<unsigned char> bytes(span);
    // A span below 12 must return here, since tableStart - 12 would wrap round in the loop below.
    if (span < 12 || !readAt(mStream, static_cast<long long>(tableStart - span), bytes.data(),
                             static_cast<long long>(span))) {
        return false;
    }
    const std::uint64_t first = tableStart - span;
    // Starts at the last block boundary with room for the 12-byte head and goes back block by
    // block. With a block size of 2048 and the table at 20480, the first place tried is 18432.
    for (std::uint64_t p = (tableStart - 12) / mBlockSize * mBlockSize; p >= first; p -= mBlockSize) {
        const unsigned char* at = bytes.data() + (p - first);
        if (std::memcmp(at, CHECKS_MAGIC, 4) == 0) {
            const std::uint64_t end = p + 12 + 4 * std::uint64_t{readU32(at + 4)};
            // The list must end less than one block before the table, which rules out a chance
            // match of the magic. A list of 100 checks at 18432 ends at 18844, leaving a gap of
            // 1636 bytes, so it is accepted.
            if (end <= tableStart && tableStart - end < mBlockSize) {
                return true;
            }
        }
        // The positions are unsigned, so stepping back from block 0 would wrap round and the loop
        // would not end.
        if (p < mBlockSize) {
            break;
        }
    }
    return false;
}

// Must run after the whole table is read, as the checks are the last entry. Their data is a magic,
// a count and the check of the table, 4 bytes each, followed by one check for each of the other
// entries in table order.
bool Archive::readChecks(const char* name, std::uint32_t tableCheck, std::uint64_t tableStart) {
    // Written as i + 1 because size() - 1 would wrap round for an empty table.
    for (std::size_t i = 0; i + 1 < mEntries.size(); ++i) {
        if (mEntries[i].name == CHECKS_NAME) {
            // Only a raised file number puts records after the checks.
            fail("archive is damaged ( its file number does not match its table ): ", name);
            return false;
        }
    }
    if (mEntries.empty() || mEntries.back().name != CHECKS_NAME) {
        if (checksBefore(tableStart)) {
            fail("archive is damaged ( its table does not match its checks ): ", name);
            return false;
        }
        return true; // an archive of before the checks: read as it always was
    }
    const Entry& checks = mEntries.back();
    const std::size_t count = mEntries.size() - 1;
    const std::uint64_t start = std::uint64_t{checks.block} * mBlockSize;
    const bool fits = !checks.isCompressed() && checks.mSize == 12 + 4 * count &&
                      start + checks.mSize <= static_cast<std::uint64_t>(mStreamSize);
    // When the size or place is wrong the vector stays empty and nothing is read, so a false size
    // costs no memory.
    std::vector<unsigned char> bytes(fits ? checks.mSize : 0);
    if (!fits || !readAt(mStream, static_cast<long long>(start), bytes.data(), checks.mSize) ||
        std::memcmp(bytes.data(), CHECKS_MAGIC, 4) != 0 || readU32(bytes.data() + 4) != count) {
        fail("archive is damaged ( its checks ): ", name);
        return false;
    }
    if (readU32(bytes.data() + 8) != tableCheck) {
        fail("archive is damaged ( its table does not match its check ): ", name);
        return false;
    }
    // The entry that holds the checks has none of its own and stays unchecked.
    for (std::size_t i = 0; i < count; ++i) {
        mEntries[i].checked = true;
        mEntries[i].check = readU32(bytes.data() + 12 + 4 * i);
    }
    mChecked = true;
    return true;
}

// The last argument carries the result of earlier bytes, so calls can be chained over several
// pieces, as readTable does for fields and names.
std::uint32_t Archive::crc32(const void* data, std::size_t size, std::uint32_t crc) {
    // zlib takes at most 4 GB a call; no entry is larger.
    return static_cast<std::uint32_t>(::crc32(crc, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// The next prime above the file count, so there are more buckets than files: 10 files give 11 and
// 13 give 17. An empty archive gets 3, which keeps the modulo in find valid.
std::uint32_t Archive::bucketNumber(std::uint32_t fileNumber) {
    std::uint32_t n = fileNumber + 1;
    while (!isPrime(n)) {
        ++n;
    }
    return std::max<std::uint32_t>(n, 3);
}

std::uint32_t Archive::hash(std::string_view name) {
    std::uint32_t h = 0;
    for (const char c : name) {
        // The cast makes bytes above 127 hash alike whether char is signed or not. The
        // multiplication wraps at 32 bits.
        h = h * 137 + static_cast<unsigned char>(c);
    }
    return h;
}

// Names in the table use backslashes, so a path must be converted before find. Case is left alone,
// and a name in another case is not found.
std::string Archive::storedName(std::string_view name) {
    std::string stored(name);
    std::replace(stored.begin(), stored.end(), '/', '\\');
    return stored;
}

const Archive::Entry* Archive::find(std::string_view storedName) const {
    if (mBucketHeads.empty()) {
        return nullptr;
    }
    for (int i = mBucketHeads[hash(storedName) % mBucketHeads.size()]; i >= 0; i = mBucketNext[i]) {
        if (mEntries[i].name == storedName) {
            return &mEntries[i];
        }
    }
    return nullptr;
}

// Overwrites found without closing it, so a Found that still has a direct file must go through
// close or read first.
bool Archive::open(const char* name, Found& found) {
    found = Found();
    if (mDirect) {
        std::FILE* file = std::fopen(name, "rb");
        if (!file) {
            return false;
        }
        struct stat status;
        // Opening a folder for reading can succeed on POSIX systems, so only regular files are let
        // through.
        if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
            std::fclose(file);
            return false;
        }
        found.direct = file;
        found.storedSize = found.unpackedSize = status.st_size;
        return true;
    }
    const Entry* entry = find(storedName(name));
    if (!entry) {
        return false;
    }
    found = open(*entry);
    return true;
}

Archive::Found Archive::open(const Entry& entry) const {
    Found found;
    // Points into mEntries, so a Found is valid only as long as its Archive.
    found.entry = &entry;
    found.storedSize = entry.mSize;
    found.unpackedSize = entry.unpackedSize;
    return found;
}

// Only a direct file has a handle of its own. For an entry the archive's shared stream stays open.
// Closing twice does no harm, as found is reset.
void Archive::close(Found& found) {
    if (found.direct) {
        std::fclose(found.direct);
    }
    found = Found();
}

// Uses up found whether or not it succeeds, so a second read needs a new open. On success the
// bytes are followed by a zero that size does not count.
Archive::ReadResult Archive::read(Found& found, Data& data) {
    data = Data();
    if (found.direct) {
        const long long size = found.unpackedSize;
        data.bytes = allocate(size + 1);
        const bool complete = data.bytes && std::fread(data.bytes.get(), 1, size, found.direct) ==
                                                static_cast<std::size_t>(size);
        close(found);
        if (!complete) {
            data.bytes.reset();
            return READ_SHORT;
        }
        data.bytes[size] = 0;
        data.size = size;
        return READ_OK;
    }

    const Entry& entry = *found.entry;
    found = Found();
    const std::uint64_t start = std::uint64_t{entry.block} * mBlockSize;
    const long long stored = entry.mSize;
    const long long unpacked = entry.unpackedSize;
    // The entry's bytes must lie inside the archive, and no coding can grow more than MAX_EXPANSION times:
    // both are checked before anything is allocated on the word of the file.
    if (!mStream || start > static_cast<std::uint64_t>(mStreamSize) ||
        static_cast<std::uint64_t>(stored) > static_cast<std::uint64_t>(mStreamSize) - start) {
        return READ_SHORT;
    }
    const auto position = static_cast<long long>(start);
    if (!entry.isCompressed()) {
        data.bytes = allocate(unpacked + 1);
        if (!data.bytes || !readAt(mStream, position, data.bytes.get(), stored)) {
            data.bytes.reset();
            return READ_SHORT;
        }
        data.bytes[unpacked] = 0;
        data.size = unpacked;
        return verify(entry, data);
    }
    if (unpacked > stored * static_cast<long long>(LzDecoder::MAX_EXPANSION)) {
        return READ_BAD_CODING;
    }
    // A buffer beyond unpacked + stored + 1 cannot make in-place decoding any safer: bound the allocation.
    const long long bufferSize = std::min(
        std::max({static_cast<long long>(entry.bufferSize), unpacked + 1, stored}), unpacked + stored + 1);
    data.bytes = allocate(bufferSize);
    // The stored bytes go to the end of the buffer and the result comes out at its front, so one
    // allocation serves both. In a buffer of 1001 bytes, 400 stored bytes start at 601.
    if (!data.bytes || !readAt(mStream, position, data.bytes.get() + (bufferSize - stored), stored)) {
        data.bytes.reset();
        return READ_SHORT;
    }
    auto* buffer = reinterpret_cast<unsigned char*>(data.bytes.get());
    const long long produced = LzDecoder::decodeInPlace(buffer, bufferSize, stored, unpacked);
    // Any other length means the coding is damaged, and the partly decoded bytes are thrown away.
    if (produced != unpacked) {
        data.bytes.reset();
        return READ_BAD_CODING;
    }
    data.bytes[unpacked] = 0;
    data.size = unpacked;
    return verify(entry, data);
}

} // namespace VuroZiv::FileIO
