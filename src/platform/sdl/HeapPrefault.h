#pragma once

#include <cstddef>

namespace VuroZiv::Platform {

// Free memory at the top of a thread's C heap whose pages another thread faults in before the heap's owner
// needs them. A fresh page costs a fault on first touch, and on a virtual machine a fault costs tens of
// microseconds: the graphics driver's start touches megabytes of fresh heap on the main thread, while a core
// is idle.
class HeapPrefault {
public:
    HeapPrefault() = default;

    // Grows the calling thread's heap by about `bytes` that stay free at its top, for its next allocations.
    // Empty where the C library gives no such heap.
    static HeapPrefault grow(std::size_t bytes);

    // Faults the pages in from any thread without changing what they hold, so the owner may be using them
    // meanwhile. False where the system cannot (Linux before 5.14).
    bool faultIn() const;

    const char* begin() const { return mBegin; }
    std::size_t size() const { return mSize; }

private:
    HeapPrefault(char* begin, std::size_t size) : mBegin(begin), mSize(size) {}

    char* mBegin = nullptr;
    std::size_t mSize = 0;
};

} // namespace VuroZiv::Platform
