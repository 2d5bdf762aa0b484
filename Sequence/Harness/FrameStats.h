#pragma once

#include <ctime>
#include <vector>

// What a scripted run costs per frame, and what it holds:
// - the CPU time of the whole process (every thread: the game, the loader, the mixer) from one frame's start
//   to the next;
// - the main thread's own CPU time and wall-clock time of each frame, from the moment the frame's input is
//   taken to the end of its drawing: the pacing sleep and the driver's wait for the loader lie outside, a
//   wait inside the frame (a screen blocking on a picture) counts. The run's last frame is its closing one
//   (the game releases its objects and writes the save while the window goes): nobody sees it, so it is
//   reported on its own rather than as the worst frame shown;
// - the time from the process's start to the end of its first frame;
// - the peak resident memory at the end of the run.
class FrameStats {
public:
    void frameStarts();
    void frameEnds();
    // Writes the figures as a benchmark result document; false if the file cannot be written.
    bool write(const char* path) const;

    // A frame of the main thread above this many milliseconds, CPU or wall, is listed by number.
    static constexpr double BUDGET_MS = 8.0;

    // The q-quantile (0..1) of the process's CPU times per frame in milliseconds, nearest rank; 0 without
    // frames.
    double quantileMs(double q) const;

private:
    struct Worst {
        double ms = 0;
        unsigned frame = 0;
    };
    struct FrameTimes {
        unsigned frame;
        double cpuMs;
        double wallMs;
    };

    void fold(const FrameTimes& frame);

    std::vector<double> mFrameMs;
    timespec mLast{};
    bool mStarted = false;

    timespec mMainCpuStart{};
    timespec mMainWallStart{};
    bool mInFrame = false;
    unsigned mFrames = 0;
    Worst mWorstMainCpu;
    Worst mWorstMainWall;
    // The latest frame (when mFrames > 0), folded into the figures above when another follows it.
    FrameTimes mLatest{};
    double mFirstFrameEndMs = -1;
    // Frames whose main-thread CPU or wall time exceeds the budget; a handful in a healthy run.
    std::vector<FrameTimes> mSlow;
};
