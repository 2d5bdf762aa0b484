#pragma once

#include "StagePlay.h"

#include <chrono>
#include <cstdint>
#include <unordered_set>
#include <vector>

class State;

// Depth-first search for a way to clear a stage: every accepted drop is tried in an order that favours what
// the clear condition asks for, taken back with the rules' undo, and positions already seen are not searched
// again. Deterministic; a time limit stops it.
class Solver {
public:
    struct Result {
        bool solved = false;
        bool timedOut = false;
        std::vector<StageMove> moves;
        long nodes = 0; // positions searched
        double seconds = 0.0;
    };

    Solver(State& state, double limitSeconds);
    Result solve();

private:
    bool search();
    bool isHopeless() const;
    void order(std::vector<StageMove>& moves) const;
    bool outOfTime();

    State& mState;
    double mLimit;
    std::chrono::steady_clock::time_point mStart;
    std::unordered_set<std::uint64_t> mSeen;
    std::vector<StageMove> mPath;
    long mNodes = 0;
    bool mTimedOut = false;
};
