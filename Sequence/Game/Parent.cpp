/*
 * Plays one stage as a chain of screens, giving the current one a frame at a time through step().
 * A game begins with Ready and no state; Ready's first update calls startStage(), and until then
 * state() and view() have nothing to refer to. A retry goes through a new Ready, so one Parent may
 * start its stage several times.
 */
#include "Sequence/Game/Parent.h"

#include "GAME/Sounds.h"
#include "GAME/State.h"
#include "Sequence/Game/Ready.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Game/View.h"
#include "Sequence/Stage/StageList.h"

#include <VuroZiv/Random.h>
#include <VuroZiv/Trace.h>

#include <string>

namespace Sequence::Game {

namespace {
constexpr int FIRST_STAGE_MUSIC = 3; // music numbers 3 ... 13 are the tracks m03 ... m13
constexpr int LAST_STAGE_MUSIC = 13;
} // namespace

Parent::Parent(int returnMode, int stageNumber, Services& services)
    : mReturnMode(returnMode), mStageNumber(stageNumber), mChild(std::make_unique<Ready>()),
      mServices(&services) {}

Parent::~Parent() {
    // Pause and ViewDic call back into this object from their destructors, so the screen goes
    // first, while the rest still stands. Left to the member order, it would go last of the three.
    mChild.reset();
    mView.reset(); // the picture goes with its state
    mState.reset();
}

Base* Parent::update(Sequence::Parent*) {
    return step();
}

Base* Parent::step() {
    if (!mStarted) {
        // The first screen becomes current with the game itself.
        mStarted = true;
        traceScreen(*mChild);
    }
    Base* next = stepFamily<Game::Child>(this, mChild);
    // Comes after the screen's turn, so the line holds the values this frame ended with.
    traceGame();
    return next;
}

// A nonzero list number is returned as it is; startStage() tests the range.
int Parent::chooseMusic(int listMusic, int stageNumber) {
    if (listMusic != 0) {
        return listMusic;
    }
    // Seeded by the stage, so a stage without its own music always gets the same one.
    VuroZiv::Random random(stageNumber);
    return random.getInt(FIRST_STAGE_MUSIC, LAST_STAGE_MUSIC - 1);
}

void Parent::startStage() {
    // The old view was made for the old state, so it goes before it.
    mView.reset();
    mState.reset();
    mState = mServices->makeState(mStageNumber);
    mView = mServices->makeView(*mState);

    // A stage without an entry counts as 0 and gets the seeded draw.
    const StageEntry* entry = mServices->stageList().find(mStageNumber);
    const int music = chooseMusic(entry ? entry->music : 0, mStageNumber);
    // A number outside 3 to 13, such as 20, starts no music and leaves mMusic as it was, -1 on a
    // first start.
    if (music >= FIRST_STAGE_MUSIC && music <= LAST_STAGE_MUSIC) {
        mMusic = Bgm::forStageMusic(music);
        mServices->playBgm(mMusic);
    }
}

Sequence::Child* Parent::makeReturnSequence() {
    return mServices->makeMode(mReturnMode);
}

void Parent::traceGame() const {
    // There is no state before the first startStage(), and the long line is built only when it
    // will be written.
    if (!mState || !VuroZiv::Trace::isGameEnabled()) {
        return;
    }
    const State& s = *mState;
    std::string line =
        "game time=" + std::to_string(s.mTimeLimit) + " idle=" + std::to_string(s.mIdleFrames) +
        " score=" + std::to_string(s.mScore) + " shown=" + std::to_string(s.mDisplayedScore) +
        " chain=" + std::to_string(s.mChain) + " words=" + std::to_string(s.mFoundQueue.size()) +
        " wordtimer=" + std::to_string(s.mWordTimer) + " move=" + std::to_string(s.mMoveQueue.size()) +
        " held=" + std::to_string(s.mHolder.held) + " index=" + std::to_string(s.mHolder.index) +
        " cursor=" + std::to_string(s.mHolder.cursorX) + "," + std::to_string(s.mHolder.cursorY) +
        " hands=" + std::to_string(s.mRemainingHands) + " need=" + std::to_string(s.mClearType.number) +
        " placed=" + std::to_string(s.mHistory.size()) + " found=" + std::to_string(s.mFoundEntries.size()) +
        " menu=" + std::to_string(s.mMenuIndex) + " timeupmenu=" + std::to_string(s.mTimeUpIndex) +
        " dic=" + std::to_string(s.mDicIndex) + " stuck=" + std::to_string(s.mStuck ? 1 : 0);
    VuroZiv::Trace::line(line);
}

} // namespace Sequence::Game
