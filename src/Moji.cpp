#include <VuroZiv/Moji.h>

#include <cerrno>
#include <iconv.h>

namespace VuroZiv::Moji {

std::string bytes(int mojiCode) {
    if (mojiCode == 0) {
        return {};
    }
    return {static_cast<char>(mojiCode >> 8 & 0xFF), static_cast<char>(mojiCode & 0xFF)};
}

namespace {

// Converts with iconv; on a byte sequence without mapping writes '?' and skips one input byte (or two for
// a Shift-JIS lead byte) unless strict, in which case it fails.
bool convert(const char* to, const char* from, std::string_view in, std::string& out, bool strict,
             bool fromShiftJis) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    bool ok = true;
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[1024];
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof(buffer);
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL (a truncated sequence at the end).
        ok = false;
        if (strict) {
            break;
        }
        out.push_back('?');
        std::size_t skip = 1;
        if (fromShiftJis && left >= 2 && isLeadByte(static_cast<unsigned char>(*src))) {
            skip = 2;
        } else if (!fromShiftJis) {
            // skip a whole UTF-8 sequence
            while (skip < left && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) {
                ++skip;
            }
        }
        src += skip;
        left -= skip;
    }
    iconv_close(cd);
    return ok;
}

} // namespace

std::string toUtf8(std::string_view cp932) {
    std::string out;
    convert("UTF-8", "CP932", cp932, out, false, true);
    return out;
}

std::string toCp932(std::string_view utf8) {
    std::string out;
    convert("CP932", "UTF-8", utf8, out, false, false);
    return out;
}

bool toCp932(std::string_view utf8, std::string& out) {
    return convert("CP932", "UTF-8", utf8, out, true, false);
}

} // namespace VuroZiv::Moji
