// vzdic: builds the game's five word lists (CP932 CSV) from EDICT and our own curated lists.
#include "EdictEntry.h"

#include <VuroZiv/Moji.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: vzdic build --edict FILE --curated FILE --special FILE --out DIR [--all-ages FILE]\n"
    "  Writes dicQX.csv (curated), dic2.csv, dic3.csv, dic4.csv (EDICT common words of 2, 3 and 4 to 8\n"
    "  characters) and dic_pig.csv (the special words, marked TRUE) in CP932 to DIR, and prints a summary.\n"
    "  --edict    the EDICT file (EUC-JP), e.g. /usr/share/edict/edict\n"
    "  --curated  UTF-8 lines 'reading<TAB>written<TAB>explanation' whose entries win over EDICT's\n"
    "  --special  the same format: the special words a clear condition can ask for\n"
    "  --all-ages UTF-8 lines 'drop<TAB>reading<TAB>why' (never a word) or 'keep<TAB>reading<TAB>why' (a "
    "word\n"
    "             whose EDICT glosses look unfit but whose everyday meaning is not). EDICT entries whose "
    "first\n"
    "             sense is sexual or about killing, suicide or corpses are left out; every entry left out\n"
    "             is printed.\n";

// Thrown by the helpers below and caught only in main, which prints the message after "vzdic: "
// and returns 1.
struct Failure {
    std::string message;
};

// Reads in binary so that the EUC-JP bytes arrive unchanged. An empty file gives an empty string:
// inserting an empty buffer only sets a fail flag on s, which str() ignores.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure{"cannot read " + path};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string eucToUtf8(const std::string& euc) {
    // Through CP932's sibling: iconv knows EUC-JP directly.
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    // iconv_open reports failure as the value -1 cast to its handle type, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw Failure{"iconv has no EUC-JP"};
    }
    // iconv's signature wants a non-const pointer but it does not write to the input; it moves src
    // and left forward as it consumes bytes.
    char* src = const_cast<char*>(euc.data());
    std::size_t left = euc.size();
    std::vector<char> buffer(1 << 16);
    while (left > 0) {
        char* dst = buffer.data();
        std::size_t room = buffer.size();
        // E2BIG only means that the 64 KB buffer is full: the text so far is appended below and
        // the next round goes on from src. With any other error iconv stops in front of the bad
        // sequence, so at least one byte is left to skip, left cannot wrap below zero and the loop
        // still advances.
        if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // an undecodable byte: skip it, the line it is in will fail to parse
            ++src;
            --left;
        }
        out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
    }
    iconv_close(cd);
    return out;
}

// Blank lines are kept, so that readList and readAllAges can count real line numbers for their
// messages. A last line without a line end is returned too.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        result.push_back(std::move(line));
    }
    return result;
}

// Reads a curated list; any malformed line is an error naming the file and line.
std::vector<Vzdic::Word> readList(const std::string& path) {
    std::vector<Vzdic::Word> words;
    // Counts the blank and # lines as well, before they are skipped, so that an error names the
    // line an editor shows.
    int number = 0;
    for (const std::string& line : lines(readFile(path))) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t a = line.find('\t');
        // Without a first tab b becomes npos as well, so the single test of b below covers both
        // missing tabs.
        const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        const auto where = path + ":" + std::to_string(number) + ": ";
        // Exactly two tabs are accepted: a third one means a stray field, not a part of the
        // explanation.
        if (b == std::string::npos || line.find('\t', b + 1) != std::string::npos) {
            throw Failure{where + "expected reading<TAB>written<TAB>explanation"};
        }
        Vzdic::Word w{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
        const auto folded = Vzdic::foldReading(w.reading);
        // Katakana is rejected here, not quietly folded: the folded form then differs from what
        // was typed.
        if (!folded || *folded != w.reading) {
            throw Failure{where + "the reading must be hiragana, ヴ or ー"};
        }
        const std::size_t length = Vzdic::characterCount(w.reading);
        if (length < 2 || length > 8) {
            throw Failure{where + "the reading must have 2 to 8 characters"};
        }
        // toLine joins the fields with commas and writes no quotes, so a comma inside a field
        // would shift the columns after it. The reading needs no such test, having passed
        // foldReading.
        if (!Vzdic::fitsShownLines(w.explanation) || w.explanation.find(',') != std::string::npos ||
            w.written.find(',') != std::string::npos) {
            throw Failure{where +
                          "no commas, and an explanation in English that shows whole in two lines of 24 "
                          "and 23 bytes, broken at a space"};
        }
        words.push_back(std::move(w));
    }
    return words;
}

// The reviewed readings: which never become words, and which stay although their glosses look unfit.
struct AllAges {
    std::set<std::string> drop;
    std::set<std::string> keep;
};

// Fills the two sets that build consults. The reason in the third field must be there, but it is
// only checked for, not stored.
AllAges readAllAges(const std::string& path) {
    AllAges list;
    int number = 0;
    for (const std::string& line : lines(readFile(path))) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t a = line.find('\t');
        const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        const std::string verdict = line.substr(0, a);
        const std::string reading = b == std::string::npos ? "" : line.substr(a + 1, b - a - 1);
        const auto where = path + ":" + std::to_string(number) + ": ";
        // b + 1 equals the line's size when nothing follows the second tab, that is, when the
        // reason is empty. Tabs inside the reason are accepted, unlike in readList.
        if ((verdict != "drop" && verdict != "keep") || b == std::string::npos || b + 1 == line.size()) {
            throw Failure{where + "expected drop|keep<TAB>reading<TAB>why"};
        }
        const auto folded = Vzdic::foldReading(reading);
        if (reading.empty() || !folded || *folded != reading) {
            throw Failure{where + "the reading must be hiragana, ヴ or ー"};
        }
        // A repeat under the same verdict makes insert return false. A repeat under the other
        // verdict inserts well, so the second test looks in both sets: "drop X" followed by "keep
        // X" ends here with X in each.
        if (!(verdict == "drop" ? list.drop : list.keep).insert(reading).second ||
            (list.drop.count(reading) && list.keep.count(reading))) {
            throw Failure{where + reading + " is listed twice"};
        }
    }
    return list;
}

struct Line {
    std::string reading; // CP932, the sort key
    std::string text;    // the whole CSV line, CP932
    std::size_t length;  // characters
};

// The CSV line of a word in CP932, or nothing if a field has no CP932 form.
bool toLine(const Vzdic::Word& w, bool special, Line& line) {
    std::string reading, written, explanation;
    if (!VuroZiv::Moji::toCp932(w.reading, reading) || !VuroZiv::Moji::toCp932(w.explanation, explanation)) {
        return false;
    }
    // Only the written form has a fallback: a kanji outside CP932 is replaced by the reading and
    // the word stays. A reading or explanation that cannot be converted loses the word, and line
    // is then left untouched.
    if (!VuroZiv::Moji::toCp932(w.written, written)) {
        written = reading;
    }
    line.reading = reading;
    line.text = reading + "," + written + "," + explanation + "," + (special ? "TRUE" : "FALSE") + "\n";
    line.length = Vzdic::characterCount(w.reading);
    return true;
}

// Takes the list by value, because it sorts its own copy.
void writeList(const std::filesystem::path& path, std::vector<Line> list) {
    // Sorts by the raw CP932 bytes taken as unsigned. Plain char may be signed, which would put
    // bytes from 0x80 up before the ASCII ones and make the order depend on the platform.
    std::stable_sort(list.begin(), list.end(), [](const Line& a, const Line& b) {
        return std::lexicographical_compare(
            a.reading.begin(), a.reading.end(), b.reading.begin(), b.reading.end(),
            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    std::ofstream out(path, std::ios::binary);
    for (const Line& line : list) {
        out << line.text;
    }
    // One test covers a file that could not be opened and a write that failed, as both leave the
    // stream in a failed state.
    if (!out) {
        throw Failure{"cannot write " + path.string()};
    }
}

// Gives each reading to one list only, in the order special, curated, EDICT. The input files are
// read and checked before the output folder is created, so an error in a list leaves earlier
// output as it was.
int build(const std::map<std::string, std::string>& options) {
    for (const char* required : {"--edict", "--curated", "--special", "--out"}) {
        if (!options.count(required)) {
            throw Failure{std::string("missing ") + required};
        }
    }
    const auto special = readList(options.at("--special"));
    const auto curated = readList(options.at("--curated"));
    const AllAges allAges = options.count("--all-ages") ? readAllAges(options.at("--all-ages")) : AllAges{};
    // Only the drop verdicts matter for our own lists: unfitTerm, which keep overrides, is asked
    // about EDICT lines alone.
    for (const auto* list : {&special, &curated}) {
        for (const auto& w : *list) {
            if (allAges.drop.count(w.reading)) {
                throw Failure{"our own word " + w.reading + " is on the list of words unfit for all ages"};
            }
        }
    }
    std::vector<std::string> dropped;
    std::set<std::string> specialReadings, taken;
    // byLength holds the EDICT words of 2, of 3 and of 4 or more characters, in that order.
    std::vector<Line> pig, qx, byLength[3];
    for (const auto& w : special) {
        Line line;
        if (!toLine(w, true, line)) {
            throw Failure{"no CP932 form for special word " + w.reading};
        }
        // The first entry of a reading wins; later ones are passed over without a message. The
        // curated list below works the same way through taken.
        if (specialReadings.insert(w.reading).second) {
            pig.push_back(line);
        }
    }
    for (const auto& w : curated) {
        if (specialReadings.count(w.reading)) {
            throw Failure{"curated word " + w.reading + " is also special: it would never count as special"};
        }
        Line line;
        if (!toLine(w, false, line)) {
            throw Failure{"no CP932 form for curated word " + w.reading};
        }
        if (taken.insert(w.reading).second) {
            qx.push_back(line);
        }
    }
    for (const std::string& text : lines(eucToUtf8(readFile(options.at("--edict"))))) {
        const auto w = Vzdic::parseEdictLine(text);
        Line line;
        // The test of w has to come first, since the others read through it. Words already taken
        // are passed over here, before the all-ages tests, so they do not show up in the printed
        // list of words left out.
        if (!w || specialReadings.count(w->reading) || taken.count(w->reading) || !toLine(*w, false, line)) {
            continue;
        }
        // The drop list comes before the glosses and does not look at keep. A dropped reading is
        // not added to taken, so each further EDICT line with it is tested and reported again.
        if (allAges.drop.count(w->reading)) {
            dropped.push_back(w->reading + " " + w->written + " (listed)");
            continue;
        }
        // A keep verdict overrides only this test of the glosses. The reading stays free when the
        // entry is left out, so a later entry with the same reading but fit glosses can still
        // become the word.
        if (const auto term = Vzdic::unfitTerm(text); term && !allAges.keep.count(w->reading)) {
            dropped.push_back(w->reading + " " + w->written + " (" + *term + ")");
            continue;
        }
        taken.insert(w->reading);
        // Length 2 goes to index 0, 3 to index 1, and 4 to 8 all to index 2, as min(7, 4) - 2 is
        // 2. A length below 2 would wrap around; parseEdictLine lets none through.
        byLength[std::min<std::size_t>(line.length, 4) - 2].push_back(line);
    }
    const std::filesystem::path out = options.at("--out");
    std::filesystem::create_directories(out);
    const std::pair<const char*, std::vector<Line>*> files[] = {{"dicQX.csv", &qx},
                                                                {"dic2.csv", &byLength[0]},
                                                                {"dic3.csv", &byLength[1]},
                                                                {"dic4.csv", &byLength[2]},
                                                                {"dic_pig.csv", &pig}};
    // An ordered map, so the counts print from the shortest length to the longest.
    std::map<std::size_t, int> perLength;
    std::size_t total = 0;
    for (const auto& [name, list] : files) {
        std::printf("%-12s %6zu entries\n", name, list->size());
        for (const Line& line : *list) {
            ++perLength[line.length];
        }
        total += list->size();
        writeList(out / name, *list);
    }
    for (const auto& [length, count] : perLength) {
        std::printf("length %zu: %6d\n", length, count);
    }
    // The plain sum is the number of distinct readings, because no reading is in two lists or
    // twice in one.
    std::printf("distinct words: %zu\n", total);
    std::printf("left out as unfit for all ages: %zu\n", dropped.size());
    for (const std::string& d : dropped) {
        std::printf("  %s\n", d.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    try {
        if (argc < 2 || std::strcmp(argv[1], "build") != 0) {
            throw Failure{"expected the command 'build' (see --help)"};
        }
        std::map<std::string, std::string> options;
        // Options come in pairs of name and value. A name without a value, or one not starting
        // with "--", is an error; when a name is repeated the last value holds.
        for (int i = 2; i < argc; i += 2) {
            if (i + 1 >= argc || std::strncmp(argv[i], "--", 2) != 0) {
                throw Failure{std::string("bad argument ") + argv[i]};
            }
            options[argv[i]] = argv[i + 1];
        }
        return build(options);
    } catch (const Failure& f) {
        std::fprintf(stderr, "vzdic: %s\n", f.message.c_str());
        return 1;
    }
}
