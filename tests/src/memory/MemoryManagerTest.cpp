#include <VuroZiv/Assert.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/MemoryManager.h>
#include <VuroZiv/Random.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace {

using VuroZiv::MemoryManager;

std::uintptr_t heapOf(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) & ~(MemoryManager::HEAP_SIZE - 1);
}

void expectConsistent() {
    std::string problem;
    EXPECT_TRUE(MemoryManager::validate(&problem)) << problem;
}

TEST(MemoryManager, SizeClasses) {
    const std::pair<std::size_t, int> cases[] = {
        {0, 0},   {4, 1},   {31, 7},  {32, 8},  {33, 8},  {39, 8},      {40, 9},
        {48, 10}, {56, 11}, {63, 11}, {64, 12}, {80, 13}, {131072, 56}, {16775836, 83},
    };
    for (auto [size, expected] : cases) {
        EXPECT_EQ(MemoryManager::sizeClass(size), expected) << size;
    }
}

// These run in a fresh process each (the death-test child re-executes the test binary), so they see the
// allocator exactly as a program does at start.
class FreshProcess : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FreshProcess, TheFirstAllocationCreatesTheFirstHeap) {
    EXPECT_EXIT(
        {
            if (MemoryManager::heapNumber() != 0 || MemoryManager::heldBytes() != 0) {
                _exit(2);
            }
            void* p = MemoryManager::allocate(1);
            // Of a new heap only its first and last pages are held until its blocks reach further.
            _exit(MemoryManager::heapNumber() == 1 && MemoryManager::heldBytes() == 2 * 4096 && p != nullptr
                      ? 0
                      : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(FreshProcess, ABusyHeapIsSkippedAndANewOneMade) {
    EXPECT_EXIT(
        {
            void* p = MemoryManager::allocate(64);
            MemoryManager::lockHeapOf(p);
            void* q = MemoryManager::allocate(64);
            MemoryManager::unlockHeapOf(p);
            void* r = MemoryManager::allocate(64); // the newest heap is tried first
            const bool ok =
                MemoryManager::heapNumber() == 2 && heapOf(q) != heapOf(p) && heapOf(r) == heapOf(q);
            _exit(ok && MemoryManager::validate() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The heap walk holds every heap's lock; an allocation meanwhile waits for its own heap instead of making a
// heap that would stay for the rest of the program.
TEST_F(FreshProcess, AllocationsDuringAHeapWalkMakeNoHeaps) {
    EXPECT_EXIT(
        {
            void* first = MemoryManager::allocate(64);
            std::atomic<bool> done{false};
            std::atomic<int> walks{0};
            std::thread walker([&] {
                while (!done.load()) {
                    walks += MemoryManager::validate() ? 1 : 1000000;
                }
            });
            std::vector<void*> blocks;
            for (int round = 0; round < 200 || walks.load() < 50; ++round) {
                for (int i = 0; i < 500; ++i) {
                    blocks.push_back(MemoryManager::allocate(16 + (i * 37) % 2000));
                }
                for (void* p : blocks) {
                    MemoryManager::deallocate(p);
                }
                blocks.clear();
            }
            done = true;
            walker.join();
            MemoryManager::deallocate(first);
            _exit(MemoryManager::heapNumber() == 1 && walks.load() < 1000000 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

bool resident(const void* p) {
    unsigned char in = 0;
    auto* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{4095});
    return mincore(page, 4096, &in) == 0 && (in & 1) != 0;
}

TEST_F(FreshProcess, EmptyHeapsBeyondOneSpareGiveTheirPagesBack) {
    EXPECT_EXIT(
        {
            int failed = 0;
            int checks = 0;
            auto check = [&](bool ok) {
                ++checks;
                failed = failed ? failed : ok ? 0 : checks;
            };
            // Three heaps of touched blocks, each heap's blocks apart.
            std::vector<std::vector<void*>> heaps;
            std::uintptr_t last = 0;
            while (MemoryManager::heapNumber() < 3 || heaps.size() < 3) {
                void* p = MemoryManager::allocate(100000);
                std::memset(p, 0x5A, 100000);
                if (heapOf(p) != last) {
                    heaps.emplace_back();
                    last = heapOf(p);
                }
                heaps.back().push_back(p);
            }
            auto freeAll = [](std::vector<void*>& blocks) {
                for (void* p : blocks) {
                    MemoryManager::deallocate(p);
                }
            };
            void* sample0 = heaps[0][heaps[0].size() / 2];
            void* sample1 = heaps[1][heaps[1].size() / 2];
            const std::size_t full = MemoryManager::heldBytes();
            freeAll(heaps[0]); // the spare: its pages stay
            check(MemoryManager::heldBytes() == full && resident(sample0));
            freeAll(heaps[1]); // a second empty heap gives its pages back
            check(!resident(sample1) &&
                  full - MemoryManager::heldBytes() > MemoryManager::HEAP_SIZE * 9 / 10);
            check(MemoryManager::validate());

            // The heaps that kept their pages serve first; the emptied one only once they are full, and
            // no heap is made while it can serve.
            const std::size_t emptied = heapOf(sample1);
            std::vector<void*> again;
            bool reachedEmptied = false;
            while (!reachedEmptied) {
                void* p = MemoryManager::allocate(100000);
                std::memset(p, 0x33, 100000);
                reachedEmptied = heapOf(p) == emptied;
                again.push_back(p);
            }
            check(again.size() > heaps[0].size() && MemoryManager::heapNumber() == 3);
            check(MemoryManager::validate());
            freeAll(again);
            freeAll(heaps[2]);
            check(MemoryManager::validate());
            _exit(failed);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MemoryManager, ZeroBytesGiveDistinctAlignedBlocks) {
    void* a = MemoryManager::allocate(0);
    void* b = MemoryManager::allocate(0);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % MemoryManager::ALIGNMENT, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % MemoryManager::ALIGNMENT, 0u);
    MemoryManager::deallocate(a);
    MemoryManager::deallocate(b);
    MemoryManager::deallocate(nullptr);
    expectConsistent();
}

bool mapped(const void* p) {
    auto* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{4095});
    return msync(page, 4096, MS_ASYNC) == 0;
}

constexpr std::size_t MB = 1048576;

// The pages a large block of `size` bytes takes: the request rounded to 16, its header, whole pages.
std::size_t pagesOf(std::size_t size) {
    return (((size + 15) & ~std::size_t{15}) + 48 + 4095) & ~std::size_t{4095};
}

TEST_F(FreshProcess, LargeBlocksReuseTheirPagesInPlaceUpToAnEighthAboveTheMostInUse) {
    EXPECT_EXIT(
        {
            // The exit code names the first check that failed.
            int failed = 0;
            int checks = 0;
            auto check = [&](bool ok) {
                ++checks;
                failed = failed ? failed : ok ? 0 : checks;
            };
            void* small = MemoryManager::allocate(131072);
            check(!MemoryManager::isLargeBlock(small));
            const std::size_t before = MemoryManager::heldBytes();
            auto* large = static_cast<unsigned char*>(MemoryManager::allocate(131073));
            check(MemoryManager::isLargeBlock(large));
            check(reinterpret_cast<std::uintptr_t>(large) % MemoryManager::ALIGNMENT == 0);
            check(MemoryManager::heldBytes() - before == pagesOf(131073));
            std::memset(large, 0xAB, 131073);
            MemoryManager::deallocate(large);
            // Its pages stay, counted, and serve the next block that fits them without a fault.
            check(resident(large + 131072) && MemoryManager::heldBytes() - before == pagesOf(131073));
            check(MemoryManager::validate());
            auto* again = static_cast<unsigned char*>(MemoryManager::allocate(131073));
            check(again == large && again[131072] == 0xAB);
            MemoryManager::deallocate(again);

            // Three neighbours freed in any order leave one free range that a block of their joint size
            // fills. A fourth block after them bounds that range.
            void* parts[3];
            for (void*& part : parts) {
                part = MemoryManager::allocate(MB - 48);
            }
            void* fence = MemoryManager::allocate(200000);
            check(static_cast<char*>(parts[1]) - static_cast<char*>(parts[0]) == static_cast<long>(MB) &&
                  static_cast<char*>(parts[2]) - static_cast<char*>(parts[1]) == static_cast<long>(MB) &&
                  static_cast<char*>(fence) - static_cast<char*>(parts[2]) == static_cast<long>(MB));
            for (int i : {1, 0, 2}) {
                MemoryManager::deallocate(parts[i]);
            }
            check(MemoryManager::validate());
            void* joined = MemoryManager::allocate(3 * MB - 48);
            check(joined == parts[0]);
            std::memset(joined, 1, 3 * MB - 48);
            MemoryManager::deallocate(joined);

            // A 4 MB block fits no free range and raises the most in use to it and the fence; of the 3 MB
            // freed before, only what fits under an eighth above that may stay, so their free range goes
            // back.
            const std::size_t inUse = pagesOf(4 * MB) + pagesOf(200000);
            void* wide = MemoryManager::allocate(4 * MB);
            check(static_cast<char*>(wide) > static_cast<char*>(fence));
            check(!resident(joined) && !resident(static_cast<char*>(joined) + 2 * MB));
            check(MemoryManager::heldBytes() - before == inUse);
            check(MemoryManager::validate());

            // Given back on request, so that what stays resident is what the program holds.
            std::memset(wide, 2, 4 * MB);
            MemoryManager::deallocate(wide);
            check(resident(wide) && MemoryManager::heldBytes() - before == inUse);
            MemoryManager::releaseKeptBlocks();
            check(!resident(wide) && MemoryManager::heldBytes() - before == pagesOf(200000));
            check(MemoryManager::validate());
            MemoryManager::deallocate(fence);
            MemoryManager::releaseKeptBlocks();
            check(MemoryManager::heldBytes() == before);

            // Above the region's largest, a block is mapped on its own and goes back at once.
            const std::size_t hugeSize = MemoryManager::LARGE_REGION_LARGEST + 1;
            void* huge = MemoryManager::allocate(hugeSize);
            check(MemoryManager::heldBytes() - before == pagesOf(hugeSize));
            check(MemoryManager::validate());
            MemoryManager::deallocate(huge);
            check(!mapped(huge) && MemoryManager::heldBytes() == before);

            // A damaged header is named, not walked past.
            auto* block = static_cast<std::uint32_t*>(MemoryManager::allocate(200000));
            block[-1] = 0;
            std::string problem;
            check(!MemoryManager::validate(&problem) && problem.find("header damaged") != std::string::npos);
            block[-1] = 1;
            check(MemoryManager::validate());
            MemoryManager::deallocate(block);
            MemoryManager::deallocate(small);
            _exit(failed);
        },
        testing::ExitedWithCode(0), "");
}

// Large blocks of mixed sizes made and freed at random, so that the region's free ranges split, merge and
// are given back in every combination: each block keeps its own fill (no two overlap) and the walk of blocks,
// free ranges and page map agrees at every step.
TEST(MemoryManager, LargeBlocksAtRandomKeepTheirContentsAndTheRegionConsistent) {
    VuroZiv::Random random(7);
    struct Block {
        unsigned char* p;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Block> live;
    auto intact = [](const Block& b) {
        // A byte in every page is enough to see another block written over this one.
        for (std::size_t k = 0; k < b.size; k += 4095) {
            if (b.p[k] != b.fill) {
                return false;
            }
        }
        return b.p[b.size - 1] == b.fill;
    };
    for (int step = 0; step < 1500; ++step) {
        if (live.empty() || (live.size() < 40 && random.getInt(100) < 55)) {
            const std::size_t size =
                random.getInt(4) == 0 ? random.getInt(2000000, 9000000) : random.getInt(131073, 600000);
            auto* p = static_cast<unsigned char*>(MemoryManager::allocate(size));
            const auto fill = static_cast<unsigned char>(random.getInt(256));
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            const int i = random.getInt(static_cast<int>(live.size()));
            ASSERT_TRUE(intact(live[i])) << "step " << step;
            MemoryManager::deallocate(live[i].p);
            live[i] = live.back();
            live.pop_back();
        }
        if (step % 25 == 0) {
            std::string problem;
            ASSERT_TRUE(MemoryManager::validate(&problem)) << "step " << step << ": " << problem;
        }
        if (step == 1000) {
            MemoryManager::releaseKeptBlocks();
        }
    }
    for (const Block& b : live) {
        EXPECT_TRUE(intact(b));
        MemoryManager::deallocate(b.p);
    }
    expectConsistent();
}

TEST_F(FreshProcess, NeighboursMergeBackIntoOneFreeBlockInEitherOrder) {
    EXPECT_EXIT(
        {
            int code = 0;
            for (bool lowerFirst : {true, false}) {
                void* upper = MemoryManager::allocate(100); // carved from the end of the free space
                void* lower = MemoryManager::allocate(100);
                int freeBlocks = 0;
                MemoryManager::deallocate(lowerFirst ? lower : upper);
                MemoryManager::validate(nullptr, &freeBlocks);
                code = code * 10 + freeBlocks; // lower merges with the free space before it; upper cannot
                MemoryManager::deallocate(lowerFirst ? upper : lower);
                const bool ok = MemoryManager::validate(nullptr, &freeBlocks);
                code = code * 10 + (ok ? freeBlocks : 9);
            }
            _exit(code == 1121 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MemoryManager, ImpossibleSizesFailTheNoMemoryAssertion) {
    VuroZiv::setThrowOnAssertion(true);
    for (std::size_t size :
         {std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max() - 20}) {
        EXPECT_THROW(MemoryManager::allocate(size), VuroZiv::Exception) << size;
    }
    VuroZiv::setThrowOnAssertion(false);
    expectConsistent();
}

// Mixed sizes from two threads; every block is filled with its own pattern and checked before release, so
// an overlap between blocks shows up as well as a broken tag.
TEST(MemoryManager, RandomisedRunAcrossTwoThreadsStaysConsistent) {
    auto run = [](int seed, bool validating) {
        VuroZiv::Random random(seed);
        struct Block {
            unsigned char* p;
            std::size_t size;
            unsigned char fill;
        };
        std::vector<Block> live;
        live.reserve(4096);
        bool ok = true;
        for (int step = 1; step <= 40000 && ok; ++step) {
            if (live.empty() || (live.size() < 3000 && random.getInt(100) < 55)) {
                const int kind = random.getInt(100);
                const std::size_t size = kind < 70   ? random.getInt(0, 128)
                                         : kind < 97 ? random.getInt(128, 8192)
                                         : kind < 99 ? random.getInt(8192, 131073)
                                                     : random.getInt(131073, 400000);
                auto* p = static_cast<unsigned char*>(MemoryManager::allocate(size));
                const auto fill = static_cast<unsigned char>(random.getInt(256));
                std::memset(p, fill, size);
                live.push_back({p, size, fill});
            } else {
                const int i = random.getInt(static_cast<int>(live.size()));
                const Block b = live[i];
                for (std::size_t k = 0; k < b.size && ok; ++k) {
                    ok = b.p[k] == b.fill;
                }
                MemoryManager::deallocate(b.p);
                live[i] = live.back();
                live.pop_back();
            }
            if (validating && step % 1000 == 0) {
                std::string problem;
                ok = ok && MemoryManager::validate(&problem);
                EXPECT_EQ(problem, "") << "step " << step;
            }
        }
        for (const Block& b : live) {
            MemoryManager::deallocate(b.p);
        }
        return ok;
    };
    bool otherOk = false;
    std::thread other([&] { otherOk = run(2, false); });
    const bool mainOk = run(1, true);
    other.join();
    EXPECT_TRUE(mainOk);
    EXPECT_TRUE(otherOk);
    expectConsistent();
}

} // namespace
