/*
 * Runs queued jobs on a fixed pool of threads sized from the process's CPU affinity. A job and its
 * event are queued under a lock and a semaphore is raised; a worker that wakes takes the front
 * job, runs it outside the lock and sets the event. The pool sits behind one global pointer, so it
 * must be created before jobs are queued or counts are asked for. Destroying it raises a quit
 * flag, read under the same lock, and joins the workers.
 */
#include <VuroZiv/RunFailure.h>
#include <VuroZiv/Threading/Event.h>
#include <VuroZiv/Threading/Manager.h>
#include <VuroZiv/Threading/Mutex.h>
#include <VuroZiv/Threading/Semaphore.h>
#include <VuroZiv/Threading/Thread.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <deque>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace VuroZiv::Threading {

namespace {

struct Worker {
    std::thread thread;
    std::atomic<bool> ended{false};
};

class ManagerImpl {
public:
    ManagerImpl(int extraThreadNumber, std::uint64_t affinityMask)
        : mJobs(Semaphore::create(0, 0x7FFFFFFF)), mQueueLock(Mutex::create()),
          mCoreNumber(Manager::coreNumberFromAffinity(affinityMask)) {
        // With mask 0xF and no extra threads, mCoreNumber is 4 and five workers start.
        const int workerNumber = extraThreadNumber + mCoreNumber + 1;
        for (int i = 0; i < workerNumber; ++i) {
            auto worker = std::make_unique<Worker>();
            // The worker sits on the heap, so this pointer stays valid when the vector takes
            // ownership or grows.
            worker->thread = std::thread(&ManagerImpl::work, this, worker.get());
            mWorkers.push_back(std::move(worker));
        }
    }

    ~ManagerImpl() {
        mQueueLock.lock();
        mQuit = true;
        mQueueLock.unlock();
        for (auto& worker : mWorkers) {
            // Whichever worker wakes first takes a permit, not necessarily this one, so permits
            // are added until this one reports its end.
            while (!worker->ended.load(std::memory_order_acquire)) {
                mJobs.increase(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            worker->thread.join();
        }
    }

    void enqueue(Thread* thread, const Event& done) {
        mQueueLock.lock();
        // Only the pointer is queued: the Thread object must outlive its run. The entry goes in
        // before the permit, so the worker woken for it finds it.
        mQueue.emplace_back(thread, done);
        mQueueLock.unlock();
        mJobs.increase(1);
    }

    int coreNumber() const { return mCoreNumber; }
    int workerNumber() const { return static_cast<int>(mWorkers.size()); }

private:
    void work(Worker* self) {
        // One step below normal: the loader must never take time from the main thread's frame.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 1);
        for (;;) {
            mJobs.decrease();
            mQueueLock.lock();
            // Tested before the queue, so jobs still waiting at destruction are not run and their
            // events are not set.
            if (mQuit) {
                mQueueLock.unlock();
                break;
            }
            if (mQueue.empty()) { // a wake-up without a job
                mQueueLock.unlock();
                continue;
            }
            auto [thread, done] = std::move(mQueue.front());
            mQueue.pop_front();
            mQueueLock.unlock();
            // A fault in a job must not end the process from here: the main thread ends the run in order.
            try {
                (*thread)();
            } catch (...) {
                RunFailure::keepFromThread("worker");
            }
            // Reached after a failed job too, so a waiter is released either way.
            done.set();
        }
        self->ended.store(true, std::memory_order_release);
    }

    std::vector<std::unique_ptr<Worker>> mWorkers;
    bool mQuit = false;
    Semaphore mJobs;
    Mutex mQueueLock;
    std::deque<std::pair<Thread*, Event>> mQueue;
    int mCoreNumber;
};

ManagerImpl* gManagerImpl = nullptr;

std::uint64_t processAffinityMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        // If the affinity cannot be read, CPU 0 alone is assumed, which counts as one core.
        return 1;
    }
    std::uint64_t mask = 0;
    for (int cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            mask |= std::uint64_t{1} << cpu;
        }
    }
    return mask;
}

} // namespace

int Manager::coreNumberFromAffinity(std::uint64_t mask) {
    // Bit 0 counts as set whether it is or not, so the result is at least 1; bits from 32 up are
    // ignored. Both 0xF and 0xE give 1 + 3 = 4.
    return 1 + std::popcount(mask & 0xFFFFFFFEu);
}

void Manager::create(int extraThreadNumber) {
    create(extraThreadNumber, processAffinityMask());
}

void Manager::create(int extraThreadNumber, std::uint64_t affinityMask) {
    VZ_ASSERT(!gManagerImpl);
    VZ_ASSERT(extraThreadNumber >= 0 && "extraThreadNumber must be >= 0");
    gManagerImpl = new ManagerImpl(extraThreadNumber, affinityMask);
}

void Manager::destroy() {
    delete gManagerImpl;
    gManagerImpl = nullptr;
}

bool Manager::exists() {
    return gManagerImpl != nullptr;
}

int Manager::getCoreNumber() {
    VZ_ASSERT(gManagerImpl && "Threading::Manager : not created.");
    return gManagerImpl->coreNumber();
}

int Manager::getWorkerNumber() {
    VZ_ASSERT(gManagerImpl && "Threading::Manager : not created.");
    return gManagerImpl->workerNumber();
}

void Manager::enqueue(Thread* thread, const Event& done) {
    VZ_ASSERT(gManagerImpl && "Threading::Manager : not created.");
    gManagerImpl->enqueue(thread, done);
}

} // namespace VuroZiv::Threading
