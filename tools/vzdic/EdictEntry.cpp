#include "EdictEntry.h"

#include "GAME/ExplanationLines.h"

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
constexpr std::array EXCLUDED_TAGS = {"(X)",   "(vulg)", "(derog)", "(sens)", "(arch)",
                                      "(obs)", "(obsc)", "(n-pr)",  "(sl)",   "(rare)"};

bool hasTag(std::string_view text, std::string_view tag) {
    return text.find(tag) != std::string_view::npos;
}

// Gloss words that mark a meaning unfit for children. A final '*' takes any word beginning so; the others
// must stand as whole words, so that "rapeseed", "skill" or "adulterated" stay.
constexpr std::array UNFIT_TERMS = {
    "sexual*",          "sexy",          "sex appeal",  "sex position", "sex service",
    "sex industry",     "sex education", "sex chat",    "rape",         "raped",
    "rapist",           "kill",          "kills",       "killed",       "killing",
    "killer*",          "murder*",       "suicide*",    "corpse*",      "dead body",
    "cadaver*",         "porn*",         "erotic*",     "nude",         "nudity",
    "adultery",         "extramarital*", "prostitut*",  "brothel*",     "penis",
    "vagina*",          "genital*",      "masturbat*",  "homicide*",    "manslaughter",
    "assassinat*",      "massacre*",     "slaughter*",  "lewd*",        "obscen*",
    "orgasm*",          "condom",        "stripper",    "striptease",   "behead*",
    "decapitat*",       "seppuku",       "harakiri",    "lecher*",      "pervert*",
    "molest*",          "bloodlust",     "bloodshed",   "boobies",      "tits",
    "death by hanging", "shoot dead",    "execution by"};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether text holds term as a whole word (or, for "word*", as the start of one); text is lower case.
bool holdsTerm(std::string_view text, std::string_view term) {
    const bool prefix = term.ends_with('*');
    if (prefix) {
        term.remove_suffix(1);
    }
    for (std::size_t at = text.find(term); at != std::string_view::npos; at = text.find(term, at + 1)) {
        const std::size_t end = at + term.size();
        if ((at == 0 || !isLetter(text[at - 1])) && (prefix || end == text.size() || !isLetter(text[end]))) {
            return true;
        }
    }
    return false;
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

std::string plainGloss(std::string_view gloss) {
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

bool fitsShownLines(std::string_view explanation) {
    // Only printable ASCII reaches the word lists (it is the same in CP932), so bytes are characters here.
    for (char c : explanation) {
        if (c < ' ' || c > '~') {
            return false;
        }
    }
    return explanationFitsTwoLines(std::string(explanation), POPUP_LINE_BYTES);
}

// The longest run of a gloss's leading phrases (parted by semicolons, once commas, or colons) that shows
// whole.
std::string leadingPhrases(const std::string& plain) {
    for (std::size_t end = plain.size(); end != std::string::npos && end > 0;
         end = plain.find_last_of(";:", end - 1)) {
        std::string head = plain.substr(0, end);
        while (!head.empty() && head.back() == ' ') {
            head.pop_back();
        }
        if (!head.empty() && fitsShownLines(head)) {
            return head;
        }
    }
    return {};
}

std::string chooseExplanation(std::string_view senses) {
    // The first gloss, the word's everyday meaning, when it shows whole; else the shortest gloss of the first
    // sense that does; failing that, the shortest of any sense; failing that, the first gloss's leading
    // phrases.
    std::string firstGloss, firstSense, anySense;
    bool inFirst = true;
    for (std::string_view gloss : split(senses, '/')) {
        if (gloss.empty() || gloss == "(P)" || gloss.starts_with("EntL")) {
            continue;
        }
        if (hasTag(gloss, "(2)")) {
            inFirst = false;
        }
        const std::string plain = plainGloss(gloss);
        const bool first = firstGloss.empty();
        if (first) {
            firstGloss = plain;
        }
        if (plain.empty() || !fitsShownLines(plain)) {
            continue;
        }
        if (first) {
            return plain;
        }
        for (std::string* best : {inFirst ? &firstSense : nullptr, &anySense}) {
            if (best && (best->empty() || plain.size() < best->size())) {
                *best = plain;
            }
        }
    }
    return !firstSense.empty() ? firstSense : !anySense.empty() ? anySense : leadingPhrases(firstGloss);
}

std::optional<std::string> unfitTerm(std::string_view line) {
    const std::size_t slash = line.find(" /");
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    // The first sense: its glosses run until one that opens the second.
    std::string first;
    for (std::string_view gloss : split(line.substr(slash + 2), '/')) {
        if (hasTag(gloss, "(2)")) {
            break;
        }
        if (gloss == "(P)" || gloss.starts_with("EntL")) {
            continue;
        }
        for (char c : gloss) {
            first.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
        first.push_back('/');
    }
    for (const char* term : UNFIT_TERMS) {
        if (holdsTerm(first, term)) {
            std::string found = term;
            if (found.back() == '*') {
                found.pop_back();
            }
            return found;
        }
    }
    return std::nullopt;
}

std::optional<Word> parseEdictLine(std::string_view line) {
    const std::size_t slash = line.find(" /");
    if (slash == std::string_view::npos || !hasTag(line, "/(P)/")) {
        return std::nullopt;
    }
    const std::string_view head = line.substr(0, slash);
    const std::string_view senses = line.substr(slash + 2);
    for (const char* tag : EXCLUDED_TAGS) {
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
    std::string explanation = chooseExplanation(senses);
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
