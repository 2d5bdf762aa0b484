#pragma once

#include <VuroZiv/ReferenceType.h>

namespace VuroZiv::Threading {

// A lock that any thread may release (a count-1 semaphore, not bound to an owner). Empty until create().
class Mutex {
public:
    static Mutex create();

    Mutex();
    Mutex(const Mutex&);
    Mutex& operator=(const Mutex&);
    ~Mutex();

    void lock();
    void unlock(); // unlocking an unlocked mutex is an assertion
    explicit operator bool() const { return static_cast<bool>(mImpl); }

    class Impl;

private:
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Threading
