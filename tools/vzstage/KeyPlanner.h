#pragma once

#include <ostream>
#include <string>

class State;

// Turns a solution (lines "place <hand> <x> <y>" and "undo") into a key script of the scripted harness that
// plays it through the keyboard from a given frame, the first frame of the playing screen. Each key is chosen
// by running the state frame by frame with the keys written so far, exactly as the playing screen runs it.
class KeyPlanner {
public:
    KeyPlanner(State& state, std::ostream& out, unsigned startFrame);

    // Plays one line of the solution; false with a reason when the move cannot be reached or is refused.
    bool play(const std::string& line, std::string* error);
    // Waits until the stage shows as cleared; false if it does not within a minute of frames.
    bool finish(std::string* error);
    unsigned frame() const { return mFrame; }
    // The stage was found cleared before a move: the rest of the solution is not played.
    bool isCleared() const { return mCleared; }

private:
    enum class Frame { GOING, CLEARED, TIME_UP };
    // Runs one frame of play with `key` (0: none) going down in it.
    Frame step(int key);
    // Presses a key: down for one frame, then up for one.
    bool press(int key, const char* name, std::string* error);
    bool waitUntilIdle(std::string* error);
    bool place(int hand, int x, int y, std::string* error);

    State& mState;
    std::ostream& mOut;
    unsigned mFrame;
    int mMove = 0;
    int mMaxChain = 0;
    unsigned mChainFrame = 0;
    unsigned mLastPress = 0;
    bool mCleared = false;
};
