#pragma once

#include <VuroZiv/Graphics/VertexBuffer.h>
#include <VuroZiv/ReferenceType.h>

#include <memory>
#include <utility>
#include <vector>

namespace VuroZiv::Graphics {

// Vertices are always written before they are read: a store that grows leaves the new ones unset, so that
// a renderer made with room for thousands of vertices touches only the memory its frames fill.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class VertexBuffer::Impl : public ReferenceType {
public:
    ~Impl() override;

    std::vector<Vertex, UnsetAllocator<Vertex>> mVertices;
    int mUsed = 0;
    // Device side, kept by the graphics manager.
    int mDeviceId = 0;
    bool mDirty = true;
};

} // namespace VuroZiv::Graphics
