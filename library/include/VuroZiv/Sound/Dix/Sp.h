#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace Dix {

namespace Impl {

// The shared cell of an sp: the object, its use count, the cell's own count and how to delete the object.
struct SpCell {
    void* object;
    std::atomic<int> useCount;
    std::atomic<int> cellCount;
    bool isArray;
    void (*destroy)(void* object, bool isArray);
};

} // namespace Impl

// A reference-counted pointer. Copies share one cell; the last use deletes the object (with delete[] when it
// was adopted as an array), the last reference to the cell deletes the cell. An sp of a derived class
// converts to an sp of its base.
template <class T>
class sp {
public:
    sp() = default;
    explicit sp(T* object, bool isArray = false) {
        if (object) {
            mCell = new Impl::SpCell{object, {1}, {1}, isArray, &destroyAs};
            mObject = object;
        }
    }
    sp(const sp& other) : mCell(other.mCell), mObject(other.mObject) { addReference(); }
    sp(sp&& other) noexcept
        : mCell(std::exchange(other.mCell, nullptr)), mObject(std::exchange(other.mObject, nullptr)) {}
    template <class U>
    sp(const sp<U>& other) : mCell(other.mCell), mObject(other.mObject) {
        addReference();
    }
    sp& operator=(sp other) noexcept {
        std::swap(mCell, other.mCell);
        std::swap(mObject, other.mObject);
        return *this;
    }
    ~sp() { reset(); }

    void reset() {
        if (mCell) {
            if (mCell->useCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                mCell->destroy(mCell->object, mCell->isArray);
                mCell->object = nullptr;
            }
            if (mCell->cellCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                delete mCell;
            }
        }
        mCell = nullptr;
        mObject = nullptr;
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    T& operator[](std::size_t i) const { return mObject[i]; }
    explicit operator bool() const { return mObject != nullptr; }
    int useCount() const { return mCell ? mCell->useCount.load(std::memory_order_relaxed) : 0; }
    bool isArray() const { return mCell && mCell->isArray; }

private:
    template <class U>
    friend class sp;

    static void destroyAs(void* object, bool isArray) {
        if (isArray) {
            delete[] static_cast<T*>(object);
        } else {
            delete static_cast<T*>(object);
        }
    }
    void addReference() {
        if (mCell) {
            mCell->useCount.fetch_add(1, std::memory_order_relaxed);
            mCell->cellCount.fetch_add(1, std::memory_order_relaxed);
        }
    }

    Impl::SpCell* mCell = nullptr;
    T* mObject = nullptr;
};

} // namespace Dix
