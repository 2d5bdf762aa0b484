#include "LargeBlocks.h"

#include "AllocatorLock.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/MemoryManager.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <sys/mman.h>

namespace VuroZiv::LargeBlocks {

namespace {

using AllocatorLock::acquire;
using AllocatorLock::release;

constexpr std::size_t PAGE = 4096;
constexpr std::uint32_t REGION_PAGES = MemoryManager::LARGE_REGION / PAGE;
// The region is made readable and writable this much at a time, as far as its blocks have reached.
constexpr std::size_t COMMIT_STEP = 8 * 1048576;
// Free ranges lie between live blocks, so there are at most one more of them than blocks: a region holding
// FREE_SLOTS - 1 blocks places the next one on its own mapping, and the table never overflows.
constexpr int FREE_SLOTS = 1024;

// A large block: its pages, whose first bytes hold this header; the user pointer lies LARGE_HEADER bytes in.
// The 32-bit word just before the pointer has bit 0 set, which a used heap block's size word never has.
struct Header {
    Header* previous;
    Header* next;
    std::size_t size;  // the request rounded to 16
    std::size_t bytes; // its pages
    std::uint32_t unused[3];
    std::uint32_t mark; // bit 0 set
};
constexpr std::size_t LARGE_HEADER = sizeof(Header);
static_assert(LARGE_HEADER % MemoryManager::ALIGNMENT == 0);

struct FreeRange {
    std::uint32_t first; // page number in the region
    std::uint32_t pages;
};

// All zero at program start, like the rest of the manager; guarded by gLock.
std::atomic<std::uint32_t> gLock;
Header* gLive; // ring of the live blocks, region and own mappings alike
unsigned char* gRegion;
bool gRegionRefused; // the system would not reserve it: every block is mapped on its own
std::size_t gCommitted;
// Free ranges of the region in address order, never two side by side.
FreeRange gFree[FREE_SLOTS];
int gFreeNumber;
int gRegionBlocks;
// One bit per region page the system may hold: set when a block is placed over it, cleared when a free
// range is given back.
std::uint64_t gResident[REGION_PAGES / 64];
std::size_t gResidentPages;
std::size_t gOwnMappingBytes; // the blocks on mappings of their own
std::size_t gInUse;           // the pages of every live block
std::size_t gHighWater;       // the most gInUse has come to
// Copies of the figures for readers that do not take the lock.
std::atomic<std::size_t> gHeld;
std::atomic<std::size_t> gInUseShown;

void publishHeld() {
    gHeld.store(gResidentPages * PAGE + gOwnMappingBytes, std::memory_order_relaxed);
    gInUseShown.store(gInUse, std::memory_order_relaxed);
}

bool inRegion(const void* p) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    return gRegion && bytes >= gRegion && bytes < gRegion + MemoryManager::LARGE_REGION;
}

// Counts the set bits of pages [first, first + pages), and sets or clears them all when told to.
enum class Bits { count, set, clear };
std::size_t residentIn(std::uint32_t first, std::uint32_t pages, Bits change) {
    std::size_t counted = 0;
    std::uint32_t page = first;
    const std::uint32_t end = first + pages;
    while (page < end) {
        const std::uint32_t word = page / 64;
        const std::uint32_t low = page % 64;
        const std::uint32_t high = std::min<std::uint32_t>(64, low + (end - page));
        const std::uint64_t mask = (high == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << high) - 1) &
                                   ~((std::uint64_t{1} << low) - 1);
        counted += static_cast<std::size_t>(std::popcount(gResident[word] & mask));
        if (change == Bits::set) {
            gResident[word] |= mask;
        } else if (change == Bits::clear) {
            gResident[word] &= ~mask;
        }
        page += high - low;
    }
    return counted;
}

void addToRing(Header* header) {
    if (gLive) {
        header->previous = gLive->previous;
        header->next = gLive;
        gLive->previous->next = header;
        gLive->previous = header;
    } else {
        header->previous = header->next = header;
    }
    gLive = header;
}

void removeFromRing(Header* header) {
    if (header->next == header) {
        gLive = nullptr;
        return;
    }
    header->previous->next = header->next;
    header->next->previous = header->previous;
    if (gLive == header) {
        gLive = header->next;
    }
}

void reserveRegion() {
    void* p = mmap(nullptr, MemoryManager::LARGE_REGION, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        gRegionRefused = true;
        return;
    }
    // Pages are counted one by one, and a free range gives back exactly its own.
    madvise(p, MemoryManager::LARGE_REGION, MADV_NOHUGEPAGE);
    gRegion = static_cast<unsigned char*>(p);
    gFree[0] = {0, REGION_PAGES};
    gFreeNumber = 1;
}

// Returns pages [first, first + pages) to the free table, merged with the ranges beside them.
void addFree(std::uint32_t first, std::uint32_t pages) {
    const FreeRange* at = std::lower_bound(gFree, gFree + gFreeNumber, first,
                                           [](const FreeRange& r, std::uint32_t f) { return r.first < f; });
    const int i = static_cast<int>(at - gFree);
    const bool joinsBefore = i > 0 && gFree[i - 1].first + gFree[i - 1].pages == first;
    const bool joinsAfter = i < gFreeNumber && first + pages == gFree[i].first;
    if (joinsBefore && joinsAfter) {
        gFree[i - 1].pages += pages + gFree[i].pages;
        std::copy(gFree + i + 1, gFree + gFreeNumber, gFree + i);
        --gFreeNumber;
    } else if (joinsBefore) {
        gFree[i - 1].pages += pages;
    } else if (joinsAfter) {
        gFree[i] = {first, pages + gFree[i].pages};
    } else {
        std::copy_backward(gFree + i, gFree + gFreeNumber, gFree + gFreeNumber + 1);
        gFree[i] = {first, pages};
        ++gFreeNumber;
    }
}

// Gives back the resident pages of free range i (one call over the span from its first resident page to
// its last), and returns how many there were.
std::size_t giveBack(int i) {
    const FreeRange r = gFree[i];
    const std::uint32_t end = std::min<std::uint32_t>(r.first + r.pages, gCommitted / PAGE);
    std::uint32_t low = r.first;
    while (low < end && !((gResident[low / 64] >> (low % 64)) & 1)) {
        ++low;
    }
    std::uint32_t high = end;
    while (high > low && !((gResident[(high - 1) / 64] >> ((high - 1) % 64)) & 1)) {
        --high;
    }
    if (low >= high) {
        return 0;
    }
    madvise(gRegion + std::size_t{low} * PAGE, std::size_t{high - low} * PAGE, MADV_DONTNEED);
    const std::size_t given = residentIn(low, high - low, Bits::clear);
    gResidentPages -= given;
    return given;
}

std::size_t residentOfFree(int i) {
    const FreeRange r = gFree[i];
    const std::uint32_t committedPages = static_cast<std::uint32_t>(gCommitted / PAGE);
    if (r.first >= committedPages) {
        return 0;
    }
    return residentIn(r.first, std::min(r.pages, committedPages - r.first), Bits::count);
}

// Freed pages stay for the next blocks, which then cost no system call and no page fault; but the pages
// held for large blocks may come to at most an eighth more than the most that were ever in use. Beyond that,
// the free ranges holding the most pages give them back first, so that few calls give back much.
void trimToHighWater() {
    const std::size_t allowed = gHighWater + gHighWater / 8;
    while (gResidentPages * PAGE + gOwnMappingBytes > allowed) {
        int most = -1;
        std::size_t mostPages = 0;
        for (int i = 0; i < gFreeNumber; ++i) {
            const std::size_t pages = residentOfFree(i);
            if (pages > mostPages) {
                most = i;
                mostPages = pages;
            }
        }
        if (most < 0 || giveBack(most) == 0) {
            return;
        }
    }
}

// Places `pages` pages in the region's best fitting free range (the smallest that holds them, the lowest of
// equals), at its start; returns null when the region cannot place them. Under the lock.
Header* placeInRegion(std::uint32_t pages) {
    if (!gRegion && !gRegionRefused) {
        reserveRegion();
    }
    if (!gRegion || gRegionBlocks >= FREE_SLOTS - 1) {
        return nullptr;
    }
    int best = -1;
    for (int i = 0; i < gFreeNumber; ++i) {
        if (gFree[i].pages >= pages && (best < 0 || gFree[i].pages < gFree[best].pages)) {
            best = i;
        }
    }
    if (best < 0) {
        return nullptr;
    }
    const std::uint32_t first = gFree[best].first;
    const std::size_t end = (std::size_t{first} + pages) * PAGE;
    if (end > gCommitted) {
        const std::size_t to = std::min(MemoryManager::LARGE_REGION, std::max(end, gCommitted + COMMIT_STEP));
        if (mprotect(gRegion + gCommitted, to - gCommitted, PROT_READ | PROT_WRITE) != 0) {
            return nullptr;
        }
        gCommitted = to;
    }
    if (gFree[best].pages == pages) {
        std::copy(gFree + best + 1, gFree + gFreeNumber, gFree + best);
        --gFreeNumber;
    } else {
        gFree[best] = {first + pages, gFree[best].pages - pages};
    }
    gResidentPages += pages - residentIn(first, pages, Bits::set);
    ++gRegionBlocks;
    auto* header = reinterpret_cast<Header*>(gRegion + std::size_t{first} * PAGE);
    header->bytes = std::size_t{pages} * PAGE;
    return header;
}

Header* mapOwn(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        return nullptr;
    }
    auto* header = static_cast<Header*>(p);
    header->bytes = bytes;
    return header;
}

} // namespace

void* allocate(std::size_t size) {
    const std::size_t rounded = (size + 15) & ~std::size_t{15};
    const std::size_t bytes = (rounded + LARGE_HEADER + PAGE - 1) & ~(PAGE - 1);
    const bool representable = rounded >= size && bytes > rounded;
    VZ_ASSERT(representable && "MemoryManager : No Memory!");
    Header* header = nullptr;
    bool own = bytes > MemoryManager::LARGE_REGION_LARGEST;
    if (!own) {
        acquire(gLock);
        header = placeInRegion(static_cast<std::uint32_t>(bytes / PAGE));
        own = header == nullptr;
        release(gLock);
    }
    if (own) {
        header = mapOwn(bytes); // outside the lock: a fresh mapping of this size is a slow call
    }
    VZ_ASSERT(header && "MemoryManager : No Memory!");
    header->size = rounded;
    header->mark = 1;
    acquire(gLock);
    addToRing(header);
    if (own) {
        gOwnMappingBytes += bytes;
    }
    gInUse += bytes;
    gHighWater = std::max(gHighWater, gInUse);
    trimToHighWater();
    publishHeld();
    release(gLock);
    return reinterpret_cast<unsigned char*>(header) + LARGE_HEADER;
}

void deallocate(void* pointer) {
    auto* header = reinterpret_cast<Header*>(static_cast<unsigned char*>(pointer) - LARGE_HEADER);
    acquire(gLock);
    removeFromRing(header);
    const std::size_t bytes = header->bytes;
    gInUse -= bytes;
    const bool own = !inRegion(header);
    if (own) {
        gOwnMappingBytes -= bytes;
    } else {
        addFree(static_cast<std::uint32_t>((reinterpret_cast<unsigned char*>(header) - gRegion) / PAGE),
                static_cast<std::uint32_t>(bytes / PAGE));
        --gRegionBlocks;
    }
    publishHeld();
    release(gLock);
    if (own) {
        const bool succeeded = munmap(header, bytes) == 0;
        VZ_ASSERT(succeeded && "MemoryManager : Deallocation failed! The pointer must be invalid.");
    }
}

std::size_t heldBytes() {
    return gHeld.load(std::memory_order_relaxed);
}

std::size_t inUseBytes() {
    return gInUseShown.load(std::memory_order_relaxed);
}

void releaseFreePages() {
    acquire(gLock);
    for (int i = 0; i < gFreeNumber; ++i) {
        giveBack(i);
    }
    publishHeld();
    release(gLock);
}

bool validate(std::string& problem) {
    char text[200];
    auto fail = [&](const char* what, const void* at) {
        std::snprintf(text, sizeof(text), "large block %p: %s", at, what);
        problem = text;
        return false;
    };
    acquire(gLock);
    struct Unlock {
        ~Unlock() { release(gLock); }
    } unlock;
    std::size_t inUse = 0;
    std::size_t own = 0;
    std::size_t regionPages = 0;
    int regionBlocks = 0;
    if (Header* head = gLive) {
        Header* h = head;
        do {
            if (h->mark != 1 || h->next->previous != h || h->bytes % PAGE != 0 ||
                h->size + LARGE_HEADER > h->bytes) {
                return fail("header damaged", h);
            }
            inUse += h->bytes;
            if (inRegion(h)) {
                const auto first =
                    static_cast<std::uint32_t>((reinterpret_cast<unsigned char*>(h) - gRegion) / PAGE);
                const auto pages = static_cast<std::uint32_t>(h->bytes / PAGE);
                if (std::size_t{first} * PAGE + h->bytes > gCommitted) {
                    return fail("block beyond the region's usable part", h);
                }
                if (residentIn(first, pages, Bits::count) != pages) {
                    return fail("block over pages counted as given back", h);
                }
                const FreeRange* after =
                    std::upper_bound(gFree, gFree + gFreeNumber, first,
                                     [](std::uint32_t f, const FreeRange& r) { return f < r.first; });
                const bool overlapsBefore = after > gFree && (after - 1)->first + (after - 1)->pages > first;
                const bool overlapsAfter = after < gFree + gFreeNumber && after->first < first + pages;
                if (overlapsBefore || overlapsAfter) {
                    return fail("block overlaps a free range", h);
                }
                regionPages += pages;
                ++regionBlocks;
            } else {
                own += h->bytes;
            }
            h = h->next;
        } while (h != head);
    }
    std::size_t freePages = 0;
    for (int i = 0; i < gFreeNumber; ++i) {
        const FreeRange r = gFree[i];
        if (r.pages == 0 || r.first + r.pages > REGION_PAGES ||
            (i > 0 && gFree[i - 1].first + gFree[i - 1].pages >= r.first)) {
            return fail("free ranges out of order, empty or side by side",
                        gRegion + std::size_t{r.first} * PAGE);
        }
        freePages += r.pages;
    }
    if (gRegion && (regionPages + freePages != REGION_PAGES || regionBlocks != gRegionBlocks)) {
        return fail("blocks and free ranges do not tile the region", gRegion);
    }
    if (residentIn(0, REGION_PAGES, Bits::count) != gResidentPages) {
        return fail("page map disagrees with the count of held pages", gRegion);
    }
    if (inUse != gInUse || own != gOwnMappingBytes || gHeld.load() != gResidentPages * PAGE + own) {
        return fail("held bytes disagree with the blocks", gLive);
    }
    return true;
}

} // namespace VuroZiv::LargeBlocks
