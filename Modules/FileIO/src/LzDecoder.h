#pragma once

#include <cstddef>

namespace VuroZiv::FileIO {

// Decoder of the archive's LZ77 items. A control byte below 0x80 is followed by a literal run of control + 1
// bytes; any other is a back reference of (control & 0x0F) + 3 bytes at distance
// (((control & 0x70) << 4) | next byte) + 1, copied byte by byte so that it may overlap its own output.
//
// The stored bytes come from a file, so every step is checked: a truncated item, a reference before the start
// of the output or output beyond the capacity makes the whole decoding fail (-1), never a stray access.
class LzDecoder {
public:
    // Decodes in into out; returns the bytes produced, or -1.
    static long long decode(const unsigned char* in, std::size_t inSize, unsigned char* out,
                            std::size_t outCapacity);

    // In place: the stored bytes are the last storedSize bytes of buffer and the output grows from its start.
    // Output that would overwrite stored bytes not yet read is a failure (-1) as well.
    static long long decodeInPlace(unsigned char* buffer, std::size_t bufferSize, std::size_t storedSize,
                                   std::size_t outCapacity);

    // No item produces more than this many bytes per stored byte (a two-byte reference of 18).
    static constexpr std::size_t MAX_EXPANSION = 9;
};

} // namespace VuroZiv::FileIO
