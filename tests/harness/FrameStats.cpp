/*
 * Measures what frames cost and writes the figures as JSON. frameStarts closes the previous
 * interval of process CPU time and starts the clocks for the calling thread; frameEnds reads those
 * clocks again and keeps the worst frame. Both must be called from the same thread, because the
 * thread CPU clock belongs to its caller. The last frame has no following start, so there is
 * normally one interval fewer than there are frames. write can be called at any point and
 * summarises what has been collected so far.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The nanosecond part may be negative and still come out right: from 1.9 s to 2.1 s is 1000 - 800
// = 200 ms.
double millisecondsBetween(const timespec& a, const timespec& b) {
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6;
}

timespec now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t;
}

// How long ago the process started, from the kernel's record of its start (in clock ticks since boot, the
// clock CLOCK_BOOTTIME reads); -1 when it cannot be read.
double millisecondsSinceProcessStart() {
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file) {
        return -1;
    }
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The command name may hold spaces and parentheses: the fields are counted from its closing one.
    const char* field = read ? std::strrchr(line, ')') : nullptr;
    if (!field) {
        return -1;
    }
    // After ") " comes field 3 (the state); the start time is field 22.
    for (int number = 2; number < 22 && field; ++number) {
        // Each step moves to the space before the next field. The first lands before field 3 and
        // the twentieth before field 22.
        field = std::strchr(field + 1, ' ');
    }
    unsigned long long ticks = 0;
    if (!field || std::sscanf(field + 1, "%llu", &ticks) != 1) {
        return -1;
    }
    const long perSecond = sysconf(_SC_CLK_TCK);
    const timespec boot = now(CLOCK_BOOTTIME);
    const double sinceBoot = static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6;
    // With 100 ticks per second, a start at tick 5000 is 50000 ms after boot; read at 50250 ms,
    // the process is 250 ms old.
    return sinceBoot - static_cast<double>(ticks) * 1e3 / static_cast<double>(perSecond);
}

} // namespace

void FrameStats::frameStarts() {
    const timespec process = now(CLOCK_PROCESS_CPUTIME_ID);
    // The first call has no earlier start to measure from.
    if (mStarted) {
        mFrameMs.push_back(millisecondsBetween(mLast, process));
    }
    mLast = process;
    mStarted = true;
    mMainCpuStart = now(CLOCK_THREAD_CPUTIME_ID);
    mMainWallStart = now(CLOCK_MONOTONIC);
    mInFrame = true;
}

void FrameStats::frameEnds() {
    // An end without a start, or a second end for one frame, changes nothing.
    if (!mInFrame) {
        return;
    }
    mInFrame = false;
    const double cpu = millisecondsBetween(mMainCpuStart, now(CLOCK_THREAD_CPUTIME_ID));
    const double wall = millisecondsBetween(mMainWallStart, now(CLOCK_MONOTONIC));
    // Frames are numbered from 0, and on a tie the earlier one stays.
    if (cpu > mWorstMainCpu.ms) {
        mWorstMainCpu = {cpu, mFrames};
    }
    if (wall > mWorstMainWall.ms) {
        mWorstMainWall = {wall, mFrames};
    }
    if (mFrames == 0) {
        mFirstFrameEndMs = millisecondsSinceProcessStart();
    }
    ++mFrames;
}

double FrameStats::quantileMs(double q) const {
    if (mFrameMs.empty()) {
        return 0;
    }
    // Sorts a copy, so the intervals stay in frame order.
    std::vector<double> sorted = mFrameMs;
    std::sort(sorted.begin(), sorted.end());
    // For ten intervals and q = 0.5 the rank is 5, the fifth smallest. A q of 0 gives rank 0,
    // which the clamp raises to 1.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

bool FrameStats::write(const char* path) const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        return false;
    }
    bool first = true;
    // Iterations: the frame intervals for the process's figures, the frames for the main thread's.
    const auto entry = [&](const char* name, double value, const char* unit, std::size_t iterations) {
        // The separator goes before each entry but the first, since JSON allows no trailing comma.
        // Names and units are written unescaped, so they must hold no quotes or backslashes.
        std::fprintf(
            file,
            "%s  {\"name\": \"%s\", \"run_name\": \"%s\", \"run_type\": \"iteration\", \"iterations\": "
            "%zu, \"value\": %.6f, \"unit\": \"%s\"}",
            first ? "" : ",\n", name, name, iterations, value, unit);
        first = false;
    };
    std::fprintf(file, "{\"benchmarks\": [\n");
    const std::size_t intervals = mFrameMs.size();
    entry("frame_cpu_median", quantileMs(0.5), "ms", intervals);
    entry("frame_cpu_p99", quantileMs(0.99), "ms", intervals);
    entry("frame_cpu_max", quantileMs(1.0), "ms", intervals);
    entry("frame_main_cpu_max", mWorstMainCpu.ms, "ms", mFrames);
    entry("frame_main_cpu_max_at", mWorstMainCpu.frame, "frame", mFrames);
    entry("frame_main_wall_max", mWorstMainWall.ms, "ms", mFrames);
    entry("frame_main_wall_max_at", mWorstMainWall.frame, "frame", mFrames);
    entry("first_frame_end_ms", mFirstFrameEndMs, "ms", mFrames);
    entry("peak_rss_mb", peakMb, "MB", intervals);
    std::fprintf(file, "\n]}\n");
    // Buffered text may reach the disk only here, so a failed close counts as a failed write.
    return std::fclose(file) == 0;
}
