// Routes the program's global allocation operators to the framework's allocator. Linked only into the game
// executables (never into the sanitizer builds, whose runtimes replace these operators themselves).
#include "AllocationLog.h"

#include <VuroZiv/MemoryManager.h>

#include <new>

using VuroZiv::MemoryManager;
namespace AllocationLog = VuroZiv::AllocationLog;

namespace {

void* allocate(std::size_t size) {
    void* pointer = MemoryManager::allocate(size);
    AllocationLog::allocated(pointer, size);
    return pointer;
}

void release(void* pointer) noexcept {
    AllocationLog::released(pointer);
    MemoryManager::deallocate(pointer);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}

void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
