#pragma once

#include <VuroZiv/Assert.h>

#include <atomic>
#include <utility>

namespace VuroZiv {

// Base of every shared framework object: the last release frees it.
class ReferenceType {
public:
    ReferenceType() = default;
    ReferenceType(const ReferenceType&) = delete;
    ReferenceType& operator=(const ReferenceType&) = delete;

    void refer() { mReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    // Returns the count left; the caller deletes the object at 0.
    int release() { return mReferenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int referenceCount() const { return mReferenceCount.load(std::memory_order_relaxed); }

protected:
    virtual ~ReferenceType() = default;
    template <class T>
    friend class Reference;

private:
    std::atomic<int> mReferenceCount{1};
};

// A one-pointer handle on a ReferenceType implementation: copying adds a reference, the last release frees
// it, and using an empty handle is the "This is Empty Object." assertion.
template <class T>
class Reference {
public:
    Reference() = default;
    // Takes over the first reference of a freshly created object.
    explicit Reference(T* adopted) : mImpl(adopted) {}
    Reference(const Reference& other) : mImpl(other.mImpl) {
        if (mImpl) {
            mImpl->refer();
        }
    }
    Reference(Reference&& other) noexcept : mImpl(std::exchange(other.mImpl, nullptr)) {}
    Reference& operator=(Reference other) noexcept {
        std::swap(mImpl, other.mImpl);
        return *this;
    }
    ~Reference() { release(); }

    void release() {
        if (mImpl && mImpl->release() == 0) {
            delete mImpl;
        }
        mImpl = nullptr;
    }

    T* operator->() const { return &get(); }
    T& get() const {
        VZ_ASSERT(mImpl && "This is Empty Object.");
        return *mImpl;
    }
    T* pointer() const { return mImpl; }
    explicit operator bool() const { return mImpl != nullptr; }
    bool operator==(const Reference& other) const { return mImpl == other.mImpl; }

private:
    T* mImpl = nullptr;
};

} // namespace VuroZiv
