#pragma once

#include "GAME/Position.h"
#include "GAME/Rules.h"
#include "GAME/WordSearch.h"

#include <chrono>
#include <cstdint>
#include <unordered_set>
#include <vector>

class Dictionary;

// Depth-first search for a way to clear a stage: every accepted drop is tried in an order that favours what
// the clear condition asks for, each on a copy of the position, and positions already seen are not searched
// again. Deterministic; a time limit stops it. The tools measure stages with it; the game may ask it for a
// way on from where the player stands.
class Solver {
public:
    struct Result {
        bool solved = false;
        bool timedOut = false;
        std::vector<Rules::LegalDrop> moves;
        long nodes = 0; // positions searched
        double seconds = 0.0;
    };

    Solver(const Position& start, const Dictionary& dictionary, double limitSeconds);
    Result solve();

    // A key of the position: board, pieces left (as the selector would order them) and the hits still needed.
    // Positions that can lead to the same games share it.
    static std::uint64_t positionKey(const Position& position);

private:
    bool search(const Position& position);
    static bool isHopeless(const Position& position);
    static void order(const Position& position, std::vector<Rules::LegalDrop>& moves);
    bool outOfTime();

    const Position& mStartPosition;
    const Dictionary& mDictionary;
    WordSearch mSearch;
    double mLimit;
    std::chrono::steady_clock::time_point mStart;
    std::unordered_set<std::uint64_t> mSeen;
    std::vector<Rules::LegalDrop> mPath;
    long mNodes = 0;
    bool mTimedOut = false;
};
