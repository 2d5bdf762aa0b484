// Routes the program's global allocation operators to the framework's allocator. Linked only into the game
// executables (never into the sanitizer builds, whose runtimes replace these operators themselves).
#include <VuroZiv/MemoryManager.h>

#include <new>

using VuroZiv::MemoryManager;

void* operator new(std::size_t size) {
    return MemoryManager::allocate(size);
}
void* operator new[](std::size_t size) {
    return MemoryManager::allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return MemoryManager::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}

void operator delete(void* p) noexcept {
    MemoryManager::deallocate(p);
}
void operator delete[](void* p) noexcept {
    MemoryManager::deallocate(p);
}
void operator delete(void* p, std::size_t) noexcept {
    MemoryManager::deallocate(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    MemoryManager::deallocate(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    MemoryManager::deallocate(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    MemoryManager::deallocate(p);
}
