#include "EdictEntry.h"

#include <array>
#include <vector>

namespace Vzdic {

namespace {

// Decodes one UTF-8 character at text[i], advancing i; 0xFFFD for a broken sequence.
char32_t next(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    if (b >= 0x80 && extra == 0) {
        return 0xFFFD;
    }
    for (; extra > 0; --extra) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Tags that keep a word out of a game for everyone: offensive or explicit senses, archaic or obsolete
// words, proper names.
constexpr std::array kExcludedTags = {"(X)",   "(vulg)", "(derog)", "(sens)", "(arch)",
                                      "(obs)", "(obsc)", "(n-pr)",  "(sl)",   "(rare)"};

bool hasTag(std::string_view text, std::string_view tag) {
    return text.find(tag) != std::string_view::npos;
}

} // namespace

std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        next(utf8, i);
        ++n;
    }
    return n;
}

std::optional<std::string> foldReading(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = next(utf8, i);
        if (c >= U'ァ' && c <= U'ン') {
            c -= 0x60; // the katakana block mirrors the hiragana block
        } else if (c == U'ゔ') {
            c = U'ヴ';
        }
        const bool shown = (c >= U'ぁ' && c <= U'ん') || c == U'ヴ' || c == U'ー';
        if (!shown) {
            return std::nullopt;
        }
        append(out, c);
    }
    return out;
}

std::string shortenGloss(std::string_view gloss) {
    // Drop bracketed notes, "(n) (1) (uk) ", "(fre:)", "(e.g. in sport)", then tidy the spaces.
    std::string plain;
    int depth = 0;
    for (char c : gloss) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0) {
            plain.push_back(c == ',' ? ';' : c);
        }
    }
    std::string words;
    for (std::string_view word : split(plain, ' ')) {
        if (word.empty()) {
            continue;
        }
        if (words.size() + (words.empty() ? 0 : 1) + word.size() > kExplanationBytes) {
            if (words.empty()) { // one word longer than the room: cut it
                words = word.substr(0, kExplanationBytes);
            }
            break;
        }
        if (!words.empty()) {
            words.push_back(' ');
        }
        words.append(word);
    }
    while (!words.empty() && (words.back() == ';' || words.back() == ' ')) {
        words.pop_back();
    }
    return words;
}

std::optional<Word> parseEdictLine(std::string_view line) {
    const std::size_t slash = line.find(" /");
    if (slash == std::string_view::npos || !hasTag(line, "/(P)/")) {
        return std::nullopt;
    }
    const std::string_view head = line.substr(0, slash);
    const std::string_view senses = line.substr(slash + 2);
    for (const char* tag : kExcludedTags) {
        if (hasTag(senses, tag)) {
            return std::nullopt;
        }
    }
    std::string_view written = head;
    std::string_view reading = head;
    if (const std::size_t open = head.find(" ["); open != std::string_view::npos && head.back() == ']') {
        written = head.substr(0, open);
        reading = head.substr(open + 2, head.size() - open - 3);
    }
    auto folded = foldReading(reading);
    if (!folded) {
        return std::nullopt;
    }
    const std::size_t length = characterCount(*folded);
    if (length < 2 || length > 8) {
        return std::nullopt;
    }
    std::string explanation;
    for (std::string_view gloss : split(senses, '/')) {
        if (gloss.empty() || gloss == "(P)" || gloss.starts_with("EntL")) {
            continue;
        }
        explanation = shortenGloss(gloss);
        if (!explanation.empty()) {
            break;
        }
    }
    if (explanation.empty()) {
        return std::nullopt;
    }
    // "(uk)" in the first sense: usually written in kana.
    const std::size_t firstSense = senses.find('/');
    const bool usuallyKana = hasTag(senses.substr(0, firstSense), "(uk)");
    Word word;
    word.reading = *folded;
    word.written = usuallyKana ? std::string(reading) : std::string(written);
    for (char& c : word.written) {
        if (c == ',') {
            c = ';';
        }
    }
    word.explanation = std::move(explanation);
    return word;
}

} // namespace Vzdic
