/*
 * Collects per-frame costs through frameStarts() and frameEnds(), called in turn, and writes them
 * as JSON at the end. Process CPU time is measured from start to start, so a run with N starts has
 * N - 1 intervals. The main thread's times run from start to end, and each frame's are held in
 * mLatest until another frame ends. The last frame therefore never reaches the worst figures or
 * the slow list, and write() reports it apart.
 */
#include "FrameStats.h"

#include <VuroZiv/Platform/ProcessAge.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
double millisecondsBetween(const timespec& a, const timespec& b) {
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6;
}

timespec now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t;
}

} // namespace

void FrameStats::frameStarts() {
    const timespec process = now(CLOCK_PROCESS_CPUTIME_ID);
    if (mStarted) {
        mFrameMs.push_back(millisecondsBetween(mLast, process));
    }
    mLast = process;
    mStarted = true;
    // Read after the push_back above, so growing the vector does not count towards the main
    // thread's frame.
    mMainCpuStart = now(CLOCK_THREAD_CPUTIME_ID);
    mMainWallStart = now(CLOCK_MONOTONIC);
    mInFrame = true;
}

void FrameStats::frameEnds() {
    // An end without a start before it, or a second end, is ignored.
    if (!mInFrame) {
        return;
    }
    mInFrame = false;
    const double cpu = millisecondsBetween(mMainCpuStart, now(CLOCK_THREAD_CPUTIME_ID));
    const double wall = millisecondsBetween(mMainWallStart, now(CLOCK_MONOTONIC));
    // The frame before this one is now known not to be the last, so it is counted before mLatest
    // is overwritten.
    if (mFrames > 0) {
        fold(mLatest);
    }
    mLatest = {mFrames, cpu, wall};
    // Set once; the figure stays -1 if no frame ever ends.
    if (mFrames == 0) {
        mFirstFrameEndMs = VuroZiv::Platform::processAgeMilliseconds();
    }
    ++mFrames;
}

void FrameStats::fold(const FrameTimes& frame) {
    // Strictly greater, so among equal frames the earliest keeps its number.
    if (frame.cpuMs > mWorstMainCpu.ms) {
        mWorstMainCpu = {frame.cpuMs, frame.frame};
    }
    if (frame.wallMs > mWorstMainWall.ms) {
        mWorstMainWall = {frame.wallMs, frame.frame};
    }
    // Either time is enough; a frame of exactly 8 ms is not listed.
    if (frame.cpuMs > BUDGET_MS || frame.wallMs > BUDGET_MS) {
        mSlow.push_back(frame);
    }
}

double FrameStats::quantileMs(double q) const {
    if (mFrameMs.empty()) {
        return 0;
    }
    // Sorts a copy, which leaves the recorded intervals in run order.
    std::vector<double> sorted = mFrameMs;
    std::sort(sorted.begin(), sorted.end());
    // With 5 intervals, q = 0.5 gives ceil(2.5) = 3, the third smallest at index 2. The clamp
    // turns rank 0, from q = 0, into 1.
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
    // Leaves out the closing frame; the test keeps the unsigned count from wrapping when there
    // were no frames.
    const std::size_t shown = mFrames > 0 ? mFrames - 1 : 0;
    entry("frame_main_cpu_max", mWorstMainCpu.ms, "ms", shown);
    entry("frame_main_cpu_max_at", mWorstMainCpu.frame, "frame", shown);
    entry("frame_main_wall_max", mWorstMainWall.ms, "ms", shown);
    entry("frame_main_wall_max_at", mWorstMainWall.frame, "frame", shown);
    entry("frame_closing_main_cpu", mFrames > 0 ? mLatest.cpuMs : 0, "ms", 1);
    entry("frame_closing_main_wall", mFrames > 0 ? mLatest.wallMs : 0, "ms", 1);
    entry("first_frame_end_ms", mFirstFrameEndMs, "ms", mFrames);
    entry("peak_rss_mb", peakMb, "MB", intervals);
    std::fprintf(file, "\n],\n\"frames_over_budget\": [");
    for (std::size_t i = 0; i < mSlow.size(); ++i) {
        std::fprintf(file, "%s\n  {\"frame\": %u, \"main_cpu_ms\": %.3f, \"main_wall_ms\": %.3f}",
                     i ? "," : "", mSlow[i].frame, mSlow[i].cpuMs, mSlow[i].wallMs);
    }
    std::fprintf(file, "\n]}\n");
    // Buffered output may reach the file only here, so a full disk can first show up as a failed
    // close.
    return std::fclose(file) == 0;
}
