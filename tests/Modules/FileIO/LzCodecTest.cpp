/*
 * Tests the decoder on hand-written streams, then the encoder by feeding its output back through
 * the decoder. A control byte below 0x80 announces that many plus one literals. With the top bit
 * set, the low nibble plus 3 is a length, and bits 4 to 6 followed by the next byte, plus 1, are a
 * distance back into the output. The in-place cases put the stored bytes at the end of a buffer
 * and decode from its front.
 */
#include "LzDecoder.h"
#include "LzEncoder.h"

#include <VuroZiv/Random.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using VuroZiv::FileIO::LzDecoder;
using VuroZiv::FileIO::LzEncoder;
using Bytes = std::vector<unsigned char>;

// Success with no output gives an empty vector and a negative result gives the one-byte marker, so
// callers can tell them apart by plain equality.
Bytes decoded(const Bytes& in, std::size_t capacity = 1024) {
    Bytes out(capacity);
    const long long n = LzDecoder::decode(in.data(), in.size(), out.data(), out.size());
    if (n < 0) {
        return {0xEE}; // marks a failure distinctly from any output here
    }
    out.resize(static_cast<std::size_t>(n));
    return out;
}

TEST(LzDecoder, DecodesLiteralsAndOverlappingReferences) {
    struct Case {
        Bytes in, out;
    };
    // After "abc", 0x80 0x02 means length 3 at distance 3 and repeats "abc". After a single 'a',
    // 0x80 0x00 means length 3 at distance 1: the reference reads bytes it has just written, so
    // the copy has to run forwards byte by byte.
    const Case cases[] = {
        {{0x02, 0x61, 0x62, 0x63}, {0x61, 0x62, 0x63}},
        {{0x02, 0x61, 0x62, 0x63, 0x80, 0x02}, {0x61, 0x62, 0x63, 0x61, 0x62, 0x63}},
        {{0x00, 0x61, 0x80, 0x00}, {0x61, 0x61, 0x61, 0x61}},
        // longest reference (18) and farthest distance (2048)
        {{0x00, 0x7A, 0x8F, 0x00}, Bytes(19, 0x7A)},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decoded(c.in), c.out);
    }
    Bytes far = {0x7F};
    for (int i = 0; i < 128; ++i) {
        far.push_back(static_cast<unsigned char>(i));
    }
    for (int i = 0; i < 15; ++i) { // 16 literal runs of 128 bytes: 2048 bytes
        far.push_back(0x7F);
        far.insert(far.end(), 128, static_cast<unsigned char>(i + 1));
    }
    // 0xF0 carries length 0 + 3 and high distance bits 7; with 0xFF that makes 0x7FF + 1, which
    // reaches back exactly to byte 0.
    far.insert(far.end(), {0xF0, 0xFF}); // distance 2048, length 3: the first three bytes again
    const Bytes out = decoded(far, 4096);
    ASSERT_EQ(out.size(), 2051u);
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), (Bytes{0, 1, 2}));
}

TEST(LzDecoder, RefusesDamagedItems) {
    // A bad item fails the whole stream, even when literals before it were already decoded.
    const Bytes damaged[] = {
        {0x03, 0x61, 0x62},       // literal run cut short
        {0x00, 0x61, 0x80},       // reference without its distance byte
        {0x00, 0x61, 0x80, 0x01}, // distance 2 with one byte of output
        {0x80, 0x00},             // reference before any output
        {0xFF, 0xFF},
    };
    for (const auto& in : damaged) {
        EXPECT_EQ(decoded(in), Bytes{0xEE}) << in.size();
    }
    // Output beyond the capacity
    EXPECT_EQ(decoded({0x00, 0x61, 0x8F, 0x00}, 18), Bytes{0xEE});
    EXPECT_EQ(decoded({0x02, 0x61, 0x62, 0x63}, 2), Bytes{0xEE});
}

// The fixed seed makes every call with the same arguments return the same bytes, so a failing size
// can be reproduced.
Bytes sample(const std::string& kind, std::size_t size) {
    VuroZiv::Random random(7);
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (kind == "random") {
            data[i] = static_cast<unsigned char>(random.getInt(256));
        } else if (kind == "run") {
            data[i] = 'x';
        } else if (kind == "text") {
            static const std::string words[] = {"あいう,", "かきくけこ,", "word,", "line\r\n", "12,"};
            const std::string& w = words[random.getInt(5)];
            for (std::size_t k = 0; k < w.size() && i < size; ++k, ++i) {
                data[i] = static_cast<unsigned char>(w[k]);
            }
            // The word loop has already moved i past its last byte, and the outer loop adds one
            // more; without this step a byte would stay zero between words.
            --i;
        } else { // picture rows: a gradient with noise in the low bits
            data[i] = static_cast<unsigned char>(((i / 4) % 256) ^ (random.getInt(4)));
        }
    }
    return data;
}

TEST(LzEncoder, RoundTripsInPlaceWithTheSmallestSafeBuffer) {
    const std::pair<const char*, std::size_t> samples[] = {
        {"random", 5000}, {"run", 10000}, {"text", 20000}, {"picture", 30000},
        {"text", 1},      {"run", 2},     {"random", 0},   {"run", 300},
    };
    for (const auto& [kind, size] : samples) {
        SCOPED_TRACE(std::string(kind) + " " + std::to_string(size));
        const Bytes data = sample(kind, size);
        const Bytes coded = LzEncoder::encode(data.data(), data.size());
        EXPECT_EQ(decoded(coded, size + 1), data);

        const std::size_t bufferSize = LzEncoder::inPlaceBufferSize(coded.data(), coded.size(), size);
        EXPECT_GE(bufferSize, size + 1);
        Bytes buffer(bufferSize);
        std::copy(coded.begin(), coded.end(), buffer.end() - static_cast<long>(coded.size()));
        ASSERT_EQ(LzDecoder::decodeInPlace(buffer.data(), buffer.size(), coded.size(), size),
                  static_cast<long long>(size));
        EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));

        // One byte less would let the output overwrite stored bytes not yet read: the decoder refuses it.
        if (bufferSize > std::max(size + 1, coded.size())) {
            Bytes small(bufferSize - 1);
            std::copy(coded.begin(), coded.end(), small.end() - static_cast<long>(coded.size()));
            EXPECT_EQ(LzDecoder::decodeInPlace(small.data(), small.size(), coded.size(), size), -1);
        }
    }
}

TEST(LzEncoder, CompressesRepetitiveDataAndKeepsRandomDataNearItsSize) {
    const Bytes text = sample("text", 50000);
    EXPECT_LT(LzEncoder::encode(text.data(), text.size()).size(), text.size() / 3);
    const Bytes run = sample("run", 18000);
    // One literal costs 2 bytes, and the other 17999 bytes need 1000 references of at most 18
    // bytes, at 2 bytes each.
    EXPECT_LE(LzEncoder::encode(run.data(), run.size()).size(), 2u + 2 * 1000);
    const Bytes noise = sample("random", 12800);
    // Data without matches costs one control byte per 128 literals: 100 extra bytes for 12800,
    // with one to spare.
    EXPECT_LE(LzEncoder::encode(noise.data(), noise.size()).size(), noise.size() + noise.size() / 128 + 1);
}

} // namespace
