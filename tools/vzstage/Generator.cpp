/*
 * Makes word-puzzle stages by playing a solution first and then fitting the stage around it. From
 * one seed an attempt builds a board, plays word-forming drops on it, derives the clear condition
 * from what they achieved, cuts the drops at the clear and picks the pieces they need. It then
 * writes the stage as text, plays that text back and applies the optional difficulty filters. The
 * steps share the state of one Attempt and must run in that order. The random draws of building
 * come from a single generator, so adding or moving a draw changes what a given seed yields.
 */
#include "Generator.h"

#include "StagePlay.h"

#include "GAME/Dictionary.h"
#include "GAME/Rules.h"
#include "GAME/Solver.h"
#include "GAME/WordSearch.h"

#include <VuroZiv/Moji.h>
#include <VuroZiv/Random.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// Doubles as the mark of a free square: isPlain compares with it, so a group takes its squares out
// of later placing just by colouring them.
constexpr int PLAIN_COLOR = 0xF6EEDC;
// One colour per moving group; never the plain squares' colour.
constexpr int GROUP_COLORS[] = {0xFF9E9E, 0x9EC8FF, 0xA8E6A0, 0xFFD27A,
                                0xD2A8FF, 0x8FE3DC, 0xFFB3E0, 0xC9C98F};
constexpr int GROUP_COLOR_COUNT = static_cast<int>(sizeof(GROUP_COLORS) / sizeof(GROUP_COLORS[0]));
constexpr int MANY = 1 << 20; // a number of hits no construction reaches

// Indexed by cell type, so the order must follow the cell type values. stageText writes these
// words and cellTypeOf looks them up.
const char* const TYPE_KEYWORDS[CELL_TYPE_COUNT] = {"NOTHING", "BLOCK", "STAR", "→",  "↑",  "←",
                                                    "↓",       "R1",    "R2",   "R3", "R4", "L1",
                                                    "L2",      "L3",    "L4",   "I1", "I2"};

// The board under construction, stored row by row. at() does not check its arguments, so callers
// test the bounds first.
struct Layout {
    int w = 0;
    int h = 0;
    std::vector<Cell> cells;
    Cell& at(int x, int y) { return cells[static_cast<std::size_t>(x + y * w)]; }
    const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(x + y * w)]; }
    // The steps that place something ask this first, which keeps holes, groups and big squares
    // from overlapping. A star square still counts as plain, so a prefilled letter may stand on
    // one.
    bool isPlain(int x, int y) const {
        const Cell& c = at(x, y);
        return (c.type == CELL_BLOCK || c.type == CELL_STAR) && c.color == PLAIN_COLOR && c.jumbo == 0;
    }
};

// One move of the solution. The texts are CP932, like the dictionary's words.
struct Drop {
    int moji = 0;
    int x = 0;
    int y = 0;
    int words = 0;
    std::vector<std::string> texts; // the words it completed
};

// The results serve as indexes below n, so n has to be at least 1.
int pick(VuroZiv::Random& random, int n) {
    return random.getInt(n);
}

std::string utf8Of(int moji) {
    return VuroZiv::Moji::toUtf8(VuroZiv::Moji::bytes(moji));
}

// Characters of a CP932 word as moji codes.
std::vector<int> charactersOf(const std::string& word) {
    std::vector<int> out;
    // Takes two bytes per character, as in full-width CP932 text; a single byte left at the end is
    // ignored.
    for (std::size_t i = 0; i + 1 < word.size(); i += 2) {
        out.push_back(VuroZiv::Moji::code(word.c_str() + i));
    }
    return out;
}

// Cuts the shape, then adds holes, turning groups, arrow groups, big squares and stars. Each kind
// gets at most 500 tries, so a crowded board ends up with fewer than asked for instead of looping
// without end.
Layout buildLayout(const GenOptions& o, VuroZiv::Random& random) {
    Layout b;
    b.w = o.width;
    b.h = o.height;
    b.cells.assign(static_cast<std::size_t>(b.w * b.h), Cell());
    for (int y = 0; y < b.h; ++y) {
        for (int x = 0; x < b.w; ++x) {
            Cell& c = b.at(x, y);
            c.type = CELL_BLOCK;
            c.color = PLAIN_COLOR;
            // Distance of the square's middle from the board's middle, as a share of half the
            // width. On 8 columns, column 0 gives |1 - 8| / 8 = 0.875 and column 3 gives 0.125. On
            // 8 by 8 the corner's sum of 1.75 is above 1.25 and is cut, while column 0 in row 3
            // has 1.0 and stays.
            const double dx = std::abs(2.0 * x + 1 - b.w) / b.w;
            const double dy = std::abs(2.0 * y + 1 - b.h) / b.h;
            // A corner of the cross takes a quarter of each side but at least one square: with 8
            // columns cw is 2, so columns 0, 1, 6 and 7 are the outer ones.
            const int cw = std::max(1, b.w / 4);
            const int ch = std::max(1, b.h / 4);
            const bool corner = (x < cw || x >= b.w - cw) && (y < ch || y >= b.h - ch);
            if ((o.shape == "diamond" && dx + dy > 1.25) || (o.shape == "cross" && corner)) {
                c = Cell();
            }
        }
    }
    auto nothing = [&](int x, int y) { b.at(x, y) = Cell(); };
    for (int i = 0, tries = 0; i < o.holes && tries < 500; ++tries) {
        const int x = pick(random, b.w);
        const int y = pick(random, b.h);
        if (b.isPlain(x, y)) {
            nothing(x, y);
            ++i;
        }
    }
    // Counts turning and arrow groups together, so that neighbours of either sort differ in colour
    // until the eight colours run out; the ninth group takes the first colour again.
    int group = 0;
    for (int i = 0, tries = 0; i < o.turns && tries < 500; ++tries) {
        // The top left corner of a 2 by 2 block, drawn one short of each edge so that the block
        // fits.
        const int a = pick(random, b.w - 1);
        const int c = pick(random, b.h - 1);
        if (!b.isPlain(a, c) || !b.isPlain(a + 1, c) || !b.isPlain(a, c + 1) || !b.isPlain(a + 1, c + 1)) {
            continue;
        }
        static const int KINDS[] = {CELL_R1, CELL_R2, CELL_R3, CELL_R4, CELL_L1,
                                    CELL_L2, CELL_L3, CELL_L4, CELL_I1, CELL_I2};
        const int color = GROUP_COLORS[group++ % GROUP_COLOR_COUNT];
        for (int k = 0; k < 4; ++k) {
            // Counting k from 0 to 3 walks the block row by row: k = 3 gives (a + 1, c + 1).
            Cell& cell = b.at(a + k % 2, c + k / 2);
            cell.type = CELL_BLOCK;
            cell.color = color;
        }
        // One of the four squares carries the turning type, the others stay blocks of the same
        // colour. The centre is the middle of the block, a + 0.5 lying halfway between columns a
        // and a + 1.
        Cell& turning = b.at(a + pick(random, 2), c + pick(random, 2));
        turning.type = o.turnType != 0 ? o.turnType : KINDS[pick(random, 10)];
        turning.centerX = static_cast<float>(a) + 0.5f;
        turning.centerY = static_cast<float>(c) + 0.5f;
        ++i;
    }
    for (int i = 0, tries = 0; i < o.arrows && tries < 500; ++tries) {
        // Adding 0 to 3 to CELL_RIGHT relies on the four arrow types having consecutive values.
        const int kind = o.arrowType != 0 ? o.arrowType : CELL_RIGHT + pick(random, 4);
        const int dx = kind == CELL_RIGHT ? 1 : kind == CELL_LEFT ? -1 : 0;
        const int dy = kind == CELL_DOWN ? 1 : kind == CELL_UP ? -1 : 0;
        const int length = 2 + pick(random, 2);
        const int a = pick(random, b.w);
        const int c = pick(random, b.h);
        // The group lies across the way it slides; the cells it slides into are left out.
        bool fits = true;
        for (int k = 0; k < length && fits; ++k) {
            const int x = a + (dx == 0 ? k : 0);
            const int y = c + (dy == 0 ? k : 0);
            // Tests each square of the group and the one it slides into. The bounds come before
            // isPlain, which would read outside the cells otherwise. For a right arrow of length
            // 3, k runs down three rows in column a, and column a + 1 must be free in the same
            // rows.
            fits = x + dx >= 0 && x + dx < b.w && y + dy >= 0 && y + dy < b.h && x < b.w && y < b.h &&
                   b.isPlain(x, y) && b.isPlain(x + dx, y + dy);
        }
        if (!fits) {
            continue;
        }
        const int color = GROUP_COLORS[group++ % GROUP_COLOR_COUNT];
        const int arrow = pick(random, length);
        for (int k = 0; k < length; ++k) {
            const int x = a + (dx == 0 ? k : 0);
            const int y = c + (dy == 0 ? k : 0);
            b.at(x, y).color = color;
            b.at(x, y).type = k == arrow ? kind : CELL_BLOCK;
            // Emptying the square ahead cannot hit the group itself, because the group extends at
            // right angles to its slide.
            nothing(x + dx, y + dy);
        }
        ++i;
    }
    for (int i = 0, tries = 0; i < o.jumbo && tries < 500; ++tries) {
        const int a = pick(random, b.w - 1);
        const int c = pick(random, b.h - 1);
        if (!b.isPlain(a, c) || !b.isPlain(a + 1, c) || !b.isPlain(a, c + 1) || !b.isPlain(a + 1, c + 1)) {
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            // The colour stays plain here; it is the jumbo value that stops isPlain from accepting
            // the square again. All four cells record the same top left corner, by which stageText
            // recognises the one to write the size on.
            Cell& cell = b.at(a + k % 2, c + k / 2);
            cell.jumbo = 2;
            cell.jumboX = a;
            cell.jumboY = c;
        }
        ++i;
    }
    // For the star condition the stars come later, in settleCondition, on squares the solution
    // fills.
    if (o.clearKind != ClearType::FILL_STARS) {
        for (int i = 0, tries = 0; i < o.stars && tries < 500; ++tries) {
            const int x = pick(random, b.w);
            const int y = pick(random, b.h);
            // Plain squares include stars, so the type is tested too; otherwise one square could
            // be counted as two stars.
            if (b.isPlain(x, y) && b.at(x, y).type == CELL_BLOCK) {
                b.at(x, y).type = CELL_STAR;
                ++i;
            }
        }
    }
    return b;
}

// A position holding the layout and one infinite piece that may carry any character.
Position constructionPosition(const Layout& b, const ClearType& guide) {
    Position p;
    p.width = b.w;
    p.height = b.h;
    p.cells.assign(b.cells.begin(), b.cells.end());
    p.hands.resize(1);
    p.hands[0].infinite = true;
    p.hands[0].moji = VuroZiv::Moji::code("\x82\xa0");
    p.remainingHands = 1;
    // The guide's number is MANY while the solution is played, so the hits of the drops do not
    // clear the stage halfway.
    p.clearType = guide;
    return p;
}

// Drops the infinite piece carrying `moji`; false when the rules refuse it.
bool dropAny(Position& p, const Dictionary& dictionary, int moji, int x, int y,
             std::vector<FoundWord>* words = nullptr) {
    // Names the only hand, index 0, together with the character it shall carry. p and words are
    // assigned only when the drop is accepted.
    Rules::DropResult result = Rules::drop(p, &dictionary, {0, moji, x, y});
    if (!result.accepted) {
        return false;
    }
    if (words) {
        *words = std::move(result.words);
    }
    p = std::move(result.after);
    return true;
}

} // namespace

// The reverse of the keyword table: the index of an exact match, or -1 for an unknown word.
int cellTypeOf(const std::string& keyword) {
    for (int i = 0; i < CELL_TYPE_COUNT; ++i) {
        if (keyword == TYPE_KEYWORDS[i]) {
            return i;
        }
    }
    return -1;
}

namespace {

// Builds a condition from the option texts. Its number is set to MANY; countHits puts in the real
// one once the solution is known.
ClearType parseCondition(int kind, const std::string& objectUtf8, const std::string& length) {
    ClearType c;
    c.type = kind;
    const std::string object = VuroZiv::Moji::toCp932(objectUtf8);
    const std::string comma = "\x81\x41";
    std::size_t start = 0;
    // Splits at the separator into at most OBJECT_COUNT parts; what follows the last slot is
    // ignored. An empty text gives one empty object, which chooseGuide takes as "not chosen yet".
    for (int i = 0; i < ClearType::OBJECT_COUNT && start <= object.size(); ++i) {
        const std::size_t end = object.find(comma, start);
        c.object[i] = object.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            break;
        }
        start = end + comma.size();
    }
    if (length == "雲鏡") {
        c.length = ClearType::SPECIAL_LENGTH;
    } else if (!length.empty()) {
        // A closing m means "or more", and atoi stops in front of it: "5m" gives length 5 with
        // orMore, "5" gives exactly 5. An empty text leaves both fields at their defaults.
        c.orMore = length.back() == 'm';
        c.length = std::atoi(length.c_str());
    }
    c.number = MANY;
    return c;
}

// The reverse of the length parsing in parseCondition: 5 with orMore becomes "5m" again.
std::string lengthText(const ClearType& c) {
    if (c.length == ClearType::SPECIAL_LENGTH) {
        return "雲鏡";
    }
    return std::to_string(c.length) + (c.orMore ? "m" : "");
}

// Turns a typed backslash followed by n into a line break and leaves other backslashes alone. It
// has to work on the UTF-8 text, before stageText converts it: in CP932 the second byte of a
// character can equal a backslash.
std::string escapeSerif(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Puts the whole stage together in UTF-8 and converts it to CP932 once at the end, so the pieces
// added on the way must all be UTF-8.
std::string stageText(const GenOptions& o, const Layout& b, const ClearType& c,
                      const std::vector<Hand>& hands) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";
    s << "<Stage version=\"1\">\n";
    s << "  <StageInfo number=\"" << o.number << "\" name=\"" << escapeSerif(o.name) << "\" width=\"" << b.w
      << "\" height=\"" << b.h << "\" nhands=\"" << hands.size() << "\" difficulty=\"" << o.difficulty
      << "\"";
    // A negative time means that the stage has none, and the attribute is left out.
    if (o.time >= 0) {
        s << " time=\"" << o.time << "\"";
    }
    s << "\n             serif1=\"" << escapeSerif(o.serif[0]) << "\" serif2=\"" << escapeSerif(o.serif[1])
      << "\" serif3=\"" << escapeSerif(o.serif[2]) << "\" faces=\"" << o.faces << "\" />\n";
    s << "  <ClearType type=\"" << c.type << "\"";
    // Object and length are written only for the kinds of condition that use them; one word has an
    // object but no length.
    if (c.type == ClearType::WORDS_WITH_OBJECTS || c.type == ClearType::ONE_WORD) {
        std::string objects;
        for (int i = 0; i < ClearType::OBJECT_COUNT && !c.object[i].empty(); ++i) {
            objects += (i ? "、" : "") + VuroZiv::Moji::toUtf8(c.object[i]);
        }
        s << " object=\"" << objects << "\"";
    }
    if (c.type == ClearType::WORDS_WITH_OBJECTS || c.type == ClearType::WORDS_OF_LENGTH ||
        c.type == ClearType::CHAIN) {
        s << " length=\"" << lengthText(c) << "\"";
    }
    s << " number=\"" << c.number << "\" />\n";
    s << "  <State>\n";
    for (int y = 0; y < b.h; ++y) {
        s << "    <Row y=\"" << y << "\">\n";
        for (int x = 0; x < b.w; ++x) {
            const Cell& cell = b.at(x, y);
            s << "      <Cell x=\"" << x << "\" type=\"" << TYPE_KEYWORDS[cell.type] << "\"";
            // A moji of 0 is a square without a letter.
            if (cell.moji != 0) {
                s << " moji=\"" << utf8Of(cell.moji) << "\"";
            }
            if (cell.type != CELL_NOTHING) {
                char color[16];
                // Padded to six digits, so that a colour with a small red part keeps its leading
                // zeros.
                std::snprintf(color, sizeof(color), "%06x", cell.color);
                s << " color=\"" << color << "\"";
            }
            // A big square covers several cells, but only its top left one carries the size.
            if (cell.jumbo >= 2 && cell.jumboX == x && cell.jumboY == y) {
                s << " jumbo=\"" << cell.jumbo << "\"";
            }
            if (isTurnType(cell.type)) {
                s << " center=\"" << cell.centerX << "," << cell.centerY << "\"";
            }
            s << " />\n";
        }
        s << "    </Row>\n";
    }
    s << "  </State>\n";
    s << "  <Hands tokoroten=\"" << o.tokoroten << "\">\n";
    for (std::size_t i = 0; i < hands.size(); ++i) {
        // n is the index in hands, the same number that handsFor returns and the moves text uses.
        s << "    <Hand n=\"" << i << "\" moji=\"" << utf8Of(hands[i].moji) << "\""
          << (hands[i].infinite ? " infinite=\"true\"" : "") << " />\n";
    }
    s << "  </Hands>\n</Stage>\n";
    return VuroZiv::Moji::toCp932(s.str());
}

// The piece each drop of the solution takes, in order, or an empty list if the selector cannot offer it.
std::vector<int> handsFor(const std::vector<Hand>& hands, const std::vector<Drop>& drops, int tokoroten) {
    // Works like the piece selector: for each drop it goes through the unused pieces in order and
    // takes the first with the right character.
    std::vector<bool> used(hands.size(), false);
    std::vector<int> out;
    for (const Drop& d : drops) {
        int position = 0;
        int chosen = -1;
        for (std::size_t i = 0; i < hands.size() && chosen < 0; ++i) {
            if (used[i]) {
                continue;
            }
            // With tokoroten above 0 only that many unused pieces are on offer; 0 offers them all.
            // With 2 on offer and the pieces A, B, C, a first drop of C fails, but after A has
            // been used it succeeds.
            if (tokoroten > 0 && position >= tokoroten) {
                break;
            }
            ++position;
            if (hands[i].moji == d.moji) {
                chosen = static_cast<int>(i);
            }
        }
        if (chosen < 0) {
            return {};
        }
        // An infinite piece is not marked as used. It can be taken again, and it goes on filling
        // one of the places on offer.
        used[static_cast<std::size_t>(chosen)] = !hands[static_cast<std::size_t>(chosen)].infinite;
        out.push_back(chosen);
    }
    return out;
}

} // namespace

// Collects the words to build with and how often each character occurs in them. A file that cannot
// be opened adds no words; generate reports an error when there are none at all.
Generator::Generator(const Dictionary& dictionary, const std::string& dictionaryFolder)
    : mDictionary(dictionary) {
    std::map<int, int> counts;
    for (const char* file : Dictionary::FILE_NAMES) {
        std::string name = file;
        // Keeps only the file's own name and puts the given folder in front. Without a slash
        // find_last_of gives npos, and npos + 1 is 0, so the whole name is kept.
        name = dictionaryFolder + "/" + name.substr(name.find_last_of('/') + 1);
        std::ifstream in(name, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const std::string word = line.substr(0, line.find(','));
            const std::vector<int> chars = charactersOf(word);
            // Only words of 2 to 6 characters that the dictionary also knows are kept. The
            // solution may still form others, since playSolution searches the dictionary itself.
            if (chars.size() < 2 || chars.size() > 6 || !dictionary.lookup(word)) {
                continue;
            }
            mWords.push_back(word);
            for (int c : chars) {
                ++counts[c];
            }
        }
    }
    // The two vectors run in parallel: the weight at an index belongs to the character at the same
    // index.
    for (const auto& [moji, count] : counts) {
        mAlphabet.push_back(moji);
        mAlphabetWeight.push_back(count);
    }
}

// Tries the seeds options.seed, seed + 1 and so on until one attempt succeeds. After a failure
// error holds the reason of the last attempt only, and result has not been written.
bool Generator::generate(const GenOptions& options, GenResult* result, std::string* error) {
    if (mWords.empty()) {
        *error = "the dictionary holds no words";
        return false;
    }
    std::string why = "no attempt";
    for (int i = 0; i < options.attempts; ++i) {
        if (attempt(options, options.seed + i, result, &why)) {
            return true;
        }
    }
    *error = "no stage after " + std::to_string(options.attempts) + " attempts (last: " + why + ")";
    return false;
}

// One attempt at a stage, step by step: each step fills in what the next needs, or gives the reason it
// cannot go on.
struct Generator::Attempt {
    // random has to be declared before layout, because members are initialised in the order of
    // their declaration and buildLayout already draws from it.
    Attempt(const Generator& generator, const GenOptions& options, int seed, std::string* reason)
        : g(generator), o(options), seed(seed), random(seed), layout(buildLayout(o, random)),
          kind(o.clearKind), why(reason) {}

    void prefill();
    void chooseGuide();
    bool playSolution();
    bool settleCondition();
    bool countHits();
    bool endAtClear();
    bool choosePieces();
    void write(GenResult* r) const;
    bool checkWritten(const GenResult& r) const;
    bool passesFilters(GenResult* r) const;

    // The generator and the options are held by reference, so both must outlive the attempt.
    const Generator& g;
    const GenOptions& o;
    const int seed;
    VuroZiv::Random random;
    Layout layout;
    const int kind;
    ClearType guide;             // what the drops of the solution aim for
    std::vector<Drop> drops;     // the solution
    ClearType final;             // the stage's clear condition
    std::vector<Hand> hands;     // the stage's pieces
    std::vector<int> handOfDrop; // the piece each drop takes
    std::string* why;
};

// Words standing on the board from the start.
void Generator::Attempt::prefill() {
    // Puts letters straight into the layout, without asking the rules, and gives up after 400
    // tries. The solution is then played on this board, so the letters can become part of its
    // words.
    for (int i = 0, tries = 0; i < o.prefill && tries < 400; ++tries) {
        const std::string& word =
            g.mWords[static_cast<std::size_t>(pick(random, static_cast<int>(g.mWords.size())))];
        const std::vector<int> chars = charactersOf(word);
        if (chars.size() > 5) {
            continue;
        }
        // Decides the direction: across lets the word grow along x, otherwise it grows down along
        // y.
        const bool across = pick(random, 2) == 0;
        const int x0 = pick(random, layout.w);
        const int y0 = pick(random, layout.h);
        bool fits = true;
        for (std::size_t k = 0; k < chars.size() && fits; ++k) {
            const int x = x0 + (across ? static_cast<int>(k) : 0);
            const int y = y0 + (across ? 0 : static_cast<int>(k));
            // The bounds are tested before the cells are read. The square must hold no letter yet,
            // so two prefilled words do not cross, even where they would share a character.
            fits = x < layout.w && y < layout.h && layout.isPlain(x, y) && layout.at(x, y).moji == 0;
        }
        if (!fits) {
            continue;
        }
        for (std::size_t k = 0; k < chars.size(); ++k) {
            layout.at(x0 + (across ? static_cast<int>(k) : 0), y0 + (across ? 0 : static_cast<int>(k))).moji =
                chars[k];
        }
        ++i;
    }
}

// What the solution's drops aim for while it is played.
void Generator::Attempt::chooseGuide() {
    // For the kinds not treated below the guide has only this unreachable number, and the drops
    // are steered by their weights instead.
    guide.number = MANY;
    if (kind == ClearType::WORDS_WITH_OBJECTS || kind == ClearType::WORDS_OF_LENGTH ||
        kind == ClearType::CHAIN) {
        // Without a length "1m" is used, which accepts words of any length.
        guide = parseCondition(kind, o.object, o.length.empty() ? "1m" : o.length);
        if (kind == ClearType::CHAIN) {
            guide.length = std::max(2, guide.length); // the L-th word of one drop: "or more" means nothing
            guide.orMore = false;
        }
        if (kind == ClearType::WORDS_WITH_OBJECTS && guide.object[0].empty()) {
            guide.type = 0; // the object is chosen from what the solution makes
        }
    }
}

// Plays the solution onto the board, one accepted drop at a time.
bool Generator::Attempt::playSolution() {
    // Each round lists the drops that form a word, narrows the list to suit the condition, draws
    // one by weight and plays it. The state is only for this method; later steps replay the drops
    // from the layout.
    Position state = constructionPosition(layout, guide);
    WordSearch search;
    std::vector<FoundWord> words;
    // Filling the board runs until no square is empty, with 400 drops as a limit against endless
    // play. The other kinds stop after the asked number of pieces.
    const int limit = kind == ClearType::FILL_BOARD ? 400 : o.pieces;
    while (static_cast<int>(drops.size()) < limit) {
        const BoardView board = state.board();
        if (kind == ClearType::FILL_BOARD && !board.hasEmptySquare()) {
            break;
        }
        struct Choice {
            StageMove move;
            int moji;
            int weight;
        };
        std::vector<Choice> choices;
        // Counts the possible drops per slot; the filling rule below uses it to find the squares
        // that are hardest to fill.
        std::vector<int> options(static_cast<std::size_t>(layout.w * layout.h), 0);
        std::vector<bool> seen(static_cast<std::size_t>(layout.w * layout.h), false);
        for (int y = 0; y < layout.h; ++y) {
            for (int x = 0; x < layout.w; ++x) {
                // Several squares can lead to the same slot, as in a big square. It is tried once,
                // from the first such square in row order, and not at all when a letter is already
                // there.
                const CellPosition slot = board.slotOf(x, y);
                if (board.cell(x, y).type == CELL_NOTHING || !board.isOnBoard(slot.x, slot.y)) {
                    continue;
                }
                const std::size_t index = static_cast<std::size_t>(slot.x + slot.y * layout.w);
                if (seen[index] || board.cell(slot.x, slot.y).moji != 0) {
                    continue;
                }
                seen[index] = true;
                const int type = board.cell(x, y).type;
                for (int moji : g.mAlphabet) {
                    words.clear();
                    // A drop that completes no word is not a choice, so the whole solution
                    // consists of drops that form words.
                    if (search.find(board, &g.mDictionary, state.clearType, x, y, moji, words) == 0) {
                        continue;
                    }
                    StageMove m{0, x, y, static_cast<int>(words.size()), 0, 0};
                    for (const FoundWord& w : words) {
                        m.hits += w.clearHit;
                        // The word is CP932 with two bytes per character, hence the division.
                        m.longest = std::max(m.longest, static_cast<int>(w.entry.word.size() / 2));
                    }
                    // A 3-letter word weighs 4, and 16 when it also scores one hit towards a
                    // condition. For the one-word kind the length is cubed, so 5 letters weigh 125
                    // against 8 for 2 letters.
                    int weight = 1 + m.longest;
                    if (kind == ClearType::ONE_WORD) {
                        weight = m.longest * m.longest * m.longest;
                    } else if (kind == ClearType::WORDS_WITH_OBJECTS || kind == ClearType::WORDS_OF_LENGTH ||
                               kind == ClearType::CHAIN) {
                        weight += 12 * m.hits;
                    }
                    // The moving and big squares should take part in the solution.
                    if (type >= CELL_RIGHT || board.cell(x, y).jumbo >= 2) {
                        weight *= 4;
                    }
                    ++options[index];
                    choices.push_back({m, moji, weight});
                }
            }
        }
        // Running out of drops is no failure yet; the tests after the loop decide whether what was
        // played will do.
        if (choices.empty()) {
            break;
        }
        // Done in three rounds out of four, so that the choice keeps some variety. A square with
        // few fitting letters may lose them as its neighbours fill up.
        if (kind == ClearType::FILL_BOARD && pick(random, 4) != 0) {
            // Fill the square with the fewest choices first, while it still has some.
            int fewest = MANY;
            for (const Choice& c : choices) {
                const CellPosition slot = board.slotOf(c.move.x, c.move.y);
                fewest = std::min(fewest, options[static_cast<std::size_t>(slot.x + slot.y * layout.w)]);
            }
            std::erase_if(choices, [&](const Choice& c) {
                const CellPosition slot = board.slotOf(c.move.x, c.move.y);
                return options[static_cast<std::size_t>(slot.x + slot.y * layout.w)] != fewest;
            });
        }
        if (kind >= ClearType::WORDS_WITH_OBJECTS && pick(random, 4) != 0) {
            // Mostly the drops that count, else the longest words, which the longer words grow from.
            auto score = [&](const Choice& c) { return 100 * c.move.hits + c.move.longest; };
            int best = 0;
            for (const Choice& c : choices) {
                best = std::max(best, score(c));
            }
            std::erase_if(choices, [&](const Choice& c) { return score(c) != best; });
        }
        int total = 0;
        for (const Choice& c : choices) {
            total += c.weight;
        }
        // A draw by weight. With weights 3, 5 and 2 and r = 4, the first takes 3 off, the
        // remaining 1 is below 5 and the second is chosen. As r is below the total, the walk ends
        // inside the list.
        int r = pick(random, total);
        std::size_t chosen = 0;
        while (r >= choices[chosen].weight) {
            r -= choices[chosen++].weight;
        }
        const Choice& c = choices[chosen];
        // Plays the drop on the rules, which fill words anew; until now it held what the last
        // search had found.
        dropAny(state, g.mDictionary, c.moji, c.move.x, c.move.y, &words);
        Drop drop{c.moji, c.move.x, c.move.y, static_cast<int>(words.size()), {}};
        for (const FoundWord& w : words) {
            drop.texts.push_back(w.entry.word);
        }
        drops.push_back(drop);
    }
    // Reached with empty squares when no drop formed a word any more or the limit of 400 ran out.
    if (kind == ClearType::FILL_BOARD && state.board().hasEmptySquare()) {
        *why = "the board could not be filled";
        return false;
    }
    if (drops.size() < 2) {
        *why = "too few drops";
        return false;
    }

    return true;
}

// The clear condition: what the solution achieved.
bool Generator::Attempt::settleCondition() {
    final.type = kind;
    // Stays 1 for the star and fill-the-board kinds; countHits replaces it for the word
    // conditions.
    final.number = 1;
    if (kind == ClearType::FILL_STARS) {
        std::vector<std::size_t> eligible;
        for (std::size_t i = 0; i < drops.size(); ++i) {
            // Only drops on plain squares without a prefilled letter can take a star. Squares of
            // moving groups and big squares are left out.
            if (layout.isPlain(drops[i].x, drops[i].y) && layout.at(drops[i].x, drops[i].y).moji == 0) {
                eligible.push_back(i);
            }
        }
        // At least one star even if none is asked for, and no more than there are eligible drops;
        // 0 here means that there are none.
        const int stars = std::min<int>(std::max(1, o.stars), static_cast<int>(eligible.size()));
        if (stars < 1) {
            *why = "no square for a star";
            return false;
        }
        // The last eligible drop always gets a star, so that the whole solution is needed.
        std::vector<std::size_t> chosen = {eligible.back()};
        eligible.pop_back();
        while (static_cast<int>(chosen.size()) < stars) {
            // Erasing each drawn entry keeps a square from getting its star twice.
            const std::size_t k = static_cast<std::size_t>(pick(random, static_cast<int>(eligible.size())));
            chosen.push_back(eligible[k]);
            eligible.erase(eligible.begin() + static_cast<std::ptrdiff_t>(k));
        }
        for (std::size_t i : chosen) {
            // Changes the layout itself, so that the replay in endAtClear and the written stage
            // both have the stars.
            layout.at(drops[i].x, drops[i].y).type = CELL_STAR;
        }
    } else if (kind == ClearType::WORDS_WITH_OBJECTS || kind == ClearType::WORDS_OF_LENGTH) {
        final = guide;
        // chooseGuide may have set the guide's type to 0 while the object was open, so the real
        // kind is put back.
        final.type = kind;
        if (kind == ClearType::WORDS_WITH_OBJECTS && final.object[0].empty()) {
            std::map<int, int> containing;
            for (const Drop& d : drops) {
                for (const std::string& t : d.texts) {
                    // A set, so that a character appearing twice in one word counts that word
                    // once.
                    std::set<int> chars;
                    for (int c : charactersOf(t)) {
                        chars.insert(c);
                    }
                    for (int c : chars) {
                        ++containing[c];
                    }
                }
            }
            int best = -1;
            for (const auto& [moji, n] : containing) {
                // Picks the character found in the most words of the solution. On a tie the later
                // one replaces the earlier with a chance of one in two.
                if (n > best || (n == best && pick(random, 2) == 0)) {
                    best = n;
                    final.object[0] = VuroZiv::Moji::bytes(moji);
                }
            }
        }
    } else if (kind == ClearType::ONE_WORD) {
        // A word of the second half, so that the way to it is not one drop long.
        std::string longest;
        // With 7 drops this starts at index 3. The comparison uses >=, so of several longest words
        // the last one made becomes the goal.
        for (std::size_t i = drops.size() / 2; i < drops.size(); ++i) {
            for (const std::string& t : drops[i].texts) {
                longest = t.size() >= longest.size() ? t : longest;
            }
        }
        final.object[0] = longest;
    } else if (kind == ClearType::CHAIN) {
        final = guide;
        if (o.length.empty()) {
            int most = 0;
            for (const Drop& d : drops) {
                most = std::max(most, d.words);
            }
            // Without a given length the goal is the most words that one drop made. If no drop
            // made more than one the length is still 2, and countHits then decides whether the
            // solution scores at all.
            final.length = std::max(2, most);
        }
    }
    return true;
}

// Counts what the solution scores towards the condition, on the rules, and asks for that many hits.
bool Generator::Attempt::countHits() {
    if (kind >= ClearType::WORDS_WITH_OBJECTS) {
        // Count what the solution scores towards the condition, on the rules.
        final.number = MANY;
        // Replays from the start, because the final condition can differ from the guide the drops
        // were played under. The unreachable number set just above keeps the stage open, so the
        // hits of all drops are counted.
        Position replay = constructionPosition(layout, final);
        std::vector<FoundWord> words;
        int hits = 0;
        for (const Drop& d : drops) {
            dropAny(replay, g.mDictionary, d.moji, d.x, d.y, &words);
            for (const FoundWord& w : words) {
                hits += w.clearHit;
            }
        }
        if (hits < 1) {
            *why = "the solution meets no part of the condition";
            return false;
        }
        // A count of 0 asks for no minimum, so this test cannot fail then.
        if (hits < o.count) {
            *why = "the solution makes " + std::to_string(hits) + " of the " + std::to_string(o.count) +
                   " hits asked for";
            return false;
        }
        // With 5 hits and a count of 3 the stage asks for 3, and endAtClear cuts off the drops
        // after the third; with a count of 0 it asks for all 5.
        final.number = o.count > 0 ? o.count : hits;
    }
    return true;
}

// The solution ends where the stage is cleared.
bool Generator::Attempt::endAtClear() {
    {
        // A fresh replay, now with the real number, to find the drop at which the rules see the
        // stage as cleared.
        Position replay = constructionPosition(layout, final);
        std::size_t end = 0;
        while (end < drops.size() && !replay.isCleared()) {
            if (!dropAny(replay, g.mDictionary, drops[end].moji, drops[end].x, drops[end].y)) {
                *why = "the solution does not replay";
                return false;
            }
            ++end;
        }
        if (!replay.isCleared()) {
            *why = "the solution does not clear";
            return false;
        }
        // Drops after the clear are cut off. This must come before choosePieces, which makes a
        // piece for each remaining drop.
        drops.resize(end);
        // A word condition must last for at least half the asked pieces and 2 drops: with 9
        // pieces, 9 / 2 is 4, so a clear after 3 drops is refused. The star and fill-the-board
        // kinds have no such minimum.
        if (kind >= ClearType::WORDS_WITH_OBJECTS && static_cast<int>(end) < std::max(2, o.pieces / 2)) {
            *why = "cleared after " + std::to_string(end) + " drops already";
            return false;
        }
    }

    return true;
}

// The pieces: the characters of the solution, some as infinite pieces, and decoys, in an order the selector
// can offer.
bool Generator::Attempt::choosePieces() {
    std::map<int, int> uses;
    for (const Drop& d : drops) {
        ++uses[d.moji];
    }
    std::set<int> infinite;
    for (int i = 0; i < o.infinite; ++i) {
        int best = 0;
        // Starting from 1 means that only characters used at least twice become infinite. Each
        // round takes the most used one left, and best stays 0 when there is none.
        int bestCount = 1;
        for (const auto& [moji, n] : uses) {
            if (!infinite.count(moji) && n > bestCount) {
                best = moji;
                bestCount = n;
            }
        }
        if (best == 0) {
            break;
        }
        infinite.insert(best);
    }
    // The list starts with the infinite pieces, then the others in the order of the solution, then
    // the decoys. The solution's pieces so come up in time from the start, as long as the infinite
    // ones leave at least one place on offer.
    for (int moji : infinite) {
        hands.push_back({moji, false, true});
    }
    for (const Drop& d : drops) {
        if (!infinite.count(d.moji)) {
            hands.push_back({d.moji, false, false});
        }
    }
    int totalWeight = 0;
    for (int w : g.mAlphabetWeight) {
        totalWeight += w;
    }
    for (int i = 0; i < o.decoys; ++i) {
        int moji = 0;
        // Decoys are drawn by how often characters occur in the words, so they look like useful
        // pieces. A character that is already infinite is drawn again, since one more piece of it
        // would add nothing.
        do {
            int r = pick(random, totalWeight);
            std::size_t k = 0;
            while (r >= g.mAlphabetWeight[k]) {
                r -= g.mAlphabetWeight[k++];
            }
            moji = g.mAlphabet[k];
        } while (infinite.count(moji));
        hands.push_back({moji, false, false});
    }
    // Shuffle the list as far as the selector still offers every piece in time.
    if (o.tokoroten == 0) {
        for (std::size_t i = hands.size(); i > 1; --i) {
            std::swap(hands[i - 1], hands[static_cast<std::size_t>(pick(random, static_cast<int>(i)))]);
        }
    } else {
        for (int i = 0; i < 60 * static_cast<int>(hands.size()); ++i) {
            // Swaps neighbours and takes a swap back when the solution can no longer be offered.
            // An order that works at the start therefore still works after each step.
            const std::size_t k = static_cast<std::size_t>(pick(random, static_cast<int>(hands.size()) - 1));
            std::swap(hands[k], hands[k + 1]);
            if (handsFor(hands, drops, o.tokoroten).empty()) {
                std::swap(hands[k], hands[k + 1]);
            }
        }
    }
    handOfDrop = handsFor(hands, drops, o.tokoroten);
    // handsFor returns an empty list on failure, so differing sizes mean that some drop has no
    // piece on offer.
    if (handOfDrop.size() != drops.size()) {
        *why = "the selector cannot offer the pieces in order";
        return false;
    }

    return true;
}

// Fills in the stage and its solution. A line such as "place 3 4 5" puts the piece with index 3 on
// column 4, row 5.
void Generator::Attempt::write(GenResult* r) const {
    r->seed = seed;
    r->stageText = stageText(o, layout, final, hands);
    r->moves = "# stage " + std::to_string(o.number) + ": vzstage gen, seed " + std::to_string(seed) + "\n";
    for (std::size_t i = 0; i < drops.size(); ++i) {
        r->moves += "place " + std::to_string(handOfDrop[i]) + " " + std::to_string(drops[i].x) + " " +
                    std::to_string(drops[i].y) + "\n";
    }
}

// The file as written must play back to a clear.
bool Generator::Attempt::checkWritten(const GenResult& r) const {
    // Starts from the written text, not from the layout, so anything lost in writing or converting
    // shows up. It is also the first replay with the stage's real pieces instead of the one that
    // carries any character.
    Position check = positionFromBytes(r.stageText);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        if (!playMove(check, g.mDictionary, handOfDrop[i], drops[i].x, drops[i].y)) {
            *why = "the written stage refuses drop " + std::to_string(i + 1);
            return false;
        }
    }
    if (!check.isCleared()) {
        *why = "the written stage is not cleared by its solution";
        return false;
    }
    return true;
}

// Random play, the greedy player and the solver, as the options ask; the summary line.
bool Generator::Attempt::passesFilters(GenResult* out) const {
    GenResult& r = *out;
    if (o.filter) {
        r.randomClears = randomPlayClears(r.stageText, g.mDictionary, o.tries);
        // A negative randomMax refuses a stage that random play clears in half the tries or more,
        // such as 5 of 10. Otherwise it is a percentage: with 20 and 10 tries, 3 clears give 300 >
        // 200 and fail, while 2 clears give 200 and pass.
        const bool tooEasy =
            o.randomMax < 0 ? 2 * r.randomClears >= o.tries : 100 * r.randomClears > o.randomMax * o.tries;
        if (tooEasy) {
            *why = "random play clears it " + std::to_string(r.randomClears) + " times in " +
                   std::to_string(o.tries);
            return false;
        }
    }
    // A negative value skips the test, 1 demands that the greedy player clears the stage and 0
    // that it fails.
    if (o.greedy >= 0 && greedyPlayClears(r.stageText, g.mDictionary) != (o.greedy == 1)) {
        *why = o.greedy == 1 ? "the greedy player fails" : "the greedy player clears it";
        return false;
    }
    // A limit of 0 skips the solver, and with it the minimum effort.
    if (o.solveLimit > 0) {
        const Position solving = positionFromBytes(r.stageText);
        Solver solver(solving, g.mDictionary, o.solveLimit);
        const Solver::Result solved = solver.solve();
        if (!solved.solved) {
            char text[64];
            std::snprintf(text, sizeof(text), "the solver finds no way within %g s", o.solveLimit);
            *why = text;
            return false;
        }
        // A stage the solver clears after too few positions is refused as well, not only one it
        // cannot solve.
        if (solved.nodes < o.minEffort) {
            *why = "the solver clears it after " + std::to_string(solved.nodes) + " positions";
            return false;
        }
        r.solverNodes = solved.nodes;
        r.solverSeconds = solved.seconds;
    }
    char line[256];
    // snprintf cuts the text to fit the buffer. The random tries are shown as 0 when the filter is
    // off.
    std::snprintf(
        line, sizeof(line),
        "stg%d: seed %d, kind %d, %zu pieces, %zu drops, random clears %d/%d, solver %ld nodes %.2f s",
        o.number, seed, final.type, hands.size(), drops.size(), r.randomClears, o.filter ? o.tries : 0,
        r.solverNodes, r.solverSeconds);
    r.summary = line;
    return true;
}

// Runs the steps in their fixed order and stops at the first that fails, which has then set why.
// The result is built in a local and copied only at the end, so a failed attempt leaves the
// caller's result untouched.
bool Generator::attempt(const GenOptions& o, int seed, GenResult* result, std::string* why) {
    Attempt a(*this, o, seed, why);
    a.prefill();
    a.chooseGuide();
    if (!a.playSolution()) {
        return false;
    }
    if (!a.settleCondition() || !a.countHits() || !a.endAtClear() || !a.choosePieces()) {
        return false;
    }
    GenResult r;
    a.write(&r);
    if (!a.checkWritten(r) || !a.passesFilters(&r)) {
        return false;
    }
    *result = r;
    return true;
}
