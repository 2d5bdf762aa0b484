// Parsing speed of a large stage-like text document, beside pugixml parsing the same bytes, with the ratio
// printed at the end of the run.
//
// What makes the comparison fair: pugixml runs with the options that make it read what Pxml reads (names and
// the raw bytes of values: no entities decoded, no line ends or spaces converted, comments and declarations
// skipped); both copy the input, since Pxml keeps no pointer into the caller's bytes and pugixml copies what
// it is given unless told it may write into it; both allocate from the same C library heap, kept warm (see
// main); and the two run as interleaved repetitions, so that a change in the machine's load falls on both.
#include <VuroZiv/Pxml/Document.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Shift-JIS kana and arrows, as the stage files hold them.
const char* const KANA[] = {"\x82\xa0", "\x82\xa2", "\x82\xa4", "\x82\xa6", "\x82\xa8", "\x82\xa9",
                            "\x82\xab", "\x82\xad", "\x82\xaf", "\x82\xb1", "\x83\x5c", "\x82\xf1"};
const char* const TYPES[] = {"BLOCK", "STAR", "NOTHING", "\x81\xa8", "R1", "L2", "I1", "\x81\xaa"};

// Deterministic: the same document in every run.
std::string makeStages(int stages) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<!-- generated stages -->\n<StageSet>\n";
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int s = 0; s < stages; ++s) {
        text += "<Stage version=\"1\">\n";
        text += "  <StageInfo number=\"" + std::to_string(100 + s) + "\" name=\"" + KANA[s % 12] +
                KANA[(s + 3) % 12] + "\" width=\"8\" height=\"8\" nhands=\"20\" time=\"180\" serif1=\"" +
                KANA[s % 7] + KANA[s % 5] + KANA[s % 11] + "\" faces=\"2,0,1\" />\n";
        text += "  <ClearType type=\"3\" object=\"" + std::string(KANA[s % 12]) + "\" number=\"2\" />\n";
        text += "  <State>\n";
        for (int y = 0; y < 8; ++y) {
            text += "    <Row y=\"" + std::to_string(y) + "\">\n";
            for (int x = 0; x < 8; ++x) {
                const unsigned r = next();
                text += "      <Cell x=\"" + std::to_string(x) + "\" type=\"" + TYPES[r % 8] + "\"";
                if (r % 3 == 0) {
                    text += std::string(" moji=\"") + KANA[r % 12] + "\"";
                }
                if (r % 5 == 0) {
                    text += " color=\"ff" + std::to_string(r % 10) + "040\" center=\"2.5,1.5\"";
                }
                text += " />\n";
            }
            text += "    </Row>\n";
        }
        text += "  </State>\n  <Hands tokoroten=\"3\">\n";
        for (int h = 0; h < 20; ++h) {
            text += "    <Hand n=\"" + std::to_string(h) + "\" moji=\"" + KANA[next() % 12] + "\"" +
                    (h % 7 == 0 ? " infinite=\"true\"" : "") + " />\n";
        }
        text += "  </Hands>\n</Stage>\n";
    }
    text += "</StageSet>\n";
    return text;
}

const std::string& document() {
    static const std::string text = makeStages(1000);
    return text;
}

void pxmlParse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        const auto parsed = VuroZiv::Pxml::Document::create(text.data(), static_cast<int>(text.size()));
        benchmark::DoNotOptimize(parsed.getChild(0).getChildNumber());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(pxmlParse)->Name("Pxml/parse")->Unit(benchmark::MILLISECOND);

constexpr unsigned PEER_OPTIONS = pugi::parse_minimal;

void pugixmlParse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        pugi::xml_document parsed;
        const auto result = parsed.load_buffer(text.data(), text.size(), PEER_OPTIONS, pugi::encoding_utf8);
        if (!result) {
            state.SkipWithError(result.description());
            break;
        }
        benchmark::DoNotOptimize(parsed.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(pugixmlParse)->Name("pugixml/parse")->Unit(benchmark::MILLISECOND);

// Keeps the throughput of each benchmark to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median of repetitions when there are some, else the single run.
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (rate != run.counters.end() && (median || run.run_type == Run::RT_Iteration) &&
                (median || !mMedians.count(run.run_name.str()))) {
                mRates[run.run_name.str()] = rate->second.value;
                if (median) {
                    mMedians.insert(run.run_name.str());
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const {
        const auto ours = mRates.find("Pxml/parse");
        const auto peer = mRates.find("pugixml/parse");
        if (ours == mRates.end() || peer == mRates.end() || peer->second <= 0) {
            return;
        }
        std::printf("document %.2f MB; Pxml %.1f MB/s, pugixml %.1f MB/s, Pxml/pugixml = %.2f\n",
                    static_cast<double>(document().size()) / 1e6, ours->second / 1e6, peer->second / 1e6,
                    ours->second / peer->second);
    }

private:
    std::map<std::string, double> mRates;
    std::set<std::string> mMedians;
};

// Both parsers must see the same elements, or the comparison means nothing.
bool sameElementCount() {
    const std::string& text = document();
    const auto ours = VuroZiv::Pxml::Document::create(text.data(), static_cast<int>(text.size()));
    pugi::xml_document peer;
    peer.load_buffer(text.data(), text.size(), PEER_OPTIONS, pugi::encoding_utf8);
    const auto stages = peer.child("StageSet").select_nodes("Stage/*/*/*|Stage/*/*|Stage/*|Stage");
    int ourCount = 0;
    const auto set = ours.getChild(0);
    for (int s = 0; s < set.getChildNumber(); ++s) {
        std::vector<VuroZiv::Pxml::Element> pending{set.getChild(s)};
        while (!pending.empty()) {
            const auto e = pending.back();
            pending.pop_back();
            ++ourCount;
            for (int i = 0; i < e.getChildNumber(); ++i) {
                pending.push_back(e.getChild(i));
            }
        }
    }
    if (ourCount != static_cast<int>(stages.size())) {
        std::fprintf(stderr, "element counts differ: Pxml %d, pugixml %d\n", ourCount,
                     static_cast<int>(stages.size()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process. Otherwise the C library hands the last parse's memory back to the
    // system (large blocks at once, the heap's top past a threshold it moves as it goes) and the next parse
    // faults it in again, page by page: the figures then measured the kernel's page faults, which cost four
    // times the parse on a busy machine and little on a quiet one, and varied with the order of the runs.
    // The game's own allocator keeps its heaps, as this does.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Repetitions in random order, unless the command line says otherwise.
    std::vector<char*> arguments{argv[0]};
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.end(), {repetitions, interleaving, aggregates});
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !sameElementCount()) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
