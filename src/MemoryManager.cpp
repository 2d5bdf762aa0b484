#include "AllocatorLock.h"
#include "LargeBlocks.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/MemoryManager.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <sys/mman.h>

namespace VuroZiv {

namespace {

using AllocatorLock::acquire;
using AllocatorLock::release;
using AllocatorLock::tryAcquire;
using Offset = std::uint32_t;

// Heap layout, as byte offsets from the heap's 16 MB-aligned base. Links inside a heap are 32-bit offsets.
constexpr std::size_t RESERVATION = 2 * MemoryManager::HEAP_SIZE;
constexpr Offset RESERVATION_FIELD = 0; // address of the 32 MB reservation (8 bytes)
constexpr Offset NEXT_HEAP_FIELD = 8;   // next older heap (8 bytes)
constexpr Offset SENTINELS = 16;        // 84 sentinel blocks of 16 bytes, one per free list
constexpr int CLASS_NUMBER = 84;
constexpr Offset LOCK_FIELD = SENTINELS + 16 * CLASS_NUMBER; // 1360
// The lowest page the heap's blocks have reached since it was made or last given back: pages below it
// were never touched, so the system holds none of them for the heap.
constexpr Offset LOW_MARK_FIELD = LOCK_FIELD + 4; // 1364
// One bit per free list, set while the list is not empty, so that finding the first fitting list is two
// bit scans instead of a walk over up to 84 sentinels.
constexpr Offset NON_EMPTY_FIELD = LOCK_FIELD + 8; // 1368, two 64-bit words
// Set while the heap is empty and its pages are given back; read without the lock as a hint.
constexpr Offset DORMANT_FIELD = NON_EMPTY_FIELD + 16; // 1384
// The first block sits so that every block offset is 8 mod 16 and every user pointer 16-aligned.
constexpr Offset FIRST_BLOCK = DORMANT_FIELD + 16;          // 1400
constexpr Offset END_MARKER = MemoryManager::HEAP_SIZE - 8; // 16777208
constexpr Offset WHOLE_SIZE = END_MARKER - FIRST_BLOCK;     // the one free block of an empty heap
constexpr Offset PAGE = 4096;
// The first page (header and first block) and the last (end marker) are always held.
constexpr Offset TOP_PAGE = MemoryManager::HEAP_SIZE - PAGE;
[[maybe_unused]] constexpr Offset MAX_FILEABLE = 0xfffff8;

// Block header: previous size (valid while the block before is free), then the size word.
constexpr Offset PREV_SIZE = 0;
constexpr Offset SIZE_WORD = 4;
constexpr Offset NEXT_FREE = 8;
constexpr Offset PREV_FREE = 12;
constexpr std::uint32_t FREE = 1;        // this block is free
constexpr std::uint32_t BEFORE_FREE = 2; // the block before is free
constexpr std::uint32_t FLAGS = 7;

// All zero at program start: the manager works before any constructor has run.
std::atomic<std::uintptr_t> gHeapList;
std::atomic<std::uint32_t> gHeapListLock;
// What the system may hold for the heaps (see Heap::heldBytes).
std::atomic<std::size_t> gHeapHeldBytes;
std::atomic<int> gHeapNumber;
// Empty heaps whose pages are still held: at most one is kept, so that a program that empties and refills a
// heap around one allocation does not give its pages back and fault them in again each time.
std::atomic<int> gSpareHeaps;
// Counts the starts and ends of validate's walks, in which it holds every heap's lock: odd during one.
std::atomic<unsigned> gWalks;
// The heap each thread allocated from last: trying it first keeps threads apart, each in a heap of its own,
// instead of all of them taking turns at the newest heap's lock and free lists.
thread_local std::uintptr_t tPreferredHeap;

// One 16 MB heap, addressed by its base.
class Heap {
public:
    explicit Heap(std::uintptr_t base) : mBase(reinterpret_cast<unsigned char*>(base)) {}

    static Heap owning(const void* pointer) {
        return Heap(reinterpret_cast<std::uintptr_t>(pointer) & ~(MemoryManager::HEAP_SIZE - 1));
    }

    static Heap create() {
        void* reserved =
            mmap(nullptr, RESERVATION, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) {
            reserved = nullptr;
        }
        VZ_ASSERT(reserved && "MemoryManager : Address Space Full!");
        const std::uintptr_t aligned =
            (reinterpret_cast<std::uintptr_t>(reserved) + MemoryManager::HEAP_SIZE - 1) &
            ~(MemoryManager::HEAP_SIZE - 1);
        const bool commited =
            mprotect(reinterpret_cast<void*>(aligned), MemoryManager::HEAP_SIZE, PROT_READ | PROT_WRITE) == 0;
        VZ_ASSERT(commited && "MemoryManager : No Memory!");
        // Small pages only, so that what a heap holds is the pages its blocks reached, as heldBytes counts
        // them: a huge page held 2 MB for a heap's header alone, and a heap's memory grew in 2 MB steps as
        // its blocks spread. On the game's replay and the mixed streams huge pages saved no measurable time.
        madvise(reinterpret_cast<void*>(aligned), MemoryManager::HEAP_SIZE, MADV_NOHUGEPAGE);

        Heap heap(aligned);
        heap.pointerAt(RESERVATION_FIELD) = reinterpret_cast<std::uintptr_t>(reserved);
        heap.pointerAt(NEXT_HEAP_FIELD) = 0;
        for (int k = 0; k < CLASS_NUMBER; ++k) {
            const Offset s = sentinel(k);
            heap.word(s + PREV_SIZE) = 0xFFFFFFFFu;
            heap.word(s + SIZE_WORD) = 0xFFFFFFFFu;
            heap.word(s + NEXT_FREE) = s;
            heap.word(s + PREV_FREE) = s;
        }
        heap.word(LOCK_FIELD) = 0;
        heap.word(LOW_MARK_FIELD) = TOP_PAGE;
        heap.nonEmpty(0) = 0;
        heap.nonEmpty(1) = 0;
        heap.dormant().store(0, std::memory_order_relaxed);
        const Offset firstSize = WHOLE_SIZE;
        heap.word(FIRST_BLOCK + SIZE_WORD) = firstSize | FREE;
        heap.file(FIRST_BLOCK);
        heap.word(END_MARKER + PREV_SIZE) = firstSize;
        heap.word(END_MARKER + SIZE_WORD) = BEFORE_FREE;
        return heap;
    }

    std::uintptr_t base() const { return reinterpret_cast<std::uintptr_t>(mBase); }
    std::atomic<std::uint32_t>& lock() const {
        return *reinterpret_cast<std::atomic<std::uint32_t>*>(mBase + LOCK_FIELD);
    }
    std::uintptr_t& pointerAt(Offset o) const { return *reinterpret_cast<std::uintptr_t*>(mBase + o); }
    Heap next() const { return Heap(pointerAt(NEXT_HEAP_FIELD)); }
    explicit operator bool() const { return mBase != nullptr; }
    std::atomic<std::uint32_t>& dormant() const {
        return *reinterpret_cast<std::atomic<std::uint32_t>*>(mBase + DORMANT_FIELD);
    }
    // The bytes of this heap the system may hold: the first and last pages, and every page from the low
    // mark up.
    std::size_t heldBytes() const { return 2 * PAGE + (TOP_PAGE - word(LOW_MARK_FIELD)); }

    // Returns the user pointer, or null if no free block is large enough. size is 12 mod 16, so that a block
    // carved from the end of a free block has its user pointer 16-aligned and its payload reaches exactly
    // into the following block's previous-size word.
    void* allocate(std::size_t size) {
        const Offset a = firstFit(size);
        if (a == 0) {
            return nullptr;
        }
        const Offset e = a + sizeOf(a);
        const Offset user = static_cast<Offset>((e + 4 - size) & ~Offset{15}); // carved from the end
        const Offset h = user - 8;
        if (a == FIRST_BLOCK && sizeOf(a) == WHOLE_SIZE) {
            wakeUp();
        }
        unfile(a);
        if (h < a + 16) { // the front remainder would be too small to be a block: hand out all of it
            word(a + SIZE_WORD) &= ~FREE;
            word(e + SIZE_WORD) &= ~BEFORE_FREE;
            return mBase + a + 8;
        }
        word(a + SIZE_WORD) = (h - a) | FREE | (word(a + SIZE_WORD) & BEFORE_FREE);
        file(a);
        word(h + PREV_SIZE) = h - a;
        word(h + SIZE_WORD) = (e - h) | BEFORE_FREE;
        word(e + SIZE_WORD) &= ~BEFORE_FREE;
        if (h < word(LOW_MARK_FIELD)) {
            const Offset low = std::max(PAGE, h & ~(PAGE - 1));
            gHeapHeldBytes.fetch_add(word(LOW_MARK_FIELD) - low, std::memory_order_relaxed);
            word(LOW_MARK_FIELD) = low;
        }
        return mBase + user;
    }

    // An empty heap beyond the one spare gives its pages back to the system; its blocks stay as they are (the
    // first and last pages hold every header of an empty heap). Under the heap's lock.
    void becameEmpty() {
        if (word(LOW_MARK_FIELD) == TOP_PAGE) {
            return; // nothing beyond the pages always held
        }
        if (gSpareHeaps.fetch_add(1) == 0) {
            return;
        }
        gSpareHeaps.fetch_sub(1);
        const Offset low = word(LOW_MARK_FIELD);
        madvise(mBase + low, TOP_PAGE - low, MADV_DONTNEED);
        gHeapHeldBytes.fetch_sub(TOP_PAGE - low, std::memory_order_relaxed);
        word(LOW_MARK_FIELD) = TOP_PAGE;
        dormant().store(1, std::memory_order_relaxed);
    }

    // Returns whether the heap is empty now.
    bool deallocate(void* pointer) {
        const Offset p = static_cast<Offset>(static_cast<unsigned char*>(pointer) - mBase) - 8;
        const Offset b = sizeOf(p);
        const Offset n = p + b;
        const bool nextFree = (word(n + SIZE_WORD) & FREE) != 0;
        if (word(p + SIZE_WORD) & BEFORE_FREE) {
            const Offset before = word(p + PREV_SIZE);
            const Offset q = p - before;
            unfile(q);
            Offset merged = before + b;
            if (nextFree) {
                unfile(n);
                merged += sizeOf(n);
            }
            word(q + SIZE_WORD) = merged | FREE | (word(q + SIZE_WORD) & BEFORE_FREE);
            file(q);
            word(q + merged + PREV_SIZE) = merged;
            word(q + merged + SIZE_WORD) |= BEFORE_FREE;
            return merged == WHOLE_SIZE;
        }
        Offset merged = b;
        if (nextFree) {
            unfile(n);
            merged += sizeOf(n);
        }
        word(p + SIZE_WORD) = merged | FREE;
        file(p);
        word(p + merged + PREV_SIZE) = merged;
        word(p + merged + SIZE_WORD) |= BEFORE_FREE;
        return merged == WHOLE_SIZE;
    }

    bool validate(std::string& problem, int& freeBlocks) const;

private:
    static Offset sentinel(int k) { return SENTINELS + 16 * static_cast<Offset>(k); }

    std::uint32_t& word(Offset o) const { return *reinterpret_cast<std::uint32_t*>(mBase + o); }
    Offset sizeOf(Offset block) const { return word(block + SIZE_WORD) & ~FLAGS; }

    // The empty heap is about to be used: it is no longer a spare, or no longer dormant.
    void wakeUp() {
        if (dormant().load(std::memory_order_relaxed)) {
            dormant().store(0, std::memory_order_relaxed);
        } else if (word(LOW_MARK_FIELD) != TOP_PAGE) {
            gSpareHeaps.fetch_sub(1);
        }
    }

    std::uint64_t& nonEmpty(int half) const {
        return *reinterpret_cast<std::uint64_t*>(mBase + NON_EMPTY_FIELD + 8 * half);
    }

    // The first block of the request's own class if it happens to fit (a block just freed by an object of
    // the same size usually does: reusing it saves a split now and a merge later), else the first block of
    // the first non-empty list above that class, where every block fits.
    Offset firstFit(std::size_t size) const {
        const int own = MemoryManager::sizeClass(size);
        const Offset candidate = word(sentinel(own) + NEXT_FREE);
        if (candidate != sentinel(own) && sizeOf(candidate) - 4 >= size) {
            return candidate;
        }
        const int from = own + 1;
        for (int half = from / 64; half < 2; ++half) {
            std::uint64_t bits = nonEmpty(half);
            if (half == from / 64) {
                bits &= ~std::uint64_t{0} << (from % 64);
            }
            if (bits) {
                return word(sentinel(64 * half + std::countr_zero(bits)) + NEXT_FREE);
            }
        }
        return 0;
    }

    // Files a free block into its class's list.
    void file(Offset addr) {
        VZ_ASSERT(addr < 0xfffff8);
        const Offset z = sizeOf(addr);
        if (z < 16) {
            return;
        }
        const int k = MemoryManager::sizeClass(z - 4);
        const Offset s = sentinel(k);
        nonEmpty(k / 64) |= std::uint64_t{1} << (k % 64);
        // At the front: the block freed last is taken first, while its cache lines are still warm.
        const Offset first = word(s + NEXT_FREE);
        word(first + PREV_FREE) = addr;
        word(addr + NEXT_FREE) = first;
        word(addr + PREV_FREE) = s;
        word(s + NEXT_FREE) = addr;
    }

    void unfile(Offset block) {
        if (sizeOf(block) < 16) {
            return;
        }
        const Offset next = word(block + NEXT_FREE);
        const Offset prev = word(block + PREV_FREE);
        word(prev + NEXT_FREE) = next;
        word(next + PREV_FREE) = prev;
        if (next == prev) { // only the sentinel is left
            const int k = MemoryManager::sizeClass(sizeOf(block) - 4);
            nonEmpty(k / 64) &= ~(std::uint64_t{1} << (k % 64));
        }
    }

    unsigned char* mBase;
};

bool Heap::validate(std::string& problem, int& freeBlocks) const {
    char text[200];
    auto fail = [&](const char* what, Offset at) {
        std::snprintf(text, sizeof(text), "heap %#lx block %u: %s", static_cast<unsigned long>(base()), at,
                      what);
        problem = text;
        return false;
    };
    // Blocks in address order.
    freeBlocks = 0;
    bool previousFree = false;
    Offset previousSize = 0;
    Offset b = FIRST_BLOCK;
    while (b < END_MARKER) {
        const std::uint32_t w = word(b + SIZE_WORD);
        const Offset z = w & ~FLAGS;
        if (z < 16 || z % 16 != 0 || b + z > END_MARKER) {
            return fail("bad size", b);
        }
        if (((w & BEFORE_FREE) != 0) != previousFree) {
            return fail("before-free bit disagrees with the block before", b);
        }
        if (previousFree && word(b + PREV_SIZE) != previousSize) {
            return fail("previous size disagrees with the free block before", b);
        }
        const bool isFree = (w & FREE) != 0;
        if (isFree && previousFree) {
            return fail("two free blocks side by side", b);
        }
        freeBlocks += isFree;
        previousFree = isFree;
        previousSize = z;
        b += z;
    }
    if (b != END_MARKER) {
        return fail("blocks overrun the end marker", b);
    }
    const std::uint32_t end = word(END_MARKER + SIZE_WORD);
    if ((end & ~BEFORE_FREE) != 0 || ((end & BEFORE_FREE) != 0) != previousFree ||
        (previousFree && word(END_MARKER + PREV_SIZE) != previousSize)) {
        return fail("end marker damaged", END_MARKER);
    }
    // Free lists: linked both ways, every member free and in its own class.
    int listed = 0;
    for (int k = 0; k < CLASS_NUMBER; ++k) {
        const Offset s = sentinel(k);
        Offset prev = s;
        for (Offset f = word(s + NEXT_FREE); f != s; prev = f, f = word(f + NEXT_FREE)) {
            if (f < FIRST_BLOCK || f >= END_MARKER || f % 16 != 8) {
                return fail("free list link out of the heap", f);
            }
            if (word(f + PREV_FREE) != prev) {
                return fail("free list back link broken", f);
            }
            if (!(word(f + SIZE_WORD) & FREE)) {
                return fail("used block on a free list", f);
            }
            if (MemoryManager::sizeClass(sizeOf(f) - 4) != k) {
                return fail("free block on the wrong list", f);
            }
            if (++listed > freeBlocks) {
                return fail("free list longer than the free blocks (a cycle?)", f);
            }
        }
        if (word(s + PREV_FREE) != prev) {
            return fail("sentinel's last link broken", s);
        }
        if (((nonEmpty(k / 64) >> (k % 64)) & 1) != (word(s + NEXT_FREE) != s)) {
            return fail("non-empty bit disagrees with the list", s);
        }
    }
    if (listed != freeBlocks) {
        return fail("a free block is on no list", 0);
    }
    return true;
}

} // namespace

int MemoryManager::sizeClass(std::size_t s) {
    if (s <= 32) {
        return static_cast<int>(s / 4);
    }
    // the bit length of s, searched between 1 and 24
    const int n = std::min(24, static_cast<int>(std::bit_width(s)));
    return 4 * n - 16 + static_cast<int>((s >> (n - 3)) & 3);
}

namespace {

// A busy heap is skipped, never waited for.
void* tryHeap(Heap heap, std::size_t rounded) {
    void* r = nullptr;
    if (tryAcquire(heap.lock())) {
        r = heap.allocate(rounded);
        release(heap.lock());
    }
    if (r) {
        tPreferredHeap = heap.base();
    }
    return r;
}

// The thread's own heap first, then the others newest first; a heap that has given its pages back only when
// no other heap can serve, since using it brings them back.
void* allocateSmall(std::size_t rounded) {
    const unsigned walks = gWalks.load();
    const std::uintptr_t preferred = tPreferredHeap;
    if (preferred && !Heap(preferred).dormant().load(std::memory_order_relaxed)) {
        if (void* r = tryHeap(Heap(preferred), rounded)) {
            return r;
        }
    }
    bool anyDormant = false;
    for (Heap heap(gHeapList.load(std::memory_order_acquire)); heap; heap = heap.next()) {
        if (heap.dormant().load(std::memory_order_relaxed)) {
            anyDormant = true;
        } else if (heap.base() != preferred) {
            if (void* r = tryHeap(heap, rounded)) {
                return r;
            }
        }
    }
    if (anyDormant) {
        for (Heap heap(gHeapList.load(std::memory_order_acquire)); heap; heap = heap.next()) {
            if (heap.dormant().load(std::memory_order_relaxed)) {
                if (void* r = tryHeap(heap, rounded)) {
                    return r;
                }
            }
        }
    }
    // While validate walks the heaps it holds all their locks: a heap made because a walk overlapped the
    // tries above would stay for the rest of the program for the sake of a pause that ends in a moment, so
    // wait for the thread's own heap instead.
    if ((walks & 1) != 0 || gWalks.load() != walks) {
        if (Heap own(preferred ? preferred : gHeapList.load(std::memory_order_acquire)); own) {
            acquire(own.lock());
            void* r = own.allocate(rounded);
            release(own.lock());
            if (r) {
                tPreferredHeap = own.base();
                return r;
            }
        }
    }
    Heap heap = Heap::create();
    // Nobody else sees this heap yet, so it needs no lock of its own; the list lock makes its pages and
    // its place in the list one step for the count of held bytes.
    acquire(gHeapListLock);
    void* r = heap.allocate(rounded);
    heap.pointerAt(NEXT_HEAP_FIELD) = gHeapList.load(std::memory_order_relaxed);
    gHeapList.store(heap.base(), std::memory_order_release);
    gHeapHeldBytes += 2 * PAGE;
    ++gHeapNumber;
    release(gHeapListLock);
    tPreferredHeap = heap.base();
    return r;
}

} // namespace

void* MemoryManager::allocate(std::size_t size) {
    void* r = size <= LARGE_THRESHOLD ? allocateSmall(((size + 4 + 15) & ~std::size_t{15}) - 4)
                                      : LargeBlocks::allocate(size);
    VZ_ASSERT(r && "BUG!");
    return r;
}

void MemoryManager::deallocate(void* pointer) {
    if (!pointer) {
        return;
    }
    if (isLargeBlock(pointer)) {
        LargeBlocks::deallocate(pointer);
        return;
    }
    Heap heap = Heap::owning(pointer);
    acquire(heap.lock());
    if (heap.deallocate(pointer)) {
        heap.becameEmpty();
    }
    release(heap.lock());
}

void MemoryManager::releaseKeptBlocks() {
    LargeBlocks::releaseFreePages();
}

bool MemoryManager::isLargeBlock(const void* pointer) {
    // The word before a heap block's pointer is its size word, whose flags a neighbour's allocation may be
    // changing under the heap's lock at this moment; so tell the two kinds apart by address instead. A large
    // block's mapping can never lie inside a heap's 16 MB, so a pointer whose 16 MB region is no heap is
    // large.
    const std::uintptr_t base = Heap::owning(pointer).base();
    for (Heap heap(gHeapList.load(std::memory_order_acquire)); heap; heap = heap.next()) {
        if (heap.base() == base) {
            return false;
        }
    }
    return true;
}

std::size_t MemoryManager::heldBytes() {
    return gHeapHeldBytes.load() + LargeBlocks::heldBytes();
}

MemoryManager::Holding MemoryManager::holding() {
    const std::size_t large = LargeBlocks::heldBytes();
    const std::size_t inUse = std::min(large, LargeBlocks::inUseBytes());
    return {gHeapHeldBytes.load(), inUse, large - inUse};
}

int MemoryManager::heapNumber() {
    return gHeapNumber.load();
}

void MemoryManager::lockHeapOf(const void* pointer) {
    acquire(Heap::owning(pointer).lock());
}

void MemoryManager::unlockHeapOf(const void* pointer) {
    release(Heap::owning(pointer).lock());
}

bool MemoryManager::validate(std::string* problem, int* freeBlocks) {
    std::string what;
    int totalFree = 0;
    // The count of the heaps' held bytes moves with every new heap and every heap's low mark: it is read with
    // all of their locks held, so that it and what it counts are one picture while other threads run. No
    // thread waits for another lock while it holds a heap's.
    acquire(gHeapListLock);
    gWalks.fetch_add(1);
    std::size_t heapBytes = 0;
    bool heapsOk = true;
    for (Heap heap(gHeapList.load(std::memory_order_acquire)); heap; heap = heap.next()) {
        acquire(heap.lock());
        int heapFree = 0;
        heapsOk = heapsOk && heap.validate(what, heapFree);
        totalFree += heapFree;
        heapBytes += heap.heldBytes();
    }
    const std::size_t held = gHeapHeldBytes.load();
    for (Heap heap(gHeapList.load(std::memory_order_acquire)); heap; heap = heap.next()) {
        release(heap.lock());
    }
    gWalks.fetch_add(1);
    release(gHeapListLock);
    if (freeBlocks) {
        *freeBlocks = totalFree;
    }
    if (heapsOk && held != heapBytes) {
        heapsOk = false;
        what = "held bytes disagree with the heaps";
    }
    if (heapsOk && LargeBlocks::validate(what)) {
        return true;
    }
    if (problem) {
        *problem = what;
    }
    return false;
}

} // namespace VuroZiv
