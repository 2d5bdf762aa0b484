/*
 * Plays a solution on a live State one key press at a time and writes each press with its frame
 * number to the output. play() parses a line, waits for the board to settle and hands a drop to
 * place(), which reads the holder back after its presses to see whether they worked. Frames run
 * through step() alone, so mFrame moves in step with the state's updates. The caller plays the
 * lines in order, then calls finish(); after a false return the script is incomplete.
 */
#include "KeyPlanner.h"

#include "MoveLine.h"

#include "GAME/KeySnapshot.h"
#include "GAME/State.h"

#include <sstream>

namespace {

// One key down in this frame and nothing else.
class OneKey : public KeySnapshot {
public:
    // Key 0 means no key: the tests below exclude it, so OneKey(0) reports nothing down even if
    // asked about key 0.
    explicit OneKey(int key) : mKey(key) {}
    bool isOn(int key) const override { return mKey != 0 && key == mKey; }
    bool isTriggered(int key) const override { return mKey != 0 && key == mKey; }

private:
    int mKey;
};

// Cap on one wait, so that a state that never settles or clears ends in an error instead of an
// endless loop.
constexpr int LONGEST_WAIT = 60 * 60; // frames

} // namespace

KeyPlanner::KeyPlanner(State& state, std::ostream& out, unsigned startFrame)
    : mState(state), mOut(out), mFrame(startFrame) {}

// CLEARED and TIME_UP return before the update, so mFrame stays on the frame in which the test
// held.
KeyPlanner::Frame KeyPlanner::step(int key) {
    // The playing screen's order: the clear test, the clock, then the rules' frame.
    if (mState.isCleared()) {
        return Frame::CLEARED;
    }
    if (mState.isTimeUp()) {
        return Frame::TIME_UP;
    }
    mState.update(OneKey(key));
    if (mState.mChain > mMaxChain) {
        mMaxChain = mState.mChain;
        // mMaxChain only rises during a move, so this notes the first frame in which it becomes 2;
        // mFrame is still the frame just run.
        if (mMaxChain == 2) {
            mChainFrame = mFrame;
        }
    }
    ++mFrame;
    return Frame::GOING;
}

bool KeyPlanner::press(int key, const char* name, std::string* error) {
    const unsigned at = mFrame;
    // A press costs two frames: down in frame 10, up in 11, and the next press is at 12 at the
    // earliest. The script line is written only if neither frame finds the stage over.
    for (int k : {key, 0}) {
        switch (step(k)) {
        case Frame::CLEARED:
            *error = "the stage is already cleared at frame " + std::to_string(mFrame);
            return false;
        case Frame::TIME_UP:
            *error = "the time runs out at frame " + std::to_string(mFrame);
            return false;
        case Frame::GOING:
            break;
        }
    }
    mOut << at << " press " << name << "\n";
    mLastPress = at;
    return true;
}

bool KeyPlanner::waitUntilIdle(std::string* error) {
    // Words and moves first, then the piece list closing up after a drop (a step a frame).
    int stillFrames = 0;
    // Rest means two frames in a row with both queues empty and the holder unmoved, so a board
    // already at rest still costs two frames.
    for (int i = 0; i < LONGEST_WAIT; ++i) {
        const bool showing = !mState.mFoundQueue.empty() || !mState.mMoveQueue.empty();
        const int index = mState.mHolder.index;
        const int scroll = mState.mHolderScroll;
        if (!showing && stillFrames >= 2) {
            return true;
        }
        if (step(0) != Frame::GOING) {
            return true; // cleared or out of time: the caller sees it on its next key
        }
        const bool moved = index != mState.mHolder.index || scroll != mState.mHolderScroll;
        stillFrames = showing || moved ? 0 : stillFrames + 1;
    }
    *error = "the board does not come to rest";
    return false;
}

bool KeyPlanner::place(int hand, int x, int y, std::string* error) {
    if (hand < 0 || hand >= mState.mHands.size() || mState.mHands[hand].used) {
        *error = "piece " + std::to_string(hand) + " is not in the list";
        return false;
    }
    if (!mState.isOnBoard(x, y)) {
        *error = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is off the board";
        return false;
    }
    if (mState.mHolder.held != 0 && !press('x', "x", error)) {
        return false;
    }
    // The holder's index counts unused pieces only, while the solution numbers the whole list:
    // with piece 1 used, piece 3 is at slot 2.
    int slot = 0;
    for (int i = 0; i < hand; ++i) {
        slot += mState.mHands[i].used ? 0 : 1;
    }
    while (mState.mHolder.index != slot) {
        const int before = mState.mHolder.index;
        const bool down = before < slot;
        if (!press(down ? KeySnapshot::KEY_DOWN : KeySnapshot::KEY_UP, down ? "down" : "up", error)) {
            return false;
        }
        // Without this test a slot the list cannot reach would be pressed for endlessly.
        if (mState.mHolder.index == before) {
            *error = "piece " + std::to_string(hand) + " cannot be picked (the list stops at " +
                     std::to_string(before) + ")";
            return false;
        }
    }
    if (!press('z', "z", error)) {
        return false;
    }
    if (mState.mHolder.held == 0) {
        *error = "piece " + std::to_string(hand) + " cannot be grabbed";
        return false;
    }
    // Both pointer axes share one loop; cursor points into the live holder, so it shows the effect
    // of each press.
    struct Axis {
        int* cursor;
        int target;
        int less, more;
        const char *lessName, *moreName;
    };
    const Axis axes[] = {
        {&mState.mHolder.cursorX, x, KeySnapshot::KEY_LEFT, KeySnapshot::KEY_RIGHT, "left", "right"},
        {&mState.mHolder.cursorY, y, KeySnapshot::KEY_UP, KeySnapshot::KEY_DOWN, "up", "down"},
    };
    for (const Axis& axis : axes) {
        while (*axis.cursor != axis.target) {
            const int before = *axis.cursor;
            const bool more = before < axis.target;
            if (!press(more ? axis.more : axis.less, more ? axis.moreName : axis.lessName, error)) {
                return false;
            }
            if (*axis.cursor == before) {
                *error = "the pointer does not reach (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                return false;
            }
        }
    }
    const std::size_t filed = mState.mHistory.size();
    if (!press('z', "z", error)) {
        return false;
    }
    // An empty hand alone does not prove a drop. Queued words or moves, or a history longer than
    // before the press, show that the rules took it.
    const bool dropped =
        mState.mHolder.held == 0 &&
        (!mState.mFoundQueue.empty() || !mState.mMoveQueue.empty() || mState.mHistory.size() > filed);
    if (!dropped) {
        *error = "the drop of piece " + std::to_string(hand) + " on (" + std::to_string(x) + ", " +
                 std::to_string(y) + ") is refused";
        return false;
    }
    return true;
}

bool KeyPlanner::play(const std::string& line, std::string* error) {
    MoveLine move;
    if (!parseMoveLine(line, &move, error)) {
        return false;
    }
    if (move.kind == MoveLine::NOTHING) {
        return true;
    }
    if (!waitUntilIdle(error)) {
        return false;
    }
    // The wait also returns true when the time is up; that case surfaces as an error at the move's
    // first press.
    if (mState.isCleared()) {
        mCleared = true; // like play: the rest of the solution is not read
        return true;
    }
    ++mMove;
    mOut << "# move " << mMove << ": " << line << "\n";
    if (move.kind == MoveLine::UNDO) {
        // The first x lets go of a held piece, so that the second one is the undo.
        if (mState.mHolder.held != 0 && !press('x', "x", error)) {
            return false;
        }
        return press('x', "x", error);
    }
    mMaxChain = 0;
    mChainFrame = 0;
    if (!place(move.hand, move.x, move.y, error)) {
        return false;
    }
    // place() ends with the z that drops, so the last press is the drop's frame.
    const unsigned dropped = mLastPress;
    if (!waitUntilIdle(error)) {
        return false;
    }
    // Where the words of the drop show, for pictures of a run: the drop's frame, the first frame with a chain
    // of two (0 if none) and the longest chain.
    mOut << "# words " << dropped << " chain " << mChainFrame << " longest " << mMaxChain << "\n";
    return true;
}

bool KeyPlanner::finish(std::string* error) {
    for (int i = 0; i < LONGEST_WAIT; ++i) {
        switch (step(0)) {
        case Frame::CLEARED:
            mOut << "# clear " << mFrame << "\n";
            return true;
        case Frame::TIME_UP:
            *error = "the time runs out at frame " + std::to_string(mFrame) + " before the stage is cleared";
            return false;
        case Frame::GOING:
            break;
        }
    }
    *error = "the solution does not clear the stage";
    return false;
}
