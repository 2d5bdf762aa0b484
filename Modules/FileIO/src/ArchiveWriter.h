#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VuroZiv::FileIO {

// Builds an archive file in memory: each entry's data at the next block boundary, then the table, then the
// 8-byte trailer, so that the same entries always give the same bytes.
class ArchiveWriter {
public:
    struct Entry {
        std::string name; // as stored ("\" separators)
        std::vector<unsigned char> stored;
        std::uint32_t unpackedSize = 0;
        std::uint32_t bufferSize = 0;
        std::uint32_t check = 0; // CRC-32 of the unpacked bytes
    };

    explicit ArchiveWriter(std::uint32_t blockSize = 16) : mBlockSize(blockSize) {}

    // Adds a file, LZ77-coded when the coding is smaller than the file, stored as it is otherwise.
    void addFile(const std::string& storedName, const std::vector<unsigned char>& data, bool compress);
    // Adds an entry exactly as given (tests build damaged archives with it).
    void addEntry(Entry entry) { mEntries.push_back(std::move(entry)); }
    // The archive ends with the checks of its entries (Archive::CHECKS_NAME), which readers verify.
    void addChecks() { mChecked = true; }

    // The archive's bytes; false (with a message) when a position does not fit the 32-bit fields.
    bool build(std::vector<unsigned char>& out, std::string& error) const;

    const std::vector<Entry>& entries() const { return mEntries; }

private:
    std::uint32_t mBlockSize;
    bool mChecked = false;
    std::vector<Entry> mEntries;
};

} // namespace VuroZiv::FileIO
