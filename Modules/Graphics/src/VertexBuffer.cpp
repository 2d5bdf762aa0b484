/*
 * Passes a vertex buffer's calls on to its Impl, which holds the vertices, the used count and a
 * dirty flag. A caller writes through the pointer from lock, then gives unlock the number of
 * vertices used, which marks the contents as changed.
 */
#include "VertexBufferImpl.h"

#include "ManagerImpl.h"

#include <VuroZiv/Assert.h>

namespace VuroZiv::Graphics {

// The manager may be gone before the last buffer is, hence the test.
VertexBuffer::Impl::~Impl() {
    if (gManagerImpl) {
        gManagerImpl->forgetVertexBuffer(this);
    }
}

VertexBuffer VertexBuffer::create(int capacity) {
    VZ_ASSERT(capacity >= 0 && "VertexBuffer capacity must not be negative.");
    VertexBuffer buffer(new Impl);
    buffer.mImpl->mVertices.resize(std::size_t(capacity));
    return buffer;
}

VertexBuffer::VertexBuffer() = default;
VertexBuffer::VertexBuffer(Impl* adopted) : mImpl(adopted) {}
VertexBuffer::VertexBuffer(const VertexBuffer& other) = default;
VertexBuffer::VertexBuffer(VertexBuffer&& other) noexcept = default;
VertexBuffer& VertexBuffer::operator=(const VertexBuffer& other) = default;
VertexBuffer& VertexBuffer::operator=(VertexBuffer&& other) noexcept = default;
VertexBuffer::~VertexBuffer() = default;

int VertexBuffer::capacity() const {
    return int(mImpl->mVertices.size());
}

// Only ever grows. Growing may move the vertices, so a pointer taken earlier from lock or data
// must be fetched again.
void VertexBuffer::reserve(int capacity) {
    if (capacity > this->capacity()) {
        mImpl->mVertices.resize(std::size_t(capacity));
    }
}

Vertex* VertexBuffer::lock() {
    return mImpl->mVertices.data();
}

void VertexBuffer::unlock(int usedCount) {
    Impl& impl = mImpl.get();
    VZ_ASSERT(usedCount >= 0 && usedCount <= int(impl.mVertices.size()) &&
              "VertexBuffer::unlock : bad count.");
    impl.mUsed = usedCount;
    impl.mDirty = true;
}

const Vertex* VertexBuffer::data() const {
    return mImpl->mVertices.data();
}

void VertexBuffer::release() {
    mImpl.release();
}

} // namespace VuroZiv::Graphics
