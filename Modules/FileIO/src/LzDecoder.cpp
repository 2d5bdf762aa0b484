/*
 * Turns stored LZ77 items back into the file's bytes. Both entry points share one loop; its
 * in-place form adds the overwrite checks and a copy that allows overlap. Success returns the
 * bytes produced, which may be fewer than the capacity, so a caller expecting an exact size has to
 * compare.
 */
#include "LzDecoder.h"

#include <cstring>

namespace VuroZiv::FileIO {

namespace {

// Positions are indexes into one buffer: the input starts at inBase (0 when the buffers are separate), so
// the in-place rule "output never passes the read position" is one comparison of two indexes.
template <bool InPlace>
long long run(const unsigned char* in, std::size_t inSize, std::size_t inBase, unsigned char* out,
              std::size_t outCapacity) {
    std::size_t ip = 0;
    std::size_t op = 0;
    while (ip < inSize) {
        const unsigned control = in[ip++];
        if (control < 0x80) {
            const std::size_t n = control + 1;
            // The subtractions cannot wrap, because ip and op never exceed their limits.
            if (n > inSize - ip || n > outCapacity - op) {
                return -1;
            }
            if constexpr (InPlace) {
                // A run moves both positions equally, so checking its start is enough.
                if (op > inBase + ip) {
                    return -1;
                }
                std::memmove(out + op, in + ip, n);
            } else {
                std::memcpy(out + op, in + ip, n);
            }
            ip += n;
            op += n;
        } else {
            if (ip >= inSize) {
                return -1;
            }
            const std::size_t length = (control & 0x0F) + 3;
            // Bytes 0x91 0x05 mean 4 bytes from distance 0x105 + 1 = 262.
            const std::size_t distance = (((control & 0x70) << 4) | in[ip++]) + 1;
            if (distance > op || length > outCapacity - op) {
                return -1;
            }
            if constexpr (InPlace) {
                if (op + length > inBase + ip) {
                    return -1;
                }
            }
            unsigned char* to = out + op;
            const unsigned char* from = to - distance;
            if (distance >= length) {
                std::memcpy(to, from, length);
            } else {
                // Has to go forwards one byte at a time: after "ab", distance 2 and length 5
                // append "ababa", reading bytes this loop has just written.
                for (std::size_t i = 0; i < length; ++i) {
                    to[i] = from[i];
                }
            }
            op += length;
        }
    }
    return static_cast<long long>(op);
}

} // namespace

long long LzDecoder::decode(const unsigned char* in, std::size_t inSize, unsigned char* out,
                            std::size_t outCapacity) {
    return run<false>(in, inSize, 0, out, outCapacity);
}

long long LzDecoder::decodeInPlace(unsigned char* buffer, std::size_t bufferSize, std::size_t storedSize,
                                   std::size_t outCapacity) {
    if (storedSize > bufferSize) {
        return -1;
    }
    const std::size_t base = bufferSize - storedSize;
    // The output shares the buffer, so a larger capacity would let it run past the end.
    if (outCapacity > bufferSize) {
        outCapacity = bufferSize;
    }
    return run<true>(buffer + base, storedSize, base, buffer, outCapacity);
}

} // namespace VuroZiv::FileIO
