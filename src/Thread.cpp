/*
 * Runs a thread object through Manager, with a new event for each start. start() first waits for
 * the run before; wait() or a true isFinished() drops the event, as the destructor demands.
 */
#include <VuroZiv/Threading/Manager.h>
#include <VuroZiv/Threading/Thread.h>

namespace VuroZiv::Threading {

void Thread::start() {
    wait();
    mImpl = Event::create(false);
    Manager::enqueue(this, mImpl);
}

void Thread::wait() {
    if (mImpl) {
        mImpl.wait();
        mImpl = Event();
    }
}

bool Thread::isFinished() {
    if (mImpl && !mImpl.isSet()) {
        return false;
    }
    mImpl = Event();
    return true;
}

Thread::~Thread() noexcept(false) {
    VZ_ASSERT(!mImpl && "You must call wait() or isFinished() before destruction.");
}

} // namespace VuroZiv::Threading
