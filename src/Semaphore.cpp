/*
 * A counting semaphore on a mutex and a condition variable: decrease() blocks until the count is
 * above zero and takes one, increase() adds one or more and wakes the waiters.
 */
#include <VuroZiv/Threading/Semaphore.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace VuroZiv::Threading {

class Semaphore::Impl : public ReferenceType {
public:
    // A maximum below the start count is raised to it.
    Impl(int startCount, int maxCount) : mCount(startCount), mMaxCount(std::max(startCount, maxCount)) {}

    void decrease() {
        std::unique_lock guard(mGuard);
        mAvailable.wait(guard, [this] { return mCount > 0; });
        --mCount;
    }
    void increase(int value) {
        long long prev;
        {
            std::lock_guard guard(mGuard);
            prev = mCount;
            // An increase past the maximum adds nothing: at 2 of 3, adding 2 leaves 2 and the
            // assertion fails.
            if (prev + value <= mMaxCount) {
                mCount += value;
            }
        }
        // One increase may serve several waiters; each tests the count again.
        mAvailable.notify_all();
        VZ_ASSERT(prev + value <= mMaxCount);
    }

private:
    std::mutex mGuard;
    std::condition_variable mAvailable;
    int mCount;
    int mMaxCount;
};

Semaphore Semaphore::create(int startCount, int maxCount) {
    VZ_ASSERT(startCount >= 0);
    Semaphore s;
    s.mImpl = Reference<Impl>(new Impl(startCount, maxCount));
    return s;
}

Semaphore::Semaphore() = default;
Semaphore::Semaphore(const Semaphore&) = default;
Semaphore& Semaphore::operator=(const Semaphore&) = default;
Semaphore::~Semaphore() = default;

void Semaphore::decrease() {
    mImpl->decrease();
}

void Semaphore::increase(int v) {
    VZ_ASSERT(v > 0);
    mImpl->increase(v);
}

} // namespace VuroZiv::Threading
