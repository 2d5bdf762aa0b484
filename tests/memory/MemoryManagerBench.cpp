// The framework's allocator beside glibc's malloc and mimalloc on the same operation streams.
#include <VuroZiv/MemoryManager.h>
#include <VuroZiv/Random.h>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <mimalloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Ours {
    static void* allocate(std::size_t n) { return VuroZiv::MemoryManager::allocate(n); }
    static void release(void* p) { VuroZiv::MemoryManager::deallocate(p); }
};
struct Glibc {
    static void* allocate(std::size_t n) { return std::malloc(n); }
    static void release(void* p) { std::free(p); }
};
struct Mimalloc {
    static void* allocate(std::size_t n) { return mi_malloc(n); }
    static void release(void* p) { mi_free(p); }
};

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
            state.counters["reserved_MB"] =
                static_cast<double>(VuroZiv::MemoryManager::reservedBytes()) / 1048576.0;
        }
    }
}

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
BENCHMARK_TEMPLATE(mixedStream, Mimalloc)
    ->ArgName("large")
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
