/*
 * Sets up a stage and carries it to and from the Position that the rules work on. Both loading
 * constructors run the NoStage one first and then pass the object to loadStage. position() copies
 * the board, pieces and score out, and adopt() writes such a copy back into the arrays that
 * setBoardSize has sized.
 */
#include "GAME/State.h"

#include "GAME/LoadStage.h"
#include "GAME/SoundSink.h"
#include "GAME/Wrapping.h"

#include <algorithm>
#include <cstdio>

State::State(int stageNumber, const Dictionary* dictionary, SoundSink* sound, NoStage)
    : mDictionary(dictionary), mStageNumber(stageNumber), mSound(sound) {}

State::State(int stageNumber, const Dictionary* dictionary, SoundSink* sound)
    : State(stageNumber, dictionary, sound, NoStage{}) {
    char fileName[64];
    std::snprintf(fileName, sizeof(fileName), "data/stage/stg%d.txt", stageNumber);
    loadStage(*this, fileName);
}

State::State(int stageNumber, const Dictionary* dictionary, SoundSink* sound,
             const VuroZiv::Pxml::Document& stage)
    : State(stageNumber, dictionary, sound, NoStage{}) {
    loadStage(*this, stage);
}

void State::setBoardSize(int width, int height, int hands) {
    mWidth = width;
    mHeight = height;
    mCells.clear();
    mCells.setSize(width * height);
    mHandNumber = hands;
    mHands.clear();
    mHands.setSize(hands);
    mRemainingHands = hands;
    mSizeClass = boardSizeClass(width, height);
}

Position State::position() const {
    Position p;
    p.width = mWidth;
    p.height = mHeight;
    p.cells.assign(mCells.begin(), mCells.begin() + mCells.size());
    p.hands.assign(mHands.begin(), mHands.begin() + mHands.size());
    p.tokoroten = mTokoroten;
    p.remainingHands = mRemainingHands;
    p.score = mScore;
    p.clearType = mClearType;
    p.history = mHistory;
    p.stuck = mStuck;
    return p;
}

void State::adopt(const Position& p) {
    // The arrays are not resized, so the position must come from this same stage. Width, height,
    // tokoroten and the rest of the clear type are not taken over.
    std::copy(p.cells.begin(), p.cells.end(), mCells.begin());
    std::copy(p.hands.begin(), p.hands.end(), mHands.begin());
    mRemainingHands = p.remainingHands;
    mScore = p.score;
    mClearType.number = p.clearType.number;
    mHistory = p.history;
    mStuck = p.stuck;
}

// Used pieces do not count: if piece 0 is used and 1 and 2 are free, n = 1 gives index 2. A
// negative n gives -1.
int State::handOfSlot(int n) const {
    for (int i = 0; i < mHands.size(); ++i) {
        if (!mHands[i].used) {
            if (n == 0) {
                return i;
            }
            --n;
        }
    }
    return -1;
}

bool State::isCleared() const {
    return mFoundQueue.empty() && board().meets(mClearType);
}

void State::advanceDisplayedScore() {
    // Tests for inequality, so the steps have to land exactly on the score: 300 points at a step
    // of 10 take 30 frames.
    if (mDisplayedScore != mScore) {
        mDisplayedScore = wrappingAdd(mDisplayedScore, mScoreStep);
    }
}

void State::playSe(int id) const {
    if (mSound) {
        mSound->playSe(id);
    }
}
