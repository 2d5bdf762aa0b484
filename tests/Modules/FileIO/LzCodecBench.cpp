// Decoding speed of the archive's LZ77 beside zlib's inflate (level 6) on the same content, with the
// compression ratio of both. The content is a DDS picture and a dictionary CSV: the built game's files when
// the content tree exists (or VZ_BENCH_DDS / VZ_BENCH_CSV name files), otherwise generated stand-ins.
#include "LzDecoder.h"
#include "LzEncoder.h"

#include <VuroZiv/Random.h>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using VuroZiv::FileIO::LzDecoder;
using VuroZiv::FileIO::LzEncoder;
using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty result, which prepare takes as the sign to generate
// content.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The largest file with the extension under the content tree, or "".
std::string findContent(const char* extension) {
    std::error_code error;
    std::string best;
    std::uintmax_t bestSize = 0;
    // With the error code passed in, a missing content tree ends the loop at once and yields ""
    // instead of an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(VZ_CONTENT_DIR, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == extension && it->file_size() > bestSize) {
            bestSize = it->file_size();
            best = it->path().string();
        }
    }
    return best;
}

// Appends in little-endian order, as DDS headers need: 0x100F becomes 0F 10 00 00.
void putU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}

// A 512 x 512 picture in the uncompressed 32-bit DDS layout: a sky gradient, soft discs, a tiled floor and
// a little dithering noise, as drawn artwork tends to be.
Bytes generatedDds() {
    const int w = 512, h = 512;
    // The 4-byte mark and the 31 header values make 128 bytes, followed by 512 * 512 * 4 bytes of
    // pixels. The colour masks in the header put blue in the lowest byte, so pixels are written as
    // B, G, R, A.
    Bytes out = {'D', 'D', 'S', ' '};
    const std::uint32_t header[31] = {124,
                                      0x100F,
                                      static_cast<std::uint32_t>(h),
                                      static_cast<std::uint32_t>(w),
                                      static_cast<std::uint32_t>(w * 4),
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      32,
                                      0x41,
                                      0,
                                      32,
                                      0xFF0000,
                                      0xFF00,
                                      0xFF,
                                      0xFF000000u,
                                      0x1000,
                                      0,
                                      0,
                                      0,
                                      0};
    for (std::uint32_t v : header) {
        putU32(out, v);
    }
    // A fixed seed gives the same picture on each run, so ratios stay comparable.
    VuroZiv::Random random(11);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double r = 40 + y * 0.25, g = 80 + y * 0.2, b = 200 - y * 0.15, a = 255;
            // Each disc is centre x, centre y, radius and a number that selects its colour below.
            const double discs[3][4] = {{150, 140, 70, 1}, {360, 220, 100, 2}, {260, 330, 50, 3}};
            for (const auto& d : discs) {
                const double dist = std::hypot(x - d[0], y - d[1]);
                if (dist < d[2]) {
                    // The mix rises from 0 at the rim to 1 three pixels inside: 1.5 pixels in,
                    // disc and background count half each.
                    const double t = std::min(1.0, (d[2] - dist) / 3); // anti-aliased edge
                    r = r * (1 - t) + t * (d[3] == 1 ? 250 : 230);
                    g = g * (1 - t) + t * (d[3] == 2 ? 200 : 120);
                    b = b * (1 - t) + t * (d[3] == 3 ? 240 : 90);
                }
            }
            if (y > 400) {
                // Tiles are 32 pixels wide; the parity of column plus row alternates dark and
                // light like a chessboard.
                const bool dark = ((x / 32) + (y / 32)) % 2;
                r = dark ? 90 : 140;
                g = dark ? 70 : 110;
                b = dark ? 50 : 80;
            }
            if (x > 420 && y < 60) {
                a = 0; // transparent corner
                r = g = b = 0;
            }
            const int noise = random.getInt(3) - 1;
            // One noise value shifts all three colours and leaves alpha alone. The clamp is needed
            // because a negative double has no defined conversion to unsigned char; in the black
            // corner 0 - 1 becomes 0.
            out.push_back(static_cast<unsigned char>(std::clamp(b + noise, 0.0, 255.0)));
            out.push_back(static_cast<unsigned char>(std::clamp(g + noise, 0.0, 255.0)));
            out.push_back(static_cast<unsigned char>(std::clamp(r + noise, 0.0, 255.0)));
            out.push_back(static_cast<unsigned char>(a));
        }
    }
    return out;
}

// Dictionary lines in Shift-JIS: kana word, written form, meaning, special flag.
Bytes generatedCsv() {
    static const char* const meanings[] = {"school",  "river",  "mountain", "flower", "letter", "morning",
                                           "station", "bridge", "window",   "autumn", "garden", "lesson"};
    VuroZiv::Random random(5);
    std::string text;
    for (int line = 0; line < 16000; ++line) {
        const int length = random.getInt(2, 9);
        for (int i = 0; i < length; ++i) {
            // Stays within 0x829F to 0x82F1, so the lead byte is 0x82 throughout.
            const int kana = 0x829F + random.getInt(83);
            text += static_cast<char>(kana >> 8);
            text += static_cast<char>(kana & 0xFF);
        }
        text += ',';
        // The length is drawn once, in the initializer; drawing it in the condition would change
        // the limit at each step.
        for (int i = 0, n = random.getInt(1, 4); i < n; ++i) {
            // Lead bytes run from 0x88 to 0x97 and trail bytes from 0x9F to 0xFC, so no byte of a
            // character can be mistaken for a comma or a line end.
            const int kanji = 0x889F + random.getInt(16) * 0x100 + random.getInt(94);
            text += static_cast<char>(kanji >> 8);
            text += static_cast<char>(kanji & 0xFF);
        }
        text += ',';
        text += meanings[random.getInt(12)];
        text += random.getInt(20) == 0 ? ",TRUE\r\n" : ",FALSE\r\n";
    }
    return Bytes(text.begin(), text.end());
}

// One content in its three forms, plus the buffer size that decoding lz in place needs, which
// depends on the coded bytes and not just on the unpacked size.
struct Sample {
    std::string name, source;
    Bytes data, lz, zlib;
    std::size_t lzBuffer = 0;
};

// Takes the file named by the variable, else the largest one in the content tree, else generated
// data. A named file that is unreadable or empty also leads to generated data, and source then
// says so in the summary.
Sample prepare(const std::string& name, const char* variable, const char* extension, Bytes (*generate)()) {
    Sample s;
    s.name = name;
    const char* given = std::getenv(variable);
    s.source = given ? given : findContent(extension);
    if (!s.source.empty()) {
        s.data = readFile(s.source);
    }
    if (s.data.empty()) {
        s.source = "generated";
        s.data = generate();
    }
    s.lz = LzEncoder::encode(s.data.data(), s.data.size());
    s.lzBuffer = LzEncoder::inPlaceBufferSize(s.lz.data(), s.lz.size(), s.data.size());
    // compressBound gives the worst case for the output; compress2 then stores the real length in
    // zSize, and the vector is cut to it.
    uLongf zSize = compressBound(s.data.size());
    s.zlib.resize(zSize);
    if (compress2(s.zlib.data(), &zSize, s.data.data(), s.data.size(), 6) != Z_OK) {
        std::fprintf(stderr, "zlib compress failed\n");
        std::exit(1);
    }
    s.zlib.resize(zSize);
    return s;
}

std::vector<Sample>& samples() {
    // Built on the first call and kept until the program ends. The registered benchmarks hold
    // pointers to the elements, so the vector must not grow or be reordered later.
    static std::vector<Sample> all = {
        prepare("dds", "VZ_BENCH_DDS", ".dds", generatedDds),
        prepare("csv", "VZ_BENCH_CSV", ".csv", generatedCsv),
    };
    return all;
}

void lzDecode(benchmark::State& state, const Sample* s) {
    Bytes buffer(s->lzBuffer);
    for (auto _ : state) {
        // Decoding in place overwrites the coded bytes, so they are copied back to the buffer's
        // end before each pass. This copy is part of the measured time.
        std::memcpy(buffer.data() + buffer.size() - s->lz.size(), s->lz.data(), s->lz.size());
        const long long n =
            LzDecoder::decodeInPlace(buffer.data(), buffer.size(), s->lz.size(), s->data.size());
        if (n != static_cast<long long>(s->data.size())) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // Throughput counts unpacked bytes in both benchmarks, which makes their speeds comparable
    // although the packed sizes differ.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s->data.size()));
    state.counters["ratio"] = static_cast<double>(s->lz.size()) / s->data.size();
}

void zlibInflate(benchmark::State& state, const Sample* s) {
    Bytes out(s->data.size());
    for (auto _ : state) {
        // uncompress takes the room available and returns the length written through the same
        // variable, so it is set anew for each pass.
        uLongf size = out.size();
        if (uncompress(out.data(), &size, s->zlib.data(), s->zlib.size()) != Z_OK || size != out.size()) {
            state.SkipWithError("inflate failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s->data.size()));
    state.counters["ratio"] = static_cast<double>(s->zlib.size()) / s->data.size();
}

// Keeps each run's throughput for the summary.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (found != run.counters.end()) {
                mBytesPerSecond[run.benchmark_name()] = found->second.value;
            }
        }
        // The base class still prints the usual table; without this call the override would
        // swallow it.
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives 0 for a benchmark that did not run, for instance one left out by a filter. Megabytes
    // are decimal, so 250000000 bytes per second is 250.
    double megabytesPerSecond(const std::string& name) const {
        const auto found = mBytesPerSecond.find(name);
        return found == mBytesPerSecond.end() ? 0 : found->second / 1e6;
    }

private:
    std::map<std::string, double> mBytesPerSecond;
};

} // namespace

int main(int argc, char** argv) {
    // The first call to samples loads and packs all content here, outside the timed loops.
    for (const Sample& s : samples()) {
        benchmark::RegisterBenchmark(("lz77_decode/" + s.name).c_str(), lzDecode, &s);
        benchmark::RegisterBenchmark(("zlib6_inflate/" + s.name).c_str(), zlibInflate, &s);
    }
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    std::printf("\n%-4s %10s %12s %12s %9s %9s %9s  %s\n", "file", "bytes", "lz77 MB/s", "inflate MB/s",
                "speed x", "lz77 %", "zlib %", "source");
    for (const Sample& s : samples()) {
        // The names must match those registered above letter for letter, or the lookup finds
        // nothing and the speed shows as 0.
        const double lz = summary.megabytesPerSecond("lz77_decode/" + s.name);
        const double z = summary.megabytesPerSecond("zlib6_inflate/" + s.name);
        // The speed factor is LZ77 over inflate: 1200 against 400 MB/s prints 3.00, and 0.00
        // stands in when inflate has no result. The percentages are packed size over unpacked
        // size, so smaller is better.
        std::printf("%-4s %10zu %12.0f %12.0f %9.2f %8.1f%% %8.1f%%  %s\n", s.name.c_str(), s.data.size(), lz,
                    z, z > 0 ? lz / z : 0.0, 100.0 * s.lz.size() / s.data.size(),
                    100.0 * s.zlib.size() / s.data.size(), s.source.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
