#include "MovePlayer.h"

#include "MoveLine.h"
#include "StageJson.h"
#include "StagePlay.h"

#include "GAME/State.h"

#include <VuroZiv/Moji.h>

#include <ostream>

namespace {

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
    MoveLine move;
    mLastRefused = false;
    if (!parseMoveLine(line, &move, error)) {
        return false;
    }
    if (move.kind == MoveLine::NOTHING) {
        return true;
    }
    if (move.kind == MoveLine::UNDO) {
        mState.undo();
        traceState();
        return true;
    }
    const int hand = move.hand;
    if (hand < 0 || hand >= mState.mHands.size()) {
        *error = "no piece " + std::to_string(hand) + " (the stage has " +
                 std::to_string(mState.mHands.size()) + ")";
        return false;
    }
    if (!mState.isOnBoard(move.x, move.y)) {
        *error = "cell " + std::to_string(move.x) + "," + std::to_string(move.y) + " is outside the board";
        return false;
    }
    mSounds.take();
    const bool placed =
        ::isPickable(mState, hand) && mState.placeAt(hand, mState.mHands[hand].moji, move.x, move.y);
    mLastRefused = !placed;
    mTrace << "place " << hand << ' ' << move.x << ' ' << move.y << (placed ? " ok" : " refused") << '\n';
    if (placed) {
        finishDisplays(mState, this);
    }
    traceState();
    return true;
}

void MovePlayer::wordStarts(const State& state) {
    const FoundWord& w = state.mFoundQueue.front();
    mTrace << "word " << VuroZiv::Moji::toUtf8(w.entry.word) << ' ';
    for (std::size_t i = 0; i < w.positions.size(); ++i) {
        mTrace << (i ? ";" : "") << w.positions[i].x << ',' << w.positions[i].y;
    }
    mTrace << " score=" << w.score << " clear=" << w.clearHit << " special=" << (w.entry.special ? 1 : 0)
           << '\n';
    mSounds.take();
}

void MovePlayer::wordCounted(const State& state) {
    mTrace << "chain " << state.mChain << " voice=";
    int voice = -1;
    for (int id : mSounds.take()) {
        voice = isChainVoice(id) ? id : voice;
    }
    if (voice < 0) {
        mTrace << '-';
    } else {
        mTrace << voice;
    }
    mTrace << '\n';
}

void MovePlayer::moveStarts(const State& state) {
    const int kind = state.mMoveKind;
    if (isSlideType(kind)) {
        static const char* const STEPS[] = {"1,0", "0,-1", "-1,0", "0,1"};
        mTrace << "move slide " << STEPS[kind - CELL_RIGHT] << '\n';
    } else {
        mTrace << "move turn " << kind << '\n';
    }
}

void MovePlayer::traceState() {
    mTrace << "state score=" << mState.mScore << " number=" << mState.mClearType.number
           << " hands=" << mState.mRemainingHands << " cleared=" << (mState.isCleared() ? 1 : 0)
           << " stuck=" << (mState.mStuck ? 1 : 0) << '\n';
}
