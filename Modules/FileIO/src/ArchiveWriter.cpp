/*
 * Collects files in memory, coding each one as it is added, and lays the archive out when build()
 * is called. Data goes out first, because the table behind it needs the block numbers found on the
 * way, and the trailer last, because it points to the table. The optional checks form one more
 * entry between the data and the table. build() changes no entry, so it can be called again after
 * more files are added.
 */
#include "ArchiveWriter.h"
#include "Archive.h"
#include "LzEncoder.h"

namespace VuroZiv::FileIO {

namespace {

// Low byte first, whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}

} // namespace

void ArchiveWriter::addFile(const std::string& storedName, const std::vector<unsigned char>& data,
                            bool compress) {
    Entry entry;
    entry.name = storedName;
    entry.unpackedSize = static_cast<std::uint32_t>(data.size());
    entry.check = Archive::crc32(data.data(), data.size());
    if (compress) {
        std::vector<unsigned char> coded = LzEncoder::encode(data.data(), data.size());
        // Equal sizes count as no gain, since a reader takes an entry for coded exactly when its
        // stored and unpacked sizes differ. An empty file therefore stays uncoded too.
        if (coded.size() < data.size()) {
            entry.bufferSize = static_cast<std::uint32_t>(
                LzEncoder::inPlaceBufferSize(coded.data(), coded.size(), data.size()));
            entry.stored = std::move(coded);
            mEntries.push_back(std::move(entry));
            return;
        }
    }
    entry.stored = data;
    // One byte more than the file, as room for the terminating 0.
    entry.bufferSize = static_cast<std::uint32_t>(data.size() + 1);
    mEntries.push_back(std::move(entry));
}

bool ArchiveWriter::build(std::vector<unsigned char>& out, std::string& error) const {
    out.clear();
    if (mBlockSize == 0) {
        error = "block size must be at least 1";
        return false;
    }
    const std::uint64_t block = mBlockSize;
    auto pad = [&] {
        while (out.size() % block != 0) {
            out.push_back(0);
        }
    };
    // Exact only after pad(), as the division rounds down: with blocks of 16 bytes, 32 bytes
    // written give block 2.
    auto blockOf = [&](std::uint32_t& to) {
        const std::uint64_t b = out.size() / block;
        if (b > 0xFFFFFFFFu) {
            error = "archive too large for its block size";
            return false;
        }
        to = static_cast<std::uint32_t>(b);
        return true;
    };
    // An entry's table record: its five fields and its name.
    auto record = [](const Entry& e, std::uint32_t block) {
        std::vector<unsigned char> r;
        putU32(r, block);
        putU32(r, static_cast<std::uint32_t>(e.stored.size()));
        putU32(r, e.unpackedSize);
        putU32(r, e.bufferSize);
        putU32(r, static_cast<std::uint32_t>(e.name.size()));
        r.insert(r.end(), e.name.begin(), e.name.end());
        return r;
    };
    std::vector<std::uint32_t> blocks(mEntries.size());
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        pad();
        if (!blockOf(blocks[i])) {
            return false;
        }
        out.insert(out.end(), mEntries[i].stored.begin(), mEntries[i].stored.end());
    }
    // The checks come last, after the data they check, and cover the records of every entry before them.
    Entry checks;
    std::uint32_t checksBlock = 0;
    if (mChecked) {
        checks.name = Archive::CHECKS_NAME;
        checks.stored.assign(Archive::CHECKS_MAGIC, Archive::CHECKS_MAGIC + 4);
        putU32(checks.stored, static_cast<std::uint32_t>(mEntries.size()));
        std::uint32_t table = Archive::crc32(nullptr, 0);
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            const std::vector<unsigned char> r = record(mEntries[i], blocks[i]);
            table = Archive::crc32(r.data(), r.size(), table);
        }
        putU32(checks.stored, table);
        for (const Entry& e : mEntries) {
            putU32(checks.stored, e.check);
        }
        // Both sizes are equal, so the entry reads as uncoded. With two files it holds 4 + 4 + 4 +
        // 2 * 4 = 20 bytes.
        checks.unpackedSize = static_cast<std::uint32_t>(checks.stored.size());
        checks.bufferSize = checks.unpackedSize + 1;
        pad();
        if (!blockOf(checksBlock)) {
            return false;
        }
        out.insert(out.end(), checks.stored.begin(), checks.stored.end());
    }
    pad();
    std::uint32_t tableBlock = 0;
    if (!blockOf(tableBlock)) {
        return false;
    }
    // The checks count as an entry here, though not in the number stored inside them.
    putU32(out, static_cast<std::uint32_t>(mEntries.size() + (mChecked ? 1 : 0)));
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        const std::vector<unsigned char> r = record(mEntries[i], blocks[i]);
        out.insert(out.end(), r.begin(), r.end());
    }
    if (mChecked) {
        const std::vector<unsigned char> r = record(checks, checksBlock);
        out.insert(out.end(), r.begin(), r.end());
    }
    // The reader wants the table to start at least 12 bytes before the end: an empty table is padded.
    while (out.size() < static_cast<std::uint64_t>(tableBlock) * block + 8) {
        out.push_back(0);
    }
    // With blocks of 16 bytes an empty archive has 4 bytes of count, padded to 8 and then to 16,
    // and ends at 24 with the trailer.
    pad();
    putU32(out, mBlockSize);
    putU32(out, tableBlock);
    return true;
}

} // namespace VuroZiv::FileIO
