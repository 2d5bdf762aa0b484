// Opens the input as an archive and reads every entry of its table; also decodes the input as LZ77 items
// on its own and round-trips it through the encoder. Nothing may read or write outside its buffers.
#include "Archive.h"
#include "LzDecoder.h"
#include "LzEncoder.h"

#include <VuroZiv/DebugStream.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using VuroZiv::FileIO::Archive;
using VuroZiv::FileIO::LzDecoder;
using VuroZiv::FileIO::LzEncoder;

namespace {

void quiet(std::string_view) {}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void readArchive(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return; // fmemopen refuses an empty buffer; a short file is covered from 1 byte on
    }
    std::vector<char> image(data, data + size);
    std::FILE* stream = fmemopen(image.data(), image.size(), "rb");
    if (!stream) {
        return;
    }
    Archive archive(stream, "fuzz");
    for (const Archive::Entry& entry : archive.entries()) {
        require(archive.find(entry.name) != nullptr);
        Archive::Found found = archive.open(entry);
        Archive::Data out;
        if (archive.read(found, out) == Archive::READ_OK) {
            require(out.size == entry.unpackedSize && out.bytes[out.size] == 0);
        } else {
            require(!out.bytes);
        }
    }
}

void decodeItems(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> out(size * LzDecoder::MAX_EXPANSION + 1);
    const long long n = LzDecoder::decode(data, size, out.data(), out.size());
    require(n >= -1 && n <= static_cast<long long>(out.size()));

    // The same bytes in place, in a buffer only as large as the input: refused or decoded, never overrun.
    std::vector<unsigned char> buffer(data, data + size);
    LzDecoder::decodeInPlace(buffer.data(), buffer.size(), size, size);
}

void roundTrip(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> coded = LzEncoder::encode(data, size);
    const std::size_t bufferSize = LzEncoder::inPlaceBufferSize(coded.data(), coded.size(), size);
    std::vector<unsigned char> buffer(bufferSize);
    std::memcpy(buffer.data() + bufferSize - coded.size(), coded.data(), coded.size());
    require(LzDecoder::decodeInPlace(buffer.data(), bufferSize, coded.size(), size) ==
            static_cast<long long>(size));
    require(size == 0 || std::memcmp(buffer.data(), data, size) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VuroZiv::DebugStream::setSink(quiet);
    readArchive(data, size);
    decodeItems(data, size);
    roundTrip(data, size);
    return 0;
}
