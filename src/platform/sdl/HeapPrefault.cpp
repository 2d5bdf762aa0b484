#include "HeapPrefault.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

// Where another allocator stands in for glibc's (the sanitizers bring their own), the heap is not grown.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VZ_GLIBC_HEAP 1
#endif

namespace VuroZiv::Platform {

#ifdef VZ_GLIBC_HEAP
namespace {

// Allocates and frees through calls the compiler cannot fold away: only their side effects on the heap count.
void* volatile gBlock = nullptr;

} // namespace
#endif

HeapPrefault HeapPrefault::grow(std::size_t bytes) {
#ifdef VZ_GLIBC_HEAP
    // glibc maps blocks above its mmap threshold apart from the heap, and once such a block is freed it
    // raises the threshold to the block's size and keeps up to twice that free at the heap's top (mallopt(3),
    // the dynamic mmap threshold): the state it reaches by itself when the first large picture goes. A block
    // allocated after that, a little smaller, comes from the heap, and freed it stays there at the top for
    // what comes next. (The threshold rises no higher than 32 MB on 64-bit systems: larger stretches are not
    // kept.)
    const std::size_t below = bytes - bytes / 16;
    gBlock = std::malloc(bytes);
    std::free(gBlock);
    gBlock = std::malloc(below);
    char* const block = static_cast<char*>(gBlock);
    std::free(gBlock);
    gBlock = nullptr;
    if (!block) {
        return {};
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + below) & ~(page - 1);
    if (end <= first) {
        return {};
    }
    return {reinterpret_cast<char*>(first), end - first};
#else
    (void)bytes;
    return {};
#endif
}

bool HeapPrefault::faultIn() const {
#ifdef MADV_POPULATE_WRITE
    // Faulting in for writing, as a first write would, but without the write: safe beside the owner's use.
    return mSize > 0 && madvise(mBegin, mSize, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

} // namespace VuroZiv::Platform
