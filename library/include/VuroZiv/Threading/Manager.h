#pragma once

#include <cstdint>

namespace VuroZiv::Threading {

class Thread;
class Event;

// The worker pool: cores + 1 + extra threads, one step below normal priority, sleeping while idle.
class Manager {
public:
    static void create(int extraThreadNumber);
    // As create(), with the affinity mask given instead of read from the process (tests).
    static void create(int extraThreadNumber, std::uint64_t affinityMask);
    static void destroy(); // jobs still queued are not run
    static bool exists();

    static int getCoreNumber();
    static int getWorkerNumber();

    // The core count the pool derives from a process affinity mask: bit 0 is always counted, then every set
    // bit among bits 1 to 31.
    static int coreNumberFromAffinity(std::uint64_t mask);

    // Queues a job and its completion event (used by Thread::start).
    static void enqueue(Thread* thread, const Event& done);
};

} // namespace VuroZiv::Threading
