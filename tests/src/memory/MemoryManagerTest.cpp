#include <VuroZiv/Assert.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/MemoryManager.h>
#include <VuroZiv/Random.h>

#include <gtest/gtest.h>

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
            if (MemoryManager::heapNumber() != 0 || MemoryManager::reservedBytes() != 0) {
                _exit(2);
            }
            void* p = MemoryManager::allocate(1);
            _exit(MemoryManager::heapNumber() == 1 &&
                          MemoryManager::reservedBytes() == MemoryManager::HEAP_SIZE && p != nullptr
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

TEST_F(FreshProcess, LargeBlocksComeFromTheSystemAndAreKeptAWhileForReuse) {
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
            const std::size_t before = MemoryManager::reservedBytes();
            void* large = MemoryManager::allocate(131073);
            check(MemoryManager::isLargeBlock(large));
            check(reinterpret_cast<std::uintptr_t>(large) % MemoryManager::ALIGNMENT == 0);
            check(MemoryManager::reservedBytes() - before == 131088); // the request rounded to 16
            std::memset(large, 0xAB, 131073);
            MemoryManager::deallocate(large);
            // Kept, its whole mapping counted, and handed out again for a request of about its size.
            check(mapped(large) && MemoryManager::reservedBytes() - before == 196608);
            check(MemoryManager::validate());
            check(MemoryManager::allocate(180000) == large);
            MemoryManager::deallocate(large);

            // Above the size that is kept, a block goes back at once.
            void* huge = MemoryManager::allocate(MemoryManager::KEPT_LARGEST + 1);
            std::memset(huge, 1, MemoryManager::KEPT_LARGEST + 1);
            MemoryManager::deallocate(huge);
            check(!mapped(huge));
            check(MemoryManager::reservedBytes() - before == 196608);

            // The kept blocks never hold more than their budget: the oldest go back first.
            std::vector<void*> blocks;
            const std::size_t count = MemoryManager::KEPT_LARGE_BYTES / MemoryManager::KEPT_LARGEST + 3;
            for (std::size_t i = 0; i < count; ++i) {
                blocks.push_back(MemoryManager::allocate(MemoryManager::KEPT_LARGEST));
            }
            for (void* p : blocks) {
                MemoryManager::deallocate(p);
            }
            check(MemoryManager::reservedBytes() - before <= MemoryManager::KEPT_LARGE_BYTES);
            check(!mapped(blocks.front()) && mapped(blocks.back()));
            check(MemoryManager::validate());

            // Given back on request, so that what stays resident is what the program holds.
            MemoryManager::releaseKeptBlocks();
            check(!mapped(blocks.back()) && MemoryManager::reservedBytes() == before);
            check(MemoryManager::validate());
            void* again = MemoryManager::allocate(MemoryManager::KEPT_LARGEST);
            check(again != nullptr && MemoryManager::isLargeBlock(again));
            MemoryManager::deallocate(again);
            MemoryManager::deallocate(small);
            _exit(failed);
        },
        testing::ExitedWithCode(0), "");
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
