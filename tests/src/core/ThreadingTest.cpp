/*
 * Exercises the threading handles and the worker threads that run Thread objects. Tests that start
 * a Thread first make a Pool, which holds the single global manager for their scope. Misuse is
 * checked by failedAssertion, which captures the debug stream in throw mode and returns the bare
 * assertion text for comparison.
 */
#include "CaptureDebug.h"

#include <VuroZiv/Exception.h>
#include <VuroZiv/Threading/Event.h>
#include <VuroZiv/Threading/Manager.h>
#include <VuroZiv/Threading/Mutex.h>
#include <VuroZiv/Threading/Semaphore.h>
#include <VuroZiv/Threading/Thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace VuroZiv::Threading;

// The text of the assertion that f fails (the halt handler's line, location stripped), or "".
template <class F>
std::string failedAssertion(F f) {
    VuroZivTest::CaptureDebug capture;
    VuroZiv::setThrowOnAssertion(true);
    std::string text;
    try {
        f();
    } catch (VuroZiv::Exception) {
        // The lines are copied while the capture is alive. The first " : " ends the location, so
        // "file:12 : v > 0" gives "v > 0"; "?" marks an exception that wrote no line.
        const auto lines = capture.taken();
        text = lines.empty() ? "?" : lines[0].substr(lines[0].find(" : ") + 3);
    }
    VuroZiv::setThrowOnAssertion(false);
    return text;
}

// Declare it before any Thread in a test: locals are destroyed in reverse order, so the manager
// then outlives the threads that run on it.
struct Pool {
    explicit Pool(int extra = 0) { Manager::create(extra); }
    Pool(int extra, std::uint64_t mask) { Manager::create(extra, mask); }
    ~Pool() { Manager::destroy(); }
};

TEST(ThreadingManager, WorkerCountFollowsTheAffinityMask) {
    struct Case {
        std::uint64_t mask;
        int extra, cores, workers;
    };
    // Workers are cores plus extra threads plus one: mask 0x3 with 2 extra gives 2 + 2 + 1 = 5.
    // Mask 0x4 has only bit 2 set, but bit 0 is counted too, which makes 2 cores.
    const Case cases[] = {
        {0xF, 0, 4, 5},        // four cores
        {0x1, 0, 1, 2},        // one core
        {0x4, 0, 2, 3},        // bit 0 always counts as a core of its own
        {0x3, 2, 2, 5},        // extra threads
        {0x1FFFFFFFFull, 0, 32, 33}, // bits above 31 are not looked at
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Manager::coreNumberFromAffinity(c.mask), c.cores) << std::hex << c.mask;
        // Destroyed at the end of each round, since a second create while a manager exists fails.
        Pool pool(c.extra, c.mask);
        EXPECT_EQ(Manager::getCoreNumber(), c.cores);
        EXPECT_EQ(Manager::getWorkerNumber(), c.workers);
    }
}

TEST(ThreadingManager, CreatingTwiceFails) {
    Pool pool;
    EXPECT_EQ(failedAssertion([] { Manager::create(0); }), "!gManagerImpl");
}

class Recorder : public Thread {
public:
    // Waits here because mLog and mGuard are destroyed before the base class destructor runs, and
    // a run still in progress would use them.
    ~Recorder() { wait(); }
    void operator()() override {
        // The first run gets 1 and logs 10 and 11, the second gets 2 and logs 20 and 21.
        const int run = ++mRuns;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard lock(mGuard);
        mLog.push_back(run * 10);     // started run n
        mLog.push_back(run * 10 + 1); // finished run n
    }
    std::vector<int> log() {
        std::lock_guard lock(mGuard);
        return mLog;
    }

private:
    std::atomic<int> mRuns{0};
    std::mutex mGuard;
    std::vector<int> mLog;
};

TEST(Thread, StartedTwiceRunsTwiceOneAfterTheOther) {
    Pool pool(3);
    Recorder r;
    r.start();
    r.start(); // waits for the first run
    r.wait();
    EXPECT_EQ(r.log(), (std::vector<int>{10, 11, 20, 21}));
    EXPECT_TRUE(r.isFinished());
}

TEST(Thread, WaitWithoutStartReturnsAtOnce) {
    // There is no Pool here: waiting for a thread that was never started needs no manager.
    Recorder r;
    r.wait();
    EXPECT_TRUE(r.isFinished());
}

class Unwaited : public Thread {
public:
    void operator()() override { ran = true; } // the worker touches only the event after this
    std::atomic<bool> ran{false};
};

TEST(Thread, DestroyingAThreadWithAnUnwaitedRunFails) {
    Pool pool;
    EXPECT_EQ(failedAssertion([] {
                  Unwaited t;
                  t.start(); // left unwaited
                  // Spins on the flag because wait() or isFinished() would count as the wait this
                  // test leaves out. It also keeps t alive until the worker has written ran.
                  while (!t.ran) {
                      std::this_thread::yield();
                  }
              }),
              "!mImpl && \"You must call wait() or isFinished() before destruction.\"");
}

TEST(Mutex, UnlockingTwiceFails) {
    Mutex m = Mutex::create();
    m.lock();
    m.unlock();
    EXPECT_EQ(failedAssertion([&] { m.unlock(); }),
              "prev == 0 && \"unlock() is called twice! Check lock-unlock pair.\"");
}

TEST(Mutex, AnotherThreadMayUnlock) {
    Mutex m = Mutex::create();
    m.lock();
    // The lambda holds a copy of the handle, and both copies refer to the same mutex.
    std::thread other([m]() mutable { m.unlock(); });
    m.lock(); // blocks until the other thread has released it
    other.join();
    m.unlock();
}

TEST(Semaphore, ChecksItsCounts) {
    EXPECT_EQ(failedAssertion([] { Semaphore::create(-1, 3); }), "startCount >= 0");
    Semaphore s = Semaphore::create(1, 2);
    EXPECT_EQ(failedAssertion([&] { s.increase(0); }), "v > 0");
    // The count is 1 and the maximum 2, so adding 2 would reach 3. The failed call must leave the
    // count at 1, or the next increase(1) would fail as well.
    EXPECT_EQ(failedAssertion([&] { s.increase(2); }), "prev + value <= mMaxCount");
    s.increase(1);
    s.decrease();
    // The count went from 1 to 2 above, so neither decrease blocks.
    s.decrease();
    Semaphore wide = Semaphore::create(5, 1); // the maximum is at least the start count
    EXPECT_EQ(failedAssertion([&] { wide.increase(1); }), "prev + value <= mMaxCount");
}

TEST(Event, StaysSetAndWakesEveryWaiter) {
    Event e = Event::create();
    EXPECT_FALSE(e.isSet());
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([e, &woken]() mutable {
            e.wait();
            ++woken;
        });
    }
    // A waiter may reach wait() before or after this call; as the event stays set, late ones pass
    // straight through.
    e.set();
    for (auto& t : waiters) {
        t.join();
    }
    EXPECT_EQ(woken, 3);
    EXPECT_TRUE(e.isSet());
    EXPECT_TRUE(Event::create(true).isSet());
}

TEST(Reference, EmptyHandleFails) {
    // A default-constructed handle refers to no object until one from create() is assigned to it.
    Event empty;
    EXPECT_EQ(failedAssertion([&] { empty.set(); }), "mImpl && \"This is Empty Object.\"");
}

} // namespace
