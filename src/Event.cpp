/*
 * A one-way signal between threads: set() raises a flag that nothing here lowers again, and wait()
 * blocks until it is up. create() allocates the Impl that set(), wait() and isSet() work on.
 */
#include <VuroZiv/Threading/Event.h>

#include <condition_variable>
#include <mutex>

namespace VuroZiv::Threading {

class Event::Impl : public ReferenceType {
public:
    explicit Impl(bool set) : mSet(set) {}

    void set() {
        {
            std::lock_guard guard(mGuard);
            mSet = true;
        }
        mChanged.notify_all();
    }
    void wait() {
        std::unique_lock guard(mGuard);
        // The predicate is tested before sleeping, so a wait after set() returns at once, and a
        // spurious wakeup sleeps again.
        mChanged.wait(guard, [this] { return mSet; });
    }
    bool isSet() {
        std::lock_guard guard(mGuard);
        return mSet;
    }

private:
    std::mutex mGuard;
    std::condition_variable mChanged;
    bool mSet;
};

Event Event::create(bool initiallySet) {
    Event e;
    e.mImpl = Reference<Impl>(new Impl(initiallySet));
    return e;
}

Event::Event() = default;
Event::Event(const Event&) = default;
Event& Event::operator=(const Event&) = default;
Event::~Event() = default;

void Event::set() {
    mImpl->set();
}
void Event::wait() {
    mImpl->wait();
}
bool Event::isSet() const {
    return mImpl->isSet();
}

} // namespace VuroZiv::Threading
