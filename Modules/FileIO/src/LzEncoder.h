#pragma once

#include <cstddef>
#include <vector>

namespace VuroZiv::FileIO {

// Encoder of the archive's LZ77 items (see LzDecoder): hash chains over a 2048-byte window with one step of
// lazy matching. Deterministic: the same input always gives the same bytes.
class LzEncoder {
public:
    static std::vector<unsigned char> encode(const unsigned char* data, std::size_t size);

    // The smallest buffer in which coded can be decoded in place (stored bytes at its end, output from its
    // start) without the output overwriting stored bytes not yet read; at least unpackedSize + 1, so the
    // loader's terminating 0 fits as well.
    static std::size_t inPlaceBufferSize(const unsigned char* coded, std::size_t codedSize,
                                         std::size_t unpackedSize);

    static constexpr std::size_t WINDOW = 2048;
    static constexpr std::size_t MIN_MATCH = 3;
    static constexpr std::size_t MAX_MATCH = 18;
    static constexpr std::size_t MAX_LITERAL_RUN = 128;
};

} // namespace VuroZiv::FileIO
