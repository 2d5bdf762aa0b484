#include "LzEncoder.h"

#include <algorithm>
#include <cstdint>

namespace VuroZiv::FileIO {

namespace {

constexpr int HASH_BITS = 15;
constexpr int MAX_CHAIN = 128; // candidates looked at per position: ratio versus time
constexpr int NO_POSITION = -1;

struct Match {
    std::size_t length = 0;
    std::size_t distance = 0;
};

class Matcher {
public:
    Matcher(const unsigned char* data, std::size_t size)
        : mData(data), mSize(size), mHead(std::size_t{1} << HASH_BITS, NO_POSITION),
          mPrevious(size, NO_POSITION) {}

    // Enters every position below end into the chains (positions too close to the end have no hash).
    void insertUpTo(std::size_t end) {
        for (; mInserted < end && mInserted + LzEncoder::MIN_MATCH <= mSize; ++mInserted) {
            const std::uint32_t h = hash(mInserted);
            mPrevious[mInserted] = mHead[h];
            mHead[h] = static_cast<int>(mInserted);
        }
        mInserted = std::max(mInserted, end);
    }

    // The longest match for pos among earlier positions in the window (the nearest wins a tie).
    Match find(std::size_t pos) const {
        Match best;
        if (pos + LzEncoder::MIN_MATCH > mSize) {
            return best;
        }
        const std::size_t limit = std::min(LzEncoder::MAX_MATCH, mSize - pos);
        int candidate = mHead[hash(pos)];
        for (int chain = 0; candidate != NO_POSITION && chain < MAX_CHAIN; ++chain) {
            const auto c = static_cast<std::size_t>(candidate);
            if (c >= pos) { // pos itself was inserted already
                candidate = mPrevious[c];
                continue;
            }
            if (pos - c > LzEncoder::WINDOW) {
                break;
            }
            if (mData[c + best.length] == mData[pos + best.length]) {
                std::size_t length = 0;
                while (length < limit && mData[c + length] == mData[pos + length]) {
                    ++length;
                }
                if (length > best.length) {
                    best = {length, pos - c};
                    if (length == limit) {
                        break;
                    }
                }
            }
            candidate = mPrevious[c];
        }
        if (best.length < LzEncoder::MIN_MATCH) {
            best = {};
        }
        return best;
    }

private:
    std::uint32_t hash(std::size_t p) const {
        const std::uint32_t v = mData[p] | (mData[p + 1] << 8) | (mData[p + 2] << 16);
        return (v * 2654435761u) >> (32 - HASH_BITS);
    }

    const unsigned char* mData;
    std::size_t mSize;
    std::vector<int> mHead;
    std::vector<int> mPrevious;
    std::size_t mInserted = 0;
};

void flushLiterals(std::vector<unsigned char>& out, const unsigned char* data, std::size_t from,
                   std::size_t to) {
    while (from < to) {
        const std::size_t n = std::min(LzEncoder::MAX_LITERAL_RUN, to - from);
        out.push_back(static_cast<unsigned char>(n - 1));
        out.insert(out.end(), data + from, data + from + n);
        from += n;
    }
}

} // namespace

std::vector<unsigned char> LzEncoder::encode(const unsigned char* data, std::size_t size) {
    std::vector<unsigned char> out;
    out.reserve(size / 2 + 16);
    Matcher matcher(data, size);
    std::size_t literalStart = 0;
    std::size_t pos = 0;
    while (pos < size) {
        matcher.insertUpTo(pos + 1);
        Match match = matcher.find(pos);
        if (match.length == 0) {
            ++pos;
            continue;
        }
        // Lazy step: a longer match one byte later is worth a literal.
        if (match.length < MAX_MATCH) {
            matcher.insertUpTo(pos + 2);
            const Match next = matcher.find(pos + 1);
            if (next.length > match.length) {
                ++pos;
                continue;
            }
        }
        flushLiterals(out, data, literalStart, pos);
        const std::size_t d = match.distance - 1;
        out.push_back(static_cast<unsigned char>(0x80 | ((d >> 4) & 0x70) | (match.length - 3)));
        out.push_back(static_cast<unsigned char>(d & 0xFF));
        pos += match.length;
        literalStart = pos;
    }
    flushLiterals(out, data, literalStart, size);
    return out;
}

std::size_t LzEncoder::inPlaceBufferSize(const unsigned char* coded, std::size_t codedSize,
                                         std::size_t unpackedSize) {
    // With the stored bytes at buffer size - codedSize, after each item the output end must not pass the
    // read position: buffer size >= codedSize + (output end - read position) for every item.
    std::size_t need = std::max(unpackedSize + 1, codedSize);
    std::size_t ip = 0;
    std::size_t op = 0;
    while (ip < codedSize) {
        const unsigned control = coded[ip++];
        if (control < 0x80) {
            ip += control + 1;
            op += control + 1;
        } else {
            ip += 1;
            op += (control & 0x0F) + 3;
        }
        if (op > ip) {
            need = std::max(need, codedSize + (op - ip));
        }
    }
    return need;
}

} // namespace VuroZiv::FileIO
