// The framework's allocator beside glibc's malloc and mimalloc on the same operation streams. Linking
// mimalloc replaces malloc in the whole process, so mimalloc runs in a program of its own built from this
// file.
#include <VuroZiv/MemoryManager.h>
#include <VuroZiv/Random.h>

#include <benchmark/benchmark.h>
#include <malloc.h>
#ifdef VZ_BENCH_MIMALLOC
#include <fcntl.h>
#include <mimalloc.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr double MB = 1048576.0;

// What an allocator holds at the replay's peak, in up to three named parts (MB), for finding where the
// peaks of two allocators differ.
struct Parts {
    std::array<const char*, 3> names;
    std::array<double, 3> values;
};

// Each allocator with the memory it holds from the system and the part of that its callers are using, for
// the peak-memory figure: a replay is charged with what the allocator held at its peak minus what was in use
// before it started, so memory the allocator had already taken but was not using counts as held.
struct Ours {
    static void* allocate(std::size_t n) { return VuroZiv::MemoryManager::allocate(n); }
    static void release(void* p) { VuroZiv::MemoryManager::deallocate(p); }
    static std::size_t held() { return VuroZiv::MemoryManager::heldBytes(); }
    // Nothing in this program allocates from ours before its replay.
    static std::size_t inUse() { return 0; }
    static Parts parts() {
        const VuroZiv::MemoryManager::Holding h = VuroZiv::MemoryManager::holding();
        return {{"peak_heaps_MB", "peak_large_MB", "peak_large_free_MB"},
                {h.heaps / MB, h.largeInUse / MB, h.largeFree / MB}};
    }
};
struct Glibc {
    static void* allocate(std::size_t n) { return std::malloc(n); }
    static void release(void* p) { std::free(p); }
    static std::size_t held() {
        const struct mallinfo2 info = mallinfo2();
        return info.arena + info.hblkhd;
    }
    // The arena (its used and free chunks) and the chunks mapped on their own.
    static Parts parts() {
        const struct mallinfo2 info = mallinfo2();
        return {{"peak_arena_MB", "peak_arena_free_MB", "peak_mapped_MB"},
                {info.arena / MB, info.fordblks / MB, info.hblkhd / MB}};
    }
    static std::size_t inUse() {
        malloc_trim(0); // what the benchmark's own set-up freed goes back, as a new process would not hold it
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }
};
#ifdef VZ_BENCH_MIMALLOC
// mimalloc's own count of committed bytes is 0 in Debian's build, so its figure is the growth of the
// process's resident pages, which the sampled replay makes whole by writing every block through.
std::size_t residentBytes() {
    static const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    char text[128] = {};
    unsigned long pages = 0;
    unsigned long resident = 0;
    if (statm < 0 || pread(statm, text, sizeof text - 1, 0) <= 0 ||
        std::sscanf(text, "%lu %lu", &pages, &resident) != 2) {
        return 0;
    }
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
struct Mimalloc {
    static void* allocate(std::size_t n) { return mi_malloc(n); }
    static void release(void* p) { mi_free(p); }
    static std::size_t held() { return residentBytes(); }
    static std::size_t inUse() {
        mi_collect(true);
        return held();
    }
    static Parts parts() { return {{"peak_resident_MB", nullptr, nullptr}, {residentBytes() / MB, 0, 0}}; }
};
#endif

// One operation of a precomputed stream: allocate `size` into `slot`, or release `slot`.
struct Operation {
    int slot;
    std::size_t size; // 0 = release
};

// A frame-like mix: mostly small, short-lived objects (strings, nodes, vertices), some medium buffers and a
// rare large one, with a working set of a few thousand live blocks.
std::vector<Operation> makeStream(int seed, int slots, int length, bool withLarge) {
    VuroZiv::Random random(seed);
    std::vector<Operation> ops;
    std::vector<bool> live(static_cast<std::size_t>(slots));
    ops.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const int slot = random.getInt(slots);
        if (live[slot]) {
            ops.push_back({slot, 0});
        } else {
            const int kind = random.getInt(1000);
            const std::size_t size = kind < 700                 ? 8 + random.getInt(120)
                                     : kind < 980               ? 128 + random.getInt(4000)
                                     : kind < 998 || !withLarge ? 4096 + random.getInt(60000)
                                                                : 131073 + random.getInt(300000);
            ops.push_back({slot, size});
        }
        live[slot] = !live[slot];
    }
    for (int slot = 0; slot < slots; ++slot) {
        if (live[slot]) {
            ops.push_back({slot, 0});
        }
    }
    return ops;
}

// The game's own pattern (registered first, so that each allocator starts from what the program holds at
// start, for the peak-memory figure): the allocations and releases of a recorded harness session
// (VZ_ALLOCATION_LOG of a game run; `make bench` records one), replayed in order with the recorded sizes.
const std::vector<Operation>& gamePattern(int* slotCount) {
    static int slots = 0;
    static const std::vector<Operation> ops = [] {
        std::vector<Operation> out;
        const char* path = std::getenv("VZ_ALLOCATION_REPLAY");
        std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
        if (!file) {
            return out;
        }
        std::unordered_map<std::uint64_t, int> live; // recorded pointer -> slot
        std::vector<int> freeSlots;
        std::uint64_t record[2];
        while (std::fread(record, sizeof record, 1, file) == 1) {
            if (record[1] != 0) {
                int slot;
                if (freeSlots.empty()) {
                    slot = slots++;
                } else {
                    slot = freeSlots.back();
                    freeSlots.pop_back();
                }
                live[record[0]] = slot;
                out.push_back({slot, static_cast<std::size_t>(record[1])});
            } else if (auto found = live.find(record[0]); found != live.end()) {
                out.push_back({found->second, 0});
                freeSlots.push_back(found->second);
                live.erase(found);
            }
        }
        std::fclose(file);
        for (const auto& [pointer, slot] : live) {
            out.push_back({slot, 0});
        }
        return out;
    }();
    *slotCount = slots;
    return ops;
}

template <class Allocator>
void replayGame(benchmark::State& state) {
    int slotCount = 0;
    const std::vector<Operation>& ops = gamePattern(&slotCount);
    if (ops.empty()) {
        state.SkipWithError("no recorded session (set VZ_ALLOCATION_REPLAY to a VZ_ALLOCATION_LOG file)");
        return;
    }
    std::vector<void*> slots(static_cast<std::size_t>(slotCount));
    Parts atPeak{};
    auto replay = [&](bool sample, std::size_t& peak) {
        for (const Operation& op : ops) {
            if (op.size) {
                void* p = Allocator::allocate(op.size);
                static_cast<char*>(p)[0] = 1;
                slots[op.slot] = p;
                if (sample) {
                    std::memset(p, 1, op.size); // as the game fills its blocks: every page resident
                    if (const std::size_t held = Allocator::held(); held > peak) {
                        peak = held;
                        atPeak = Allocator::parts();
                    }
                }
            } else {
                Allocator::release(slots[op.slot]);
            }
        }
    };
    // The peak is measured once per program, on the first replay, while the allocator holds only what the
    // program had before: Google Benchmark calls this function several times, and a later call would start
    // from the heaps and arenas the earlier ones left behind and count only the growth beyond them.
    static Parts peakParts{};
    static const double peakMB = [&] {
        const std::size_t before = Allocator::inUse();
        std::size_t peak = Allocator::held();
        replay(true, peak);
        peakParts = atPeak;
        return static_cast<double>(peak - std::min(peak, before)) / MB;
    }();
    std::size_t unused = 0;
    for (auto _ : state) {
        replay(false, unused);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(ops.size()));
    state.counters["operations"] = static_cast<double>(ops.size());
    state.counters["peak_MB"] = peakMB;
    for (std::size_t i = 0; i < peakParts.names.size(); ++i) {
        if (peakParts.names[i]) {
            state.counters[peakParts.names[i]] = peakParts.values[i];
        }
    }
}

#ifndef VZ_BENCH_MIMALLOC
BENCHMARK_TEMPLATE(replayGame, Ours)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(replayGame, Glibc)->Unit(benchmark::kMillisecond);
#else
BENCHMARK_TEMPLATE(replayGame, Mimalloc)->Unit(benchmark::kMillisecond);
#endif

template <class Allocator>
void mixedStream(benchmark::State& state) {
    const auto ops = makeStream(1 + state.thread_index(), 4096, 200000, state.range(0) != 0);
    std::vector<void*> slots(4096);
    for (auto _ : state) {
        for (const Operation& op : ops) {
            if (op.size) {
                void* p = Allocator::allocate(op.size);
                static_cast<char*>(p)[0] = 1; // touch it, as a real user would
                slots[op.slot] = p;
            } else {
                Allocator::release(slots[op.slot]);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(ops.size()));
    if (state.thread_index() == 0) {
        if constexpr (std::is_same_v<Allocator, Ours>) {
            state.counters["held_MB"] = static_cast<double>(VuroZiv::MemoryManager::heldBytes()) / 1048576.0;
        }
    }
}

#ifndef VZ_BENCH_MIMALLOC
BENCHMARK_TEMPLATE(mixedStream, Ours)
    ->ArgName("large")
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime();
BENCHMARK_TEMPLATE(mixedStream, Glibc)
    ->ArgName("large")
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime();
#else
BENCHMARK_TEMPLATE(mixedStream, Mimalloc)
    ->ArgName("large")
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime();
#endif

// The same replay once the process has had a second thread, as the game always has (its loaders): the
// allocators can no longer take their single-thread short cuts, ours its plain-store locks and glibc its
// lock-free arena path. Registered last, since a process never goes back to being single-threaded.
template <class Allocator>
void replayGameAmongThreads(benchmark::State& state) {
    std::thread([] {}).join();
    replayGame<Allocator>(state);
}

#ifndef VZ_BENCH_MIMALLOC
BENCHMARK_TEMPLATE(replayGameAmongThreads, Ours)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(replayGameAmongThreads, Glibc)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
