#pragma once

#include "StagePlay.h"

#include "GAME/SoundSink.h"

#include <iosfwd>
#include <string>
#include <vector>

class State;

// The sounds the rules ask for during one frame.
class FrameSounds : public SoundSink {
public:
    void playSe(int id) override { mPlayed.push_back(id); }
    std::vector<int> take();

private:
    std::vector<int> mPlayed;
};

// Plays moves on the rules without key input and writes one trace line per event. A move line is
// "place <hand> <x> <y>" or "undo"; blank lines and lines starting with '#' are skipped.
class MovePlayer : private DisplayWatch {
public:
    // `sounds` must be the sound sink of `state`.
    MovePlayer(State& state, FrameSounds& sounds, std::ostream& trace);

    // False with a one-line reason in *error for a line that is not a move.
    bool play(const std::string& line, std::string* error);
    // True once the stage is cleared: later moves are not read.
    bool isFinished() const;
    // True when the last move was a drop the rules refused.
    bool lastRefused() const { return mLastRefused; }

private:
    void wordStarts(const State& state) override;
    void wordCounted(const State& state) override;
    void moveStarts(const State& state) override;
    void traceState();

    State& mState;
    FrameSounds& mSounds;
    std::ostream& mTrace;
    bool mLastRefused = false;
};
