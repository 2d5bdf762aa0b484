#pragma once

#include <VuroZiv/Threading/Event.h>

namespace VuroZiv::Threading {

// A job run on the worker pool. A derived class must wait() for its run in its own destructor: destroying a
// thread whose run is pending or unwaited is an assertion.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void operator()() = 0;

    // Waits for any previous run, then queues a new one.
    void start();
    // Waits for the pending run, if any, and forgets it.
    void wait();
    // True once the run has ended (or none was started); the thread may then be destroyed.
    bool isFinished();

protected:
    ~Thread() noexcept(false);

private:
    Event mImpl; // exists while a run is pending, running or unwaited; set at its end
};

} // namespace VuroZiv::Threading
