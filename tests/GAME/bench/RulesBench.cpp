// The word search on a dense 19 x 14 board against a dictionary of tens of thousands of words, and the
// dictionary's full parse (time and memory).
#include "GAME/Dictionary.h"
#include "GAME/State.h"

#include <VuroZiv/Random.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 19;
constexpr int HEIGHT = 14;
// Near the middle, so that lines can run in all four directions: nine squares to the left and
// right, seven above and six below.
constexpr int PLACED_X = 9;
constexpr int PLACED_Y = 7;

// Hiragana ぁ ... ん in Shift-JIS.
int randomKana(VuroZiv::Random& random) {
    // The + 1 keeps the last code in range: the two ends are 82 apart, which makes 83 characters.
    return 0x829F + random.getInt(0x82F1 - 0x829F + 1);
}

// Writes the high byte first, as Shift-JIS text has it, so 0x82A0 becomes the bytes 82 A0. It
// always adds two bytes and so suits two-byte codes only.
void appendMoji(std::string& text, int moji) {
    text += static_cast<char>(moji >> 8);
    text += static_cast<char>(moji & 0xFF);
}

// The shared input of the benchmarks. The board is stored row by row, with (x, y) at x + y *
// WIDTH, and placed keeps the character taken out of the empty square.
struct Fixture {
    std::vector<int> board; // WIDTH x HEIGHT moji codes; the placed cell is 0
    int placed = 0;
    std::string csv;
    int lines = 0;
};

// Reading lengths in the proportions of a common-noun list (2 to 8 kana), twice over.
const Fixture& fixture() {
    // Built on the first call and kept from then on, so the benchmarks work on the same board and
    // text. They call this before their timed loops, which keeps the building out of the results.
    static const Fixture f = [] {
        Fixture out;
        // The fixed seed makes runs comparable. The draws form one sequence, so adding or removing
        // one changes everything generated after it.
        VuroZiv::Random random(20261215);
        for (int i = 0; i < WIDTH * HEIGHT; ++i) {
            out.board.push_back(randomKana(random));
        }
        // The character must be saved before the square is cleared, or placed would be 0.
        out.placed = out.board[PLACED_X + PLACED_Y * WIDTH];
        out.board[PLACED_X + PLACED_Y * WIDTH] = 0;
        // Indexed by length - 2, so the first number belongs to two-character words. They add up
        // to 37140 lines, and the five calls of wordAt below bring lines to 37145.
        const int counts[] = {2600, 8600, 14000, 6800, 3000, 1480, 660};
        for (int length = 2; length <= 8; ++length) {
            for (int n = 0; n < counts[length - 2]; ++n) {
                std::string line;
                for (int k = 0; k < length; ++k) {
                    appendMoji(line, randomKana(random));
                }
                line += ",";
                for (int k = 0; k < 2 + random.getInt(3); ++k) {
                    appendMoji(line, 0x889F + random.getInt(2000)); // kanji-like bytes
                }
                line += ",";
                for (int k = 0; k < 10 + random.getInt(20); ++k) {
                    appendMoji(line, randomKana(random));
                }
                line += random.getInt(20) == 0 ? ",TRUE\n" : ",FALSE\n";
                out.csv += line;
                ++out.lines;
            }
        }
        // Words through the placed cell, so that the placement is accepted with several words.
        auto wordAt = [&](int x0, int y0, int dx, int dy, int length) {
            std::string line;
            for (int k = 0; k < length; ++k) {
                const int x = x0 + k * dx;
                const int y = y0 + k * dy;
                // The board holds 0 at the placed square, so its character comes from placed.
                // Without this the line would contain two zero bytes in place of the character.
                appendMoji(line, x == PLACED_X && y == PLACED_Y ? out.placed : out.board[x + y * WIDTH]);
            }
            out.csv += line + ",k,e,FALSE\n";
            ++out.lines;
        };
        // Three words across, then two down. This one covers x 7 to 9 and ends on the placed
        // square, the next starts there, and others run through it, such as the six characters
        // from x 5 to 10.
        wordAt(PLACED_X - 2, PLACED_Y, 1, 0, 3);
        wordAt(PLACED_X, PLACED_Y, 1, 0, 2);
        wordAt(PLACED_X - 4, PLACED_Y, 1, 0, 6);
        wordAt(PLACED_X, PLACED_Y - 1, 0, 1, 2);
        wordAt(PLACED_X, PLACED_Y - 3, 0, 1, 5);
        return out;
    }();
    return f;
}

// parseChunk returns false while text remains and stores where to go on. The whole text is passed
// each time, together with that position, until it returns true.
void parseAll(Dictionary& dictionary, const std::string& csv) {
    std::size_t position = 0;
    bool resume = false;
    while (!dictionary.parseChunk(csv, resume ? position : 0, &position)) {
        resume = true;
    }
}

void BM_DictionaryParse(benchmark::State& bench) {
    const Fixture& f = fixture();
    std::size_t bytes = 0;
    for (auto _ : bench) {
        // Read before the dictionary exists and again while it is still alive, so the difference
        // is the heap memory it holds after parsing. The dictionary is destroyed at the end of
        // each pass, and the next one starts afresh.
        const std::size_t before = mallinfo2().uordblks;
        Dictionary dictionary;
        parseAll(dictionary, f.csv);
        bytes = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(dictionary.wordCount());
    }
    bench.counters["lines"] = f.lines;
    bench.counters["csvMB"] = static_cast<double>(f.csv.size()) / (1 << 20);
    bench.counters["heapMB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_DictionaryParse)->Unit(benchmark::MILLISECOND);

// The size is set before any square is written. The placed square gets the 0 from the fixture,
// which leaves it empty for the search.
void fillState(State& state, bool bigSquares) {
    const Fixture& f = fixture();
    state.setBoardSize(WIDTH, HEIGHT, 1);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            Cell& c = state.cell(x, y);
            c.type = CELL_BLOCK;
            c.moji = f.board[x + y * WIDTH];
        }
    }
    if (bigSquares) {
        // 2 x 2 squares on the lines through the placed cell: their lanes multiply the candidates.
        for (const auto& [ox, oy] :
             {std::pair{PLACED_X - 4, PLACED_Y - 1}, std::pair{PLACED_X + 2, PLACED_Y - 1},
              std::pair{PLACED_X - 1, PLACED_Y - 5}, std::pair{PLACED_X - 1, PLACED_Y + 3}}) {
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    Cell& c = state.cell(ox + i, oy + j);
                    c.jumbo = 2;
                    c.jumboX = ox;
                    c.jumboY = oy;
                    // A big square keeps its character in the origin, so the other three squares
                    // are emptied.
                    if (i || j) {
                        c.moji = 0;
                    }
                }
            }
        }
    }
}

void findWords(benchmark::State& bench, bool bigSquares) {
    const Fixture& f = fixture();
    Dictionary dictionary;
    parseAll(dictionary, f.csv);
    State state(0, &dictionary, nullptr, State::NoStage{});
    fillState(state, bigSquares);
    std::size_t words = 0;
    for (auto _ : bench) {
        // The search leaves its results in the state. Clearing them gives each pass the same
        // start, and the board needs no reset because the search does not write the character.
        state.mFoundQueue.clear();
        state.mFoundEntries.clear();
        benchmark::DoNotOptimize(state.findWords(PLACED_X, PLACED_Y, f.placed));
        words = state.mFoundQueue.size();
    }
    bench.counters["words"] = static_cast<double>(words);
    bench.counters["dictionaryWords"] = static_cast<double>(dictionary.wordCount());
}

void BM_FindWordsDense(benchmark::State& bench) {
    findWords(bench, false);
}
void BM_FindWordsDenseWithBigSquares(benchmark::State& bench) {
    findWords(bench, true);
}
BENCHMARK(BM_FindWordsDense)->Unit(benchmark::MICROSECOND);
BENCHMARK(BM_FindWordsDenseWithBigSquares)->Unit(benchmark::MICROSECOND);

// The dictionary's lookups against a plain ordered multimap holding the same lines: every segment of 2 to 8
// cells through the placed cell, across and down, as the word search asks for them.
std::vector<std::string> candidates() {
    const Fixture& f = fixture();
    std::vector<std::string> out;
    auto mojiAt = [&](int x, int y) {
        return x == PLACED_X && y == PLACED_Y ? f.placed : f.board[x + y * WIDTH];
    };
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        for (int length = 2; length <= 8; ++length) {
            // Back is the number of squares before the placed one. For length 3 across, the
            // segments start at x 9, 8 and 7, so each of them contains the placed square.
            for (int back = 0; back < length; ++back) {
                const int x0 = PLACED_X - back * dx;
                const int y0 = PLACED_Y - back * dy;
                const int x1 = x0 + (length - 1) * dx;
                const int y1 = y0 + (length - 1) * dy;
                // Only one segment is dropped: eight squares down from the placed one would end at
                // y 14. That leaves 35 across and 34 down, 69 in all.
                if (x0 < 0 || y0 < 0 || x1 >= WIDTH || y1 >= HEIGHT) {
                    continue;
                }
                std::string word;
                for (int k = 0; k < length; ++k) {
                    appendMoji(word, mojiAt(x0 + k * dx, y0 + k * dy));
                }
                out.push_back(word);
            }
        }
    }
    return out;
}

void BM_LookupCandidates(benchmark::State& bench) {
    Dictionary dictionary;
    parseAll(dictionary, fixture().csv);
    const std::vector<std::string> words = candidates();
    std::size_t found = 0;
    for (auto _ : bench) {
        // Reset in each pass, so the counter shows the hits of one pass and not a sum that grows
        // with the number of passes.
        found = 0;
        for (const std::string& word : words) {
            found += dictionary.lookup(word) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    // Counts single lookups, so the reported rate is per word and not per pass over the whole
    // list.
    bench.SetItemsProcessed(bench.iterations() * static_cast<long long>(words.size()));
    bench.counters["found"] = static_cast<double>(found);
}

void BM_LookupCandidatesMultimap(benchmark::State& bench) {
    std::multimap<std::string, DictionaryEntry> dictionary;
    const std::string& csv = fixture().csv;
    // Building the map stays outside the timed loop, so only the lookups are compared. The text
    // ends with a line break, so the last step sets start to the size of the text and ends the
    // loop.
    for (std::size_t start = 0; start < csv.size();) {
        const std::size_t end = csv.find('\n', start);
        const std::string line = csv.substr(start, end - start);
        const std::size_t a = line.find(',');
        const std::size_t b = line.find(',', a + 1);
        const std::size_t c = line.find(',', b + 1);
        dictionary.emplace(line.substr(0, a),
                           DictionaryEntry{line.substr(0, a), line.substr(a + 1, b - a - 1),
                                           line.substr(b + 1, c - b - 1), line.substr(c + 1) == "TRUE"});
        start = end + 1;
    }
    const std::vector<std::string> words = candidates();
    std::size_t found = 0;
    for (auto _ : bench) {
        found = 0;
        for (const std::string& word : words) {
            // Asks just whether the key is present, the same question the benchmark above puts to
            // lookup, so further lines with the same key add nothing to the count.
            found += dictionary.find(word) != dictionary.end();
        }
        benchmark::DoNotOptimize(found);
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<long long>(words.size()));
    bench.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_LookupCandidates)->Unit(benchmark::MICROSECOND);
BENCHMARK(BM_LookupCandidatesMultimap)->Unit(benchmark::MICROSECOND);

} // namespace

BENCHMARK_MAIN();
