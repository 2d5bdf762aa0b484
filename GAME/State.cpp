#include "GAME/State.h"

#include "GAME/LoadStage.h"
#include "GAME/SoundSink.h"
#include "GAME/Wrapping.h"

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

CellPosition State::slotOf(int x, int y) const {
    const Cell& c = cell(x, y);
    if (c.jumbo >= 1) {
        return {c.jumboX, c.jumboY};
    }
    return {x, y};
}

int State::mojiAt(int x, int y) const {
    const CellPosition slot = slotOf(x, y);
    return cell(slot.x, slot.y).moji;
}

bool State::isEmptySquare(int x, int y) const {
    const Cell& c = cell(x, y);
    if (c.jumbo >= 2) {
        // The type of a big square's cell is not looked at: the square is empty while its origin is.
        return cell(c.jumboX, c.jumboY).moji == 0;
    }
    return c.type != CELL_NOTHING && c.moji == 0;
}

bool State::hasEmptySquare() const {
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            if (isEmptySquare(x, y)) {
                return true;
            }
        }
    }
    return false;
}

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
    if (!mFoundQueue.empty()) {
        return false;
    }
    switch (mClearType.type) {
    case ClearType::FILL_BOARD:
        return !hasEmptySquare();
    case ClearType::FILL_STARS:
        for (const Cell& c : mCells) {
            if (c.type == CELL_STAR && c.moji == 0) {
                return false;
            }
        }
        return true;
    default:
        return mClearType.number < 1;
    }
}

void State::advanceDisplayedScore() {
    if (mDisplayedScore != mScore) {
        mDisplayedScore = wrappingAdd(mDisplayedScore, mScoreStep);
    }
}

void State::playSe(int id) const {
    if (mSound) {
        mSound->playSe(id);
    }
}
