#include <VuroZiv/Assert.h>
#include <VuroZiv/MemoryManager.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <sched.h>
#include <sys/mman.h>
#include <sys/single_threaded.h>

namespace VuroZiv {

namespace {

using Offset = std::uint32_t;

// Heap layout, as byte offsets from the heap's 16 MB-aligned base. Links inside a heap are 32-bit offsets.
constexpr std::size_t kReservation = 2 * MemoryManager::kHeapSize;
constexpr Offset kReservationField = 0; // address of the 32 MB reservation (8 bytes)
constexpr Offset kNextHeapField = 8;    // next older heap (8 bytes)
constexpr Offset kSentinels = 16;       // 84 sentinel blocks of 16 bytes, one per free list
constexpr int kClassNumber = 84;
constexpr Offset kLockField = kSentinels + 16 * kClassNumber; // 1360
// The first block sits so that every block offset is 8 mod 16 and every user pointer 16-aligned.
// One bit per free list, set while the list is not empty, so that finding the first fitting list is two
// bit scans instead of a walk over up to 84 sentinels.
constexpr Offset kNonEmptyField = kLockField + 8;           // 1368, two 64-bit words
constexpr Offset kFirstBlock = kNonEmptyField + 16;         // 1384
constexpr Offset kEndMarker = MemoryManager::kHeapSize - 8; // 16777208
[[maybe_unused]] constexpr Offset kMaxFileable = 0xfffff8;

// Block header: previous size (valid while the block before is free), then the size word.
constexpr Offset kPrevSize = 0;
constexpr Offset kSizeWord = 4;
constexpr Offset kNextFree = 8;
constexpr Offset kPrevFree = 12;
constexpr std::uint32_t kFree = 1;       // this block is free
constexpr std::uint32_t kBeforeFree = 2; // the block before is free
constexpr std::uint32_t kFlags = 7;

// A large block: an operating-system mapping whose user pointer lies kLargeHeader bytes in. The 32-bit
// word just before the pointer has bit 0 set, which a used heap block's size word never has.
struct LargeHeader {
    LargeHeader* previous;
    LargeHeader* next;
    std::size_t size;    // the rounded request
    std::size_t mapping; // bytes mapped
    std::uint32_t unused[3];
    std::uint32_t mark; // bit 0 set
};
constexpr std::size_t kLargeHeader = sizeof(LargeHeader);
static_assert(kLargeHeader % MemoryManager::kAlignment == 0);

// All zero at program start: the manager works before any constructor has run.
std::atomic<std::uintptr_t> gHeapList;
LargeHeader* gLargeList;
// Freed large blocks kept for reuse, newest first, and their mapped bytes (guarded by the large lock).
LargeHeader* gKeptList;
std::size_t gKeptBytes;
std::atomic<std::uint32_t> gLargeLock;
std::atomic<std::uint32_t> gHeapListLock;
std::atomic<std::size_t> gReservedBytes;
std::atomic<int> gHeapNumber;

// While the process has a single thread, no other thread can hold or take a lock, so the lock word is set
// and cleared with plain stores instead of a bus-locked exchange, which costs as much as the rest of a small
// allocation. The word is still kept, so a heap its own thread has locked stays locked. The C library clears
// the flag in the thread that creates the second thread, before that thread runs, and never sets it again
// while other threads may be in here.
bool alone() {
    return __libc_single_threaded != 0;
}

void acquire(std::atomic<std::uint32_t>& lock) {
    if (alone() && lock.load(std::memory_order_relaxed) == 0) {
        lock.store(1, std::memory_order_relaxed);
        return;
    }
    for (int failures = 1;; ++failures) {
        std::uint32_t expected = 0;
        if (lock.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
            return;
        }
        if (failures % 10 == 0) {
            sched_yield();
        }
    }
}

bool tryAcquire(std::atomic<std::uint32_t>& lock) {
    if (alone()) {
        if (lock.load(std::memory_order_relaxed) != 0) {
            return false;
        }
        lock.store(1, std::memory_order_relaxed);
        return true;
    }
    std::uint32_t expected = 0;
    return lock.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void release(std::atomic<std::uint32_t>& lock) {
    lock.store(0, std::memory_order_release);
}

// One 16 MB heap, addressed by its base.
class Heap {
public:
    explicit Heap(std::uintptr_t base) : mBase(reinterpret_cast<unsigned char*>(base)) {}

    static Heap owning(const void* pointer) {
        return Heap(reinterpret_cast<std::uintptr_t>(pointer) & ~(MemoryManager::kHeapSize - 1));
    }

    static Heap create() {
        void* reserved =
            mmap(nullptr, kReservation, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) {
            reserved = nullptr;
        }
        VZ_ASSERT(reserved && "MemoryManager : Address Space Full!");
        const std::uintptr_t aligned =
            (reinterpret_cast<std::uintptr_t>(reserved) + MemoryManager::kHeapSize - 1) &
            ~(MemoryManager::kHeapSize - 1);
        const bool commited =
            mprotect(reinterpret_cast<void*>(aligned), MemoryManager::kHeapSize, PROT_READ | PROT_WRITE) == 0;
        VZ_ASSERT(commited && "MemoryManager : No Memory!");
        // A heap is one aligned 16 MB block used at random places: huge pages spare the TLB.
        madvise(reinterpret_cast<void*>(aligned), MemoryManager::kHeapSize, MADV_HUGEPAGE);

        Heap heap(aligned);
        heap.pointerAt(kReservationField) = reinterpret_cast<std::uintptr_t>(reserved);
        heap.pointerAt(kNextHeapField) = 0;
        for (int k = 0; k < kClassNumber; ++k) {
            const Offset s = sentinel(k);
            heap.word(s + kPrevSize) = 0xFFFFFFFFu;
            heap.word(s + kSizeWord) = 0xFFFFFFFFu;
            heap.word(s + kNextFree) = s;
            heap.word(s + kPrevFree) = s;
        }
        heap.word(kLockField) = 0;
        heap.nonEmpty(0) = 0;
        heap.nonEmpty(1) = 0;
        const Offset firstSize = kEndMarker - kFirstBlock;
        heap.word(kFirstBlock + kSizeWord) = firstSize | kFree;
        heap.file(kFirstBlock);
        heap.word(kEndMarker + kPrevSize) = firstSize;
        heap.word(kEndMarker + kSizeWord) = kBeforeFree;
        return heap;
    }

    std::uintptr_t base() const { return reinterpret_cast<std::uintptr_t>(mBase); }
    std::atomic<std::uint32_t>& lock() const {
        return *reinterpret_cast<std::atomic<std::uint32_t>*>(mBase + kLockField);
    }
    std::uintptr_t& pointerAt(Offset o) const { return *reinterpret_cast<std::uintptr_t*>(mBase + o); }
    Heap next() const { return Heap(pointerAt(kNextHeapField)); }
    explicit operator bool() const { return mBase != nullptr; }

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
        unfile(a);
        if (h < a + 16) { // the front remainder would be too small to be a block: hand out all of it
            word(a + kSizeWord) &= ~kFree;
            word(e + kSizeWord) &= ~kBeforeFree;
            return mBase + a + 8;
        }
        word(a + kSizeWord) = (h - a) | kFree | (word(a + kSizeWord) & kBeforeFree);
        file(a);
        word(h + kPrevSize) = h - a;
        word(h + kSizeWord) = (e - h) | kBeforeFree;
        word(e + kSizeWord) &= ~kBeforeFree;
        return mBase + user;
    }

    void deallocate(void* pointer) {
        const Offset p = static_cast<Offset>(static_cast<unsigned char*>(pointer) - mBase) - 8;
        const Offset b = sizeOf(p);
        const Offset n = p + b;
        const bool nextFree = (word(n + kSizeWord) & kFree) != 0;
        if (word(p + kSizeWord) & kBeforeFree) {
            const Offset before = word(p + kPrevSize);
            const Offset q = p - before;
            unfile(q);
            Offset merged = before + b;
            if (nextFree) {
                unfile(n);
                merged += sizeOf(n);
            }
            word(q + kSizeWord) = merged | kFree | (word(q + kSizeWord) & kBeforeFree);
            file(q);
            word(q + merged + kPrevSize) = merged;
            word(q + merged + kSizeWord) |= kBeforeFree;
            return;
        }
        Offset merged = b;
        if (nextFree) {
            unfile(n);
            merged += sizeOf(n);
        }
        word(p + kSizeWord) = merged | kFree;
        file(p);
        word(p + merged + kPrevSize) = merged;
        word(p + merged + kSizeWord) |= kBeforeFree;
    }

    bool validate(std::string& problem, int& freeBlocks) const;

private:
    static Offset sentinel(int k) { return kSentinels + 16 * static_cast<Offset>(k); }

    std::uint32_t& word(Offset o) const { return *reinterpret_cast<std::uint32_t*>(mBase + o); }
    Offset sizeOf(Offset block) const { return word(block + kSizeWord) & ~kFlags; }

    std::uint64_t& nonEmpty(int half) const {
        return *reinterpret_cast<std::uint64_t*>(mBase + kNonEmptyField + 8 * half);
    }

    // The first block of the request's own class if it happens to fit (a block just freed by an object of
    // the same size usually does: reusing it saves a split now and a merge later), else the first block of
    // the first non-empty list above that class, where every block fits.
    Offset firstFit(std::size_t size) const {
        const int own = MemoryManager::sizeClass(size);
        const Offset candidate = word(sentinel(own) + kNextFree);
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
                return word(sentinel(64 * half + std::countr_zero(bits)) + kNextFree);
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
        const Offset first = word(s + kNextFree);
        word(first + kPrevFree) = addr;
        word(addr + kNextFree) = first;
        word(addr + kPrevFree) = s;
        word(s + kNextFree) = addr;
    }

    void unfile(Offset block) {
        if (sizeOf(block) < 16) {
            return;
        }
        const Offset next = word(block + kNextFree);
        const Offset prev = word(block + kPrevFree);
        word(prev + kNextFree) = next;
        word(next + kPrevFree) = prev;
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
    Offset b = kFirstBlock;
    while (b < kEndMarker) {
        const std::uint32_t w = word(b + kSizeWord);
        const Offset z = w & ~kFlags;
        if (z < 16 || z % 16 != 0 || b + z > kEndMarker) {
            return fail("bad size", b);
        }
        if (((w & kBeforeFree) != 0) != previousFree) {
            return fail("before-free bit disagrees with the block before", b);
        }
        if (previousFree && word(b + kPrevSize) != previousSize) {
            return fail("previous size disagrees with the free block before", b);
        }
        const bool isFree = (w & kFree) != 0;
        if (isFree && previousFree) {
            return fail("two free blocks side by side", b);
        }
        freeBlocks += isFree;
        previousFree = isFree;
        previousSize = z;
        b += z;
    }
    if (b != kEndMarker) {
        return fail("blocks overrun the end marker", b);
    }
    const std::uint32_t end = word(kEndMarker + kSizeWord);
    if ((end & ~kBeforeFree) != 0 || ((end & kBeforeFree) != 0) != previousFree ||
        (previousFree && word(kEndMarker + kPrevSize) != previousSize)) {
        return fail("end marker damaged", kEndMarker);
    }
    // Free lists: linked both ways, every member free and in its own class.
    int listed = 0;
    for (int k = 0; k < kClassNumber; ++k) {
        const Offset s = sentinel(k);
        Offset prev = s;
        for (Offset f = word(s + kNextFree); f != s; prev = f, f = word(f + kNextFree)) {
            if (f < kFirstBlock || f >= kEndMarker || f % 16 != 8) {
                return fail("free list link out of the heap", f);
            }
            if (word(f + kPrevFree) != prev) {
                return fail("free list back link broken", f);
            }
            if (!(word(f + kSizeWord) & kFree)) {
                return fail("used block on a free list", f);
            }
            if (MemoryManager::sizeClass(sizeOf(f) - 4) != k) {
                return fail("free block on the wrong list", f);
            }
            if (++listed > freeBlocks) {
                return fail("free list longer than the free blocks (a cycle?)", f);
            }
        }
        if (word(s + kPrevFree) != prev) {
            return fail("sentinel's last link broken", s);
        }
        if (((nonEmpty(k / 64) >> (k % 64)) & 1) != (word(s + kNextFree) != s)) {
            return fail("non-empty bit disagrees with the list", s);
        }
    }
    if (listed != freeBlocks) {
        return fail("a free block is on no list", 0);
    }
    return true;
}

// Rings of large blocks (the live ones, the kept ones), each named by its head.
void addToRing(LargeHeader*& head, LargeHeader* header) {
    if (head) {
        header->previous = head->previous;
        header->next = head;
        head->previous->next = header;
        head->previous = header;
    } else {
        header->previous = header->next = header;
    }
    head = header;
}

void removeFromRing(LargeHeader*& head, LargeHeader* header) {
    if (header->next == header) {
        head = nullptr;
        return;
    }
    header->previous->next = header->next;
    header->next->previous = header->previous;
    if (head == header) {
        head = header->next;
    }
}

// The smallest kept mapping that holds `mapping` bytes without leaving more than an eighth of it unused,
// taken off the kept ring; or null. Under the large lock.
LargeHeader* takeKept(std::size_t mapping) {
    LargeHeader* best = nullptr;
    if (LargeHeader* head = gKeptList) {
        LargeHeader* h = head;
        do {
            if (h->mapping >= mapping && h->mapping <= mapping + mapping / 8 &&
                (!best || h->mapping < best->mapping)) {
                best = h;
            }
            h = h->next;
        } while (h != head);
    }
    if (best) {
        removeFromRing(gKeptList, best);
        gKeptBytes -= best->mapping;
        gReservedBytes -= best->mapping;
    }
    return best;
}

void* allocateLarge(std::size_t size) {
    const std::size_t rounded = (size + 15) & ~std::size_t{15};
    const std::size_t mapping = (rounded + kLargeHeader + 65535) & ~std::size_t{65535};
    const bool representable = rounded >= size && mapping > rounded;
    if (representable && rounded <= MemoryManager::kKeptLargest) {
        acquire(gLargeLock);
        LargeHeader* header = takeKept(mapping);
        if (header) {
            header->size = rounded;
            addToRing(gLargeList, header);
            gReservedBytes += rounded;
        }
        release(gLargeLock);
        if (header) {
            return reinterpret_cast<unsigned char*>(header) + kLargeHeader;
        }
    }
    void* p = representable
                  ? mmap(nullptr, mapping, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                  : MAP_FAILED;
    if (p == MAP_FAILED) {
        p = nullptr;
    }
    VZ_ASSERT(p && "MemoryManager : No Memory!");
    auto* header = static_cast<LargeHeader*>(p);
    header->size = rounded;
    header->mapping = mapping;
    header->mark = 1;
    acquire(gLargeLock);
    addToRing(gLargeList, header);
    gReservedBytes += rounded;
    release(gLargeLock);
    return static_cast<unsigned char*>(p) + kLargeHeader;
}

// A freed block up to kKeptLargest is kept for the next request of about its size, since the game frees and
// makes pictures and buffers of the same sizes at every screen change and a fresh mapping costs two system
// calls, a page fault per page touched and a TLB flush on every core. The oldest kept blocks go back to the
// system once the kept ones exceed kKeptLargeBytes; larger blocks go back at once.
void deallocateLarge(void* pointer) {
    auto* header = reinterpret_cast<LargeHeader*>(static_cast<unsigned char*>(pointer) - kLargeHeader);
    LargeHeader* giveBack = nullptr; // a chain through `next`
    acquire(gLargeLock);
    removeFromRing(gLargeList, header);
    gReservedBytes -= header->size;
    if (header->size <= MemoryManager::kKeptLargest) {
        addToRing(gKeptList, header);
        gKeptBytes += header->mapping;
        gReservedBytes += header->mapping;
        while (gKeptBytes > MemoryManager::kKeptLargeBytes) {
            LargeHeader* oldest = gKeptList->previous;
            removeFromRing(gKeptList, oldest);
            gKeptBytes -= oldest->mapping;
            gReservedBytes -= oldest->mapping;
            oldest->next = giveBack;
            giveBack = oldest;
        }
    } else {
        header->next = nullptr;
        giveBack = header;
    }
    release(gLargeLock);
    while (giveBack) {
        LargeHeader* next = giveBack->next;
        const int succeeded = munmap(giveBack, giveBack->mapping) == 0;
        VZ_ASSERT((succeeded != 0) && "MemoryManager : Deallocation failed! The pointer must be invalid.");
        giveBack = next;
    }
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

void* MemoryManager::allocate(std::size_t size) {
    void* r = nullptr;
    if (size <= kLargeThreshold) {
        const std::size_t rounded = ((size + 4 + 15) & ~std::size_t{15}) - 4;
        for (Heap heap(gHeapList.load(std::memory_order_acquire)); heap && !r; heap = heap.next()) {
            if (tryAcquire(heap.lock())) { // a busy heap is skipped, never waited for
                r = heap.allocate(rounded);
                release(heap.lock());
            }
        }
        if (!r) {
            Heap heap = Heap::create();
            r = heap.allocate(rounded); // nobody else sees this heap yet
            acquire(gHeapListLock);
            heap.pointerAt(kNextHeapField) = gHeapList.load(std::memory_order_relaxed);
            gHeapList.store(heap.base(), std::memory_order_release);
            gReservedBytes += kHeapSize;
            ++gHeapNumber;
            release(gHeapListLock);
        }
    } else {
        r = allocateLarge(size);
    }
    VZ_ASSERT(r && "BUG!");
    return r;
}

void MemoryManager::deallocate(void* pointer) {
    if (!pointer) {
        return;
    }
    if (isLargeBlock(pointer)) {
        deallocateLarge(pointer);
        return;
    }
    Heap heap = Heap::owning(pointer);
    acquire(heap.lock());
    heap.deallocate(pointer);
    release(heap.lock());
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

std::size_t MemoryManager::reservedBytes() {
    return gReservedBytes.load();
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
    int heaps = 0;
    int totalFree = 0;
    for (Heap heap(gHeapList.load(std::memory_order_acquire)); heap; heap = heap.next()) {
        ++heaps;
        acquire(heap.lock());
        int heapFree = 0;
        const bool ok = heap.validate(what, heapFree);
        totalFree += heapFree;
        release(heap.lock());
        if (!ok) {
            if (problem) {
                *problem = what;
            }
            return false;
        }
    }
    // The counter moves with every new heap and every large block: read it with both of their locks held, so
    // that the heaps, the large blocks and the counter are one consistent picture while other threads run.
    acquire(gHeapListLock);
    acquire(gLargeLock);
    heaps = 0;
    for (Heap heap(gHeapList.load(std::memory_order_acquire)); heap; heap = heap.next()) {
        ++heaps;
    }
    std::size_t largeBytes = 0;
    bool ringOk = true;
    for (LargeHeader* head : {gLargeList, gKeptList}) {
        if (!head) {
            continue;
        }
        LargeHeader* h = head;
        do {
            ringOk = ringOk && h->mark == 1 && h->next->previous == h;
            largeBytes += head == gLargeList ? h->size : h->mapping;
            h = h->next;
        } while (h != head && ringOk);
    }
    ringOk = ringOk && largeBytes >= gKeptBytes;
    const std::size_t reserved = gReservedBytes.load();
    release(gLargeLock);
    release(gHeapListLock);
    if (freeBlocks) {
        *freeBlocks = totalFree;
    }
    if (!ringOk) {
        what = "large block ring broken";
    } else if (reserved != static_cast<std::size_t>(heaps) * kHeapSize + largeBytes) {
        what = "reserved bytes disagree with the heaps and large blocks";
    } else {
        return true;
    }
    if (problem) {
        *problem = what;
    }
    return false;
}

} // namespace VuroZiv
