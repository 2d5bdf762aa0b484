// The word search on a dense 19 x 14 board against a dictionary of tens of thousands of words, and the
// dictionary's full parse (time and memory).
#include "GAME/Dictionary.h"
#include "GAME/State.h"

#include <VuroZiv/Random.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 19;
constexpr int HEIGHT = 14;
// The words added at the end of fixture() and the big squares in fillState are placed relative to
// this cell, so moving it towards an edge can push them off the board.
constexpr int PLACED_X = 9;
constexpr int PLACED_Y = 7;

// Hiragana ぁ ... ん in Shift-JIS.
int randomKana(VuroZiv::Random& random) { return 0x829F + random.getInt(0x82F1 - 0x829F + 1); }

void appendMoji(std::string& text, int moji) {
    text += static_cast<char>(moji >> 8);
    text += static_cast<char>(moji & 0xFF);
}

// The board and the dictionary text belong together: some words in csv are read off the board, so
// neither can be replaced alone.
struct Fixture {
    std::vector<int> board; // WIDTH x HEIGHT moji codes; the placed cell is 0
    int placed = 0;
    std::string csv;
    int lines = 0;
};

// Reading lengths in the proportions of a common-noun list (2 to 8 kana), twice over.
const Fixture& fixture() {
    // Built on the first call and then shared by the benchmarks, which keeps the construction out
    // of the timed loops. The fixed seed makes the data repeat from run to run, and adding or
    // removing a draw shifts all the later ones.
    static const Fixture f = [] {
        Fixture out;
        VuroZiv::Random random(20261215);
        for (int i = 0; i < WIDTH * HEIGHT; ++i) {
            out.board.push_back(randomKana(random));
        }
        // The code is kept before the cell is cleared, because wordAt and findWords still need it.
        out.placed = out.board[PLACED_X + PLACED_Y * WIDTH];
        out.board[PLACED_X + PLACED_Y * WIDTH] = 0;
        // Indexed by length - 2: 2600 words of two kana, up to 660 of eight. They add up to 37140
        // lines, and the five words from the board make 37145.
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
            // Reads length cells from (x0, y0) in steps of (dx, dy) and adds them as a dictionary
            // line. The caller must keep the run on the board, as the index is not checked.
            std::string line;
            for (int k = 0; k < length; ++k) {
                const int x = x0 + k * dx;
                const int y = y0 + k * dy;
                // The placed cell holds 0 on the board by now, so its saved code is put in
                // instead.
                appendMoji(line, x == PLACED_X && y == PLACED_Y ? out.placed : out.board[x + y * WIDTH]);
            }
            out.csv += line + ",k,e,FALSE\n";
            ++out.lines;
        };
        // Three words along the row and two down the column, each covering the placed cell: this
        // one takes x 7 to 9, and the last one takes y 4 to 8.
        wordAt(PLACED_X - 2, PLACED_Y, 1, 0, 3);
        wordAt(PLACED_X, PLACED_Y, 1, 0, 2);
        wordAt(PLACED_X - 4, PLACED_Y, 1, 0, 6);
        wordAt(PLACED_X, PLACED_Y - 1, 0, 1, 2);
        wordAt(PLACED_X, PLACED_Y - 3, 0, 1, 5);
        return out;
    }();
    return f;
}

// Calls parseChunk until it returns true. Each further call starts from the position the previous
// one reported.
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
        // Taken before the dictionary exists and compared while it is still alive, so the
        // difference is the heap it holds after parsing. The counter shows the last iteration's
        // figure.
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
BENCHMARK(BM_DictionaryParse)->Unit(benchmark::kMillisecond);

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
        for (const auto& [ox, oy] : {std::pair{PLACED_X - 4, PLACED_Y - 1}, std::pair{PLACED_X + 2, PLACED_Y - 1},
                                     std::pair{PLACED_X - 1, PLACED_Y - 5}, std::pair{PLACED_X - 1, PLACED_Y + 3}}) {
            // Only the top left cell of a square keeps its moji. The square at (5, 6) covers x 5
            // to 6 and y 6 to 7, so it reaches the placed row 7 with cells that hold 0.
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    Cell& c = state.cell(ox + i, oy + j);
                    c.jumbo = 2;
                    c.jumboX = ox;
                    c.jumboY = oy;
                    if (i || j) {
                        c.moji = 0;
                    }
                }
            }
        }
    }
}

// The dictionary and the board are prepared before the loop, so only clearing and searching are
// timed.
void findWords(benchmark::State& bench, bool bigSquares) {
    const Fixture& f = fixture();
    Dictionary dictionary;
    parseAll(dictionary, f.csv);
    State state(0, &dictionary, nullptr, State::NoStage{});
    fillState(state, bigSquares);
    std::size_t words = 0;
    for (auto _ : bench) {
        // Emptied before each search, so that no results pile up and the count below is that of a
        // single search.
        state.mFoundQueue.clear();
        state.mFoundEntries.clear();
        benchmark::DoNotOptimize(state.findWords(PLACED_X, PLACED_Y, f.placed));
        words = state.mFoundQueue.size();
    }
    bench.counters["words"] = static_cast<double>(words);
    bench.counters["dictionaryWords"] = static_cast<double>(dictionary.wordCount());
}

void BM_FindWordsDense(benchmark::State& bench) { findWords(bench, false); }
void BM_FindWordsDenseWithBigSquares(benchmark::State& bench) { findWords(bench, true); }
BENCHMARK(BM_FindWordsDense)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWordsDenseWithBigSquares)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
