#pragma once

#include <ctime>
#include <vector>

// The CPU time the process spends on each frame (every thread: the game, the loader, the mixer), from one
// frame's start to the next, and the peak resident memory at the end of the run.
class FrameStats {
public:
    void frameStarts();
    // Writes the figures as a benchmark result document; false if the file cannot be written.
    bool write(const char* path) const;

    // The q-quantile (0..1) of the frame times in milliseconds, nearest rank; 0 without frames.
    double quantileMs(double q) const;

private:
    std::vector<double> mFrameMs;
    timespec mLast{};
    bool mStarted = false;
};
