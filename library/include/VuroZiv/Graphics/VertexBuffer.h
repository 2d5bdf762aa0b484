#pragma once

#include <VuroZiv/Graphics/Vertex.h>
#include <VuroZiv/ReferenceType.h>

namespace VuroZiv::Graphics {

// A shared buffer of vertices. Written in memory while locked; what was written goes to the device on unlock.
class VertexBuffer {
public:
    static VertexBuffer create(int capacity);

    VertexBuffer();
    VertexBuffer(const VertexBuffer& other);
    VertexBuffer(VertexBuffer&& other) noexcept;
    VertexBuffer& operator=(const VertexBuffer& other);
    VertexBuffer& operator=(VertexBuffer&& other) noexcept;
    ~VertexBuffer();

    int capacity() const;
    // Enlarges the buffer, keeping its contents (the renderer grows instead of overflowing).
    void reserve(int capacity);
    Vertex* lock();
    // usedCount: how many vertices from the start were written and will be drawn.
    void unlock(int usedCount);
    const Vertex* data() const;

    void release();
    explicit operator bool() const { return static_cast<bool>(mImpl); }
    bool operator==(const VertexBuffer& other) const { return mImpl == other.mImpl; }

    class Impl;
    Impl* impl() const { return mImpl.pointer(); }

private:
    explicit VertexBuffer(Impl* adopted);
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Graphics
