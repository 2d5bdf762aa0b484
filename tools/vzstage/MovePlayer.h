#pragma once

#include "GAME/Position.h"

#include <iosfwd>
#include <string>

class Dictionary;

// Plays moves on the rules without key input and writes one trace line per event. A move line is
// "place <hand> <x> <y>" or "undo"; blank lines and lines starting with '#' are skipped.
class MovePlayer {
public:
    MovePlayer(Position& position, const Dictionary& dictionary, std::ostream& trace);

    // False with a one-line reason in *error for a line that is not a move.
    bool play(const std::string& line, std::string* error);
    // True once the stage is cleared: later moves are not read.
    bool isFinished() const;
    // True when the last move was a drop the rules refused.
    bool lastRefused() const { return mLastRefused; }

private:
    void traceState();

    Position& mPosition;
    const Dictionary& mDictionary;
    std::ostream& mTrace;
    bool mLastRefused = false;
};
