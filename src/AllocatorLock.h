#pragma once

#include <atomic>
#include <cstdint>
#include <sched.h>
#include <sys/single_threaded.h>

// The allocator's spin locks: a 32-bit word, 0 free and 1 held, that needs no construction.
namespace VuroZiv::AllocatorLock {

// While the process has a single thread, no other thread can hold or take a lock, so the lock word is set
// and cleared with plain stores instead of a bus-locked exchange, which costs as much as the rest of a small
// allocation. The word is still kept, so a heap its own thread has locked stays locked. The C library clears
// the flag in the thread that creates the second thread, before that thread runs, and never sets it again
// while other threads may be in here.
inline bool alone() {
    return __libc_single_threaded != 0;
}

inline void acquire(std::atomic<std::uint32_t>& lock) {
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

inline bool tryAcquire(std::atomic<std::uint32_t>& lock) {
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

inline void release(std::atomic<std::uint32_t>& lock) {
    lock.store(0, std::memory_order_release);
}

} // namespace VuroZiv::AllocatorLock
