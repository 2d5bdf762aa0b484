#pragma once

#include <VuroZiv/ReferenceType.h>

namespace VuroZiv::Threading {

// A counting semaphore with a maximum. Empty until create().
class Semaphore {
public:
    static Semaphore create(int startCount, int maxCount);

    Semaphore();
    Semaphore(const Semaphore&);
    Semaphore& operator=(const Semaphore&);
    ~Semaphore();

    void decrease(); // waits for one count
    void increase(int value = 1);
    explicit operator bool() const { return static_cast<bool>(mImpl); }

    class Impl;

private:
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Threading
