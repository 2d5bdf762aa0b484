/*
 * Builds a lock from a count that is 1 while free and 0 while held: lock() sleeps until it is 1,
 * and unlock() restores it and wakes one waiter. No owner is recorded, so a thread that locks
 * twice waits for another's unlock().
 */
#include <VuroZiv/Threading/Mutex.h>

#include <condition_variable>
#include <mutex>

namespace VuroZiv::Threading {

class Mutex::Impl : public ReferenceType {
public:
    void lock() {
        std::unique_lock guard(mGuard);
        mFree.wait(guard, [this] { return mCount > 0; });
        mCount = 0;
    }
    void unlock() {
        int prev;
        {
            std::lock_guard guard(mGuard);
            prev = mCount;
            mCount = 1;
        }
        mFree.notify_one();
        // prev is 1 when the lock was already free.
        VZ_ASSERT(prev == 0 && "unlock() is called twice! Check lock-unlock pair.");
    }

private:
    std::mutex mGuard;
    std::condition_variable mFree;
    int mCount = 1;
};

Mutex Mutex::create() {
    Mutex m;
    m.mImpl = Reference<Impl>(new Impl);
    return m;
}

Mutex::Mutex() = default;
Mutex::Mutex(const Mutex&) = default;
Mutex& Mutex::operator=(const Mutex&) = default;
Mutex::~Mutex() = default;

void Mutex::lock() {
    mImpl->lock();
}
void Mutex::unlock() {
    mImpl->unlock();
}

} // namespace VuroZiv::Threading
