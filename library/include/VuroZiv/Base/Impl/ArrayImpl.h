/*
 * Owns one heap block and a count that may be smaller than the block. The first setSize()
 * allocates, later ones can only lower the count, and clear() frees the block so that the array
 * can be sized afresh. Indexing is checked against the count, while begin() and end() hand out raw
 * pointers.
 */
#pragma once

#include <VuroZiv/Assert.h>

#include <memory>
#include <utility>

namespace VuroZiv {

// A fixed-size array: its size is set once; it may shrink (destroying the tail) but never grow.
template <class T>
class Array {
public:
    Array() = default;
    explicit Array(int size) { setSize(size); }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    // The source is left without a block and with size 0, so it can be sized again.
    Array(Array&& other) noexcept
        : mElements(std::move(other.mElements)), mSize(std::exchange(other.mSize, 0)) {}
    Array& operator=(Array&& other) noexcept {
        mElements = std::move(other.mElements);
        mSize = std::exchange(other.mSize, 0);
        return *this;
    }

    void setSize(int size) {
        VZ_ASSERT(size >= 0 && "Array::setSize() : negative size.");
        // The block decides, not the count: after setSize(0) a block exists, so setSize(5) asserts
        // until clear() is called.
        if (!mElements) {
            mElements = std::make_unique<T[]>(static_cast<std::size_t>(size));
            mSize = size;
            return;
        }
        VZ_ASSERT(( size <= mSize ) && "Array::setSize() : extension is not supperted.");
        for (int i = size; i < mSize; ++i) {
            mElements[i] = T(); // the tail's resources go now
        }
        mSize = size;
    }
    int size() const { return mSize; }
    void clear() {
        mElements.reset();
        mSize = 0;
    }

    T& operator[](int i) {
        VZ_ASSERT(i >= 0 && i < mSize && "range error.");
        return mElements[i];
    }
    const T& operator[](int i) const {
        VZ_ASSERT(i >= 0 && i < mSize && "range error.");
        return mElements[i];
    }

    T* begin() { return mElements.get(); }
    T* end() { return mElements.get() + mSize; }
    const T* begin() const { return mElements.get(); }
    const T* end() const { return mElements.get() + mSize; }

private:
    std::unique_ptr<T[]> mElements;
    int mSize = 0;
};

} // namespace VuroZiv
