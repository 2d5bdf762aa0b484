#include "ArchiveWriter.h"
#include "LzEncoder.h"

namespace VuroZiv::FileIO {

namespace {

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
    if (compress) {
        std::vector<unsigned char> coded = LzEncoder::encode(data.data(), data.size());
        if (coded.size() < data.size()) {
            entry.bufferSize = static_cast<std::uint32_t>(
                LzEncoder::inPlaceBufferSize(coded.data(), coded.size(), data.size()));
            entry.stored = std::move(coded);
            mEntries.push_back(std::move(entry));
            return;
        }
    }
    entry.stored = data;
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
    auto blockOf = [&](std::uint32_t& to) {
        const std::uint64_t b = out.size() / block;
        if (b > 0xFFFFFFFFu) {
            error = "archive too large for its block size";
            return false;
        }
        to = static_cast<std::uint32_t>(b);
        return true;
    };
    std::vector<std::uint32_t> blocks(mEntries.size());
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        pad();
        if (!blockOf(blocks[i])) {
            return false;
        }
        out.insert(out.end(), mEntries[i].stored.begin(), mEntries[i].stored.end());
    }
    pad();
    std::uint32_t tableBlock = 0;
    if (!blockOf(tableBlock)) {
        return false;
    }
    putU32(out, static_cast<std::uint32_t>(mEntries.size()));
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        const Entry& e = mEntries[i];
        putU32(out, blocks[i]);
        putU32(out, static_cast<std::uint32_t>(e.stored.size()));
        putU32(out, e.unpackedSize);
        putU32(out, e.bufferSize);
        putU32(out, static_cast<std::uint32_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    // The reader wants the table to start at least 12 bytes before the end: an empty table is padded.
    while (out.size() < static_cast<std::uint64_t>(tableBlock) * block + 8) {
        out.push_back(0);
    }
    pad();
    putU32(out, mBlockSize);
    putU32(out, tableBlock);
    return true;
}

} // namespace VuroZiv::FileIO
