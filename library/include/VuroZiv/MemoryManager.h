#pragma once

#include <cstddef>
#include <string>

namespace VuroZiv {

// The framework's allocator: 16 MB heaps found from a pointer by masking, segregated free lists with
// boundary tags and immediate merging, per-heap spin locks that allocation never waits on (each thread
// starts at the heap it used last), empty heaps beyond one spare giving their pages back, and blocks above
// 128 KB cut from one region of address space reserved once, whose freed pages serve later blocks in place
// until the pages held for them exceed the most ever in use by an eighth. It needs no construction: its
// state is all zero at start.
class MemoryManager {
public:
    static constexpr std::size_t HEAP_SIZE = 16777216;
    static constexpr std::size_t LARGE_THRESHOLD = 131072;
    static constexpr std::size_t ALIGNMENT = 16;
    // The address space reserved for large blocks at the first of them, and the largest block placed there:
    // larger ones, and any the region has no room for, are mapped on their own and unmapped when freed.
    static constexpr std::size_t LARGE_REGION = std::size_t{1} << 30;
    static constexpr std::size_t LARGE_REGION_LARGEST = 64 * 1048576;

    // Never returns null: exhausted memory is an assertion. The pointer is 16-byte aligned.
    static void* allocate(std::size_t size);
    // Null is ignored.
    static void deallocate(void* pointer);

    // The free-list class of a byte count: four classes per power of two above 32.
    static int sizeClass(std::size_t size);

    // What the system may hold for the allocator: of each heap its first and last pages and every page
    // its blocks have reached (an empty heap beyond one spare gives those back), the pages of every live
    // large block, and the pages of the large-block region's free ranges not yet given back.
    static std::size_t heldBytes();
    // heldBytes in its three parts.
    struct Holding {
        std::size_t heaps;
        std::size_t largeInUse;
        std::size_t largeFree; // free pages of the large-block region not yet given back
    };
    static Holding holding();
    static int heapNumber();
    static bool isLargeBlock(const void* pointer);
    // Gives every free page of the large-block region back to the system at once (a long run measuring what
    // it holds, or a program about to sit idle).
    static void releaseKeptBlocks();

    // Walks every heap's blocks and free lists and the large blocks; on the first inconsistency writes
    // what is wrong to problem (if given) and returns false. freeBlocks receives the number of free blocks.
    static bool validate(std::string* problem = nullptr, int* freeBlocks = nullptr);

    // Test hooks: hold or release the spin lock of the heap that owns pointer.
    static void lockHeapOf(const void* pointer);
    static void unlockHeapOf(const void* pointer);
};

} // namespace VuroZiv
