/*
 * Maps a CP932 code to its Unicode character, or to 0 when it has none. One-byte codes are
 * computed directly; two-byte codes are read from a table that iconv fills once, when the first of
 * them is asked for. decodeCp932() checks both bytes before the table is indexed.
 */
#include "Cp932Decoder.h"

#include <VuroZiv/Moji.h>

#include <array>
#include <iconv.h>
#include <memory>

namespace VuroZiv::Scene {

namespace {

constexpr int LEAD_COUNT = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

// Closes the gap between the two lead ranges: 0x9F gives 30, 0xE0 gives 31, and 0xFC gives 59.
// Other values give a wrong index, so the lead must have been checked before.
int leadIndex(unsigned lead) {
    return lead <= 0x9F ? int(lead - 0x81) : int(lead - 0xE0 + (0x9F - 0x81 + 1));
}

// Every two-byte code decoded once: iconv per glyph would cost more than the glyph itself on a warm cache.
class TwoByteTable {
public:
    TwoByteTable() : mTable(std::make_unique<std::array<char32_t, LEAD_COUNT * 256>>()) {
        mTable->fill(0);
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            return; // no converter: every two-byte code stays unmapped (drawn as a blank cell)
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!Moji::isLeadByte(static_cast<unsigned char>(lead))) {
                continue;
            }
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                unsigned char out[8] = {};
                char* src = in;
                char* dst = reinterpret_cast<char*>(out);
                std::size_t inLeft = 2;
                std::size_t outLeft = sizeof(out);
                // Returns the converter to its initial state, so that a rejected pair cannot
                // affect the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                std::size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
                // Only a pair that was consumed whole and gave exactly one UTF-32 character is
                // kept; the rest stay 0.
                if (r == static_cast<std::size_t>(-1) || inLeft != 0 || sizeof(out) - outLeft != 4) {
                    continue;
                }
                char32_t c = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
                             char32_t(out[3]) << 24;
                (*mTable)[std::size_t(leadIndex(lead)) * 256 + trail] = c;
            }
        }
        iconv_close(cd);
    }

    char32_t at(unsigned lead, unsigned trail) const {
        return (*mTable)[std::size_t(leadIndex(lead)) * 256 + trail];
    }

private:
    std::unique_ptr<std::array<char32_t, LEAD_COUNT * 256>> mTable;
};

} // namespace

char32_t decodeCp932(int code) {
    if (code < 0 || code > 0xFFFF) {
        return 0;
    }
    if (code < 0x100) {
        if (code >= 0x20 && code <= 0x7E) {
            return char32_t(code);
        }
        if (Moji::isHalfWidthKana(static_cast<unsigned char>(code))) {
            // Half-width kana lie in the same order in both codings: 0xB1 gives U+FF71.
            return char32_t(0xFF61 + (code - 0xA1));
        }
        return 0;
    }
    unsigned lead = unsigned(code) >> 8;
    unsigned trail = unsigned(code) & 0xFF;
    if (!Moji::isLeadByte(static_cast<unsigned char>(lead)) || trail < 0x40 || trail > 0xFC) {
        return 0;
    }
    static const TwoByteTable table;
    return table.at(lead, trail);
}

} // namespace VuroZiv::Scene
