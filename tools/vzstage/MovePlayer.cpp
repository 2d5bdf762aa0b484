#include "MovePlayer.h"

#include "StageJson.h"
#include "StagePlay.h"

#include "GAME/KeySnapshot.h"
#include "GAME/State.h"

#include <VuroZiv/Moji.h>

#include <ostream>
#include <sstream>

namespace {

class NoKeys : public KeySnapshot {
public:
    bool isOn(int) const override { return false; }
    bool isTriggered(int) const override { return false; }
};

bool isChainVoice(int id) {
    return (id >= 24 && id <= 38);
}

} // namespace

std::vector<int> FrameSounds::take() {
    std::vector<int> played;
    played.swap(mPlayed);
    return played;
}

MovePlayer::MovePlayer(State& state, FrameSounds& sounds, std::ostream& trace)
    : mState(state), mSounds(sounds), mTrace(trace) {}

bool MovePlayer::isFinished() const {
    return mState.isCleared();
}

bool MovePlayer::play(const std::string& line, std::string* error) {
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb) || verb[0] == '#') {
        return true;
    }
    std::string extra;
    mLastRefused = false;
    if (verb == "undo") {
        if (in >> extra) {
            *error = "undo takes no arguments";
            return false;
        }
        mState.undo();
        traceState();
        return true;
    }
    int hand = 0;
    int x = 0;
    int y = 0;
    if (verb != "place" || !(in >> hand >> x >> y) || (in >> extra)) {
        *error = "not a move: \"" + line + "\" (place <hand> <x> <y> or undo)";
        return false;
    }
    if (hand < 0 || hand >= mState.mHands.size()) {
        *error = "no piece " + std::to_string(hand) + " (the stage has " +
                 std::to_string(mState.mHands.size()) + ")";
        return false;
    }
    if (!mState.isOnBoard(x, y)) {
        *error = "cell " + std::to_string(x) + "," + std::to_string(y) + " is outside the board";
        return false;
    }
    mSounds.take();
    const bool placed = ::isPickable(mState, hand) && mState.placeAt(hand, mState.mHands[hand].moji, x, y);
    mLastRefused = !placed;
    mTrace << "place " << hand << ' ' << x << ' ' << y << (placed ? " ok" : " refused") << '\n';
    if (placed) {
        runDisplays();
    }
    traceState();
    return true;
}

// The frames of the word and move displays, as the playing screen runs them; a move pending when the
// stage is cleared is not shown.
void MovePlayer::runDisplays() {
    const NoKeys none;
    while (!mState.mFoundQueue.empty() || (!mState.mMoveQueue.empty() && !mState.isCleared())) {
        const bool wordStarts = !mState.mFoundQueue.empty() && mState.mWordTimer == State::WORD_FRAMES;
        if (wordStarts) {
            const FoundWord& w = mState.mFoundQueue.front();
            mTrace << "word " << VuroZiv::Moji::toUtf8(w.entry.word) << ' ';
            for (std::size_t i = 0; i < w.positions.size(); ++i) {
                mTrace << (i ? ";" : "") << w.positions[i].x << ',' << w.positions[i].y;
            }
            mTrace << " score=" << w.score << " clear=" << w.clearHit
                   << " special=" << (w.entry.special ? 1 : 0) << '\n';
        } else if (mState.mFoundQueue.empty() && mState.mMoveTimer == State::MOVE_FRAMES) {
            const int kind = mState.mMoveKind;
            if (isSlideType(kind)) {
                static const char* const STEPS[] = {"1,0", "0,-1", "-1,0", "0,1"};
                mTrace << "move slide " << STEPS[kind - CELL_RIGHT] << '\n';
            } else {
                mTrace << "move turn " << kind << '\n';
            }
        }
        mState.update(none);
        const std::vector<int> played = mSounds.take();
        if (wordStarts) {
            mTrace << "chain " << mState.mChain << " voice=";
            int voice = -1;
            for (int id : played) {
                voice = isChainVoice(id) ? id : voice;
            }
            if (voice < 0) {
                mTrace << '-';
            } else {
                mTrace << voice;
            }
            mTrace << '\n';
        }
        mState.advanceDisplayedScore();
    }
}

void MovePlayer::traceState() {
    mTrace << "state score=" << mState.mScore << " number=" << mState.mClearType.number
           << " hands=" << mState.mRemainingHands << " cleared=" << (mState.isCleared() ? 1 : 0)
           << " stuck=" << (mState.mStuck ? 1 : 0) << '\n';
}
