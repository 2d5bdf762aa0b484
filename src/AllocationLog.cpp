#include "AllocationLog.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace VuroZiv::AllocationLog {

namespace {

struct Record {
    std::uint64_t pointer;
    std::uint64_t size;
};

constexpr int BUFFERED = 8192;

// All static and zero-initialised: the log works from the first allocation of the program, before any
// constructor has run, and after every destructor.
struct Log {
    std::atomic<int> state; // 0 not yet looked at, 1 off, 2 on
    std::atomic_flag busy;
    int fd;
    int count;
    Record records[BUFFERED];

    void flush() {
        const char* bytes = reinterpret_cast<const char*>(records);
        std::size_t left = sizeof(Record) * static_cast<std::size_t>(count);
        while (left > 0) {
            const ssize_t n = ::write(fd, bytes, left);
            if (n <= 0) {
                break; // a full disk loses the rest of the log, never the run
            }
            bytes += n;
            left -= static_cast<std::size_t>(n);
        }
        count = 0;
    }
};

Log gLog;

bool on() {
    int state = gLog.state.load(std::memory_order_acquire);
    if (state == 0) {
        const char* path = std::getenv("VZ_ALLOCATION_LOG");
        int fd = path && path[0] ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
        int expected = 0;
        if (fd >= 0 && gLog.state.compare_exchange_strong(expected, 3)) {
            gLog.fd = fd;
            gLog.state.store(2, std::memory_order_release);
        } else {
            if (fd >= 0) {
                ::close(fd); // another thread opened it first
            }
            expected = 0;
            gLog.state.compare_exchange_strong(expected, 1);
        }
        while ((state = gLog.state.load(std::memory_order_acquire)) == 3) {
        }
    }
    return state == 2;
}

void add(const void* pointer, std::size_t size) {
    while (gLog.busy.test_and_set(std::memory_order_acquire)) {
    }
    gLog.records[gLog.count++] = {reinterpret_cast<std::uintptr_t>(pointer), size};
    if (gLog.count == BUFFERED) {
        gLog.flush();
    }
    gLog.busy.clear(std::memory_order_release);
}

// Writes what is buffered when the program ends.
struct FlushAtExit {
    ~FlushAtExit() {
        if (gLog.state.load() == 2) {
            while (gLog.busy.test_and_set(std::memory_order_acquire)) {
            }
            gLog.flush();
            gLog.busy.clear(std::memory_order_release);
        }
    }
} gFlushAtExit;

} // namespace

void allocated(const void* pointer, std::size_t size) {
    if (on()) {
        add(pointer, size == 0 ? 1 : size);
    }
}

void released(const void* pointer) {
    if (pointer && on()) {
        add(pointer, 0);
    }
}

} // namespace VuroZiv::AllocationLog
