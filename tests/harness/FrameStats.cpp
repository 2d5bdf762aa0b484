#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

double millisecondsBetween(const timespec& a, const timespec& b) {
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6;
}

} // namespace

void FrameStats::frameStarts() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    if (mStarted) {
        mFrameMs.push_back(millisecondsBetween(mLast, now));
    }
    mLast = now;
    mStarted = true;
}

double FrameStats::quantileMs(double q) const {
    if (mFrameMs.empty()) {
        return 0;
    }
    std::vector<double> sorted = mFrameMs;
    std::sort(sorted.begin(), sorted.end());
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
    const auto entry = [&](const char* name, double value, const char* unit, bool last) {
        std::fprintf(
            file,
            "  {\"name\": \"%s\", \"run_name\": \"%s\", \"run_type\": \"iteration\", \"iterations\": %zu, "
            "\"value\": %.6f, \"unit\": \"%s\"}%s\n",
            name, name, mFrameMs.size(), value, unit, last ? "" : ",");
    };
    std::fprintf(file, "{\"benchmarks\": [\n");
    entry("frame_cpu_median", quantileMs(0.5), "ms", false);
    entry("frame_cpu_p99", quantileMs(0.99), "ms", false);
    entry("frame_cpu_max", quantileMs(1.0), "ms", false);
    entry("peak_rss_mb", peakMb, "MB", true);
    std::fprintf(file, "]}\n");
    return std::fclose(file) == 0;
}
