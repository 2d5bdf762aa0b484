/*
 * Gives an archive test a folder that vanishes with its object, and the means to write archives
 * there and read or patch their bytes. A test puts an ArchiveWriter's output or raw Bytes into the
 * folder and opens the returned path. The 32-bit helpers work in little-endian order and need four
 * existing bytes at the offset.
 */
#pragma once

// Archives written to a private temporary folder for one test.
#include "ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace VuroZivTest {

using Bytes = std::vector<unsigned char>;

inline Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "vzfileio-XXXXXX").string();
        mPath = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(mPath); }

    std::string path(const std::string& name) const { return (mPath / name).string(); }
    const std::filesystem::path& root() const { return mPath; }

    std::string put(const std::string& name, const Bytes& data) const {
        const std::filesystem::path file = mPath / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return file.string();
    }
    std::string put(const std::string& name, const VuroZiv::FileIO::ArchiveWriter& writer) const {
        Bytes out;
        std::string error;
        EXPECT_TRUE(writer.build(out, error)) << error;
        return put(name, out);
    }

private:
    std::filesystem::path mPath;
};

inline Bytes readWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void putU32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

inline std::uint32_t getU32(const Bytes& in, std::size_t at) {
    // The top byte is widened before its shift because 0x80 << 24 does not fit a signed int.
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// Where the table entry of the given index starts in an archive's bytes (its first field is the data block).
inline std::size_t tableEntryOffset(const Bytes& archive, int index) {
    // The last 8 bytes hold the block size and the table's block: with 16 and 3 the table starts
    // at 48, and entry 0 follows the file number at 52.
    std::size_t at =
        std::size_t{getU32(archive, archive.size() - 8)} * getU32(archive, archive.size() - 4) + 4;
    for (int i = 0; i < index; ++i) {
        // An entry is 20 fixed bytes plus a name whose length is at offset 16. An index equal to
        // the file number gives the end of the table.
        at += 20 + getU32(archive, at + 16);
    }
    return at;
}

} // namespace VuroZivTest
