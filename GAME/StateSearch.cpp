// The words of a drop as the playing screen shows them, one after another; the search is GAME/WordSearch.cpp.
#include "GAME/Dictionary.h"
#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "GAME/Wrapping.h"

#include <algorithm>

bool State::findWords(int x, int y, int moji) {
    std::vector<FoundWord> found;
    if (mSearch.find(board(), mDictionary, mClearType, x, y, moji, found) == 0) {
        return false;
    }
    for (FoundWord& w : found) {
        // Must come before the move below, which may empty the entry.
        noteFound(w.entry);
        mFoundQueue.push_back(std::move(w));
    }
    return true;
}

// Keeps one copy of each entry for the dictionary view. Entries with the same word but another
// kanji or explanation count as different.
void State::noteFound(const DictionaryEntry& entry) {
    const bool known = std::any_of(mFoundEntries.begin(), mFoundEntries.end(), [&](const DictionaryEntry& f) {
        return f.word == entry.word && f.kanji == entry.kanji && f.explanation == entry.explanation;
    });
    if (!known) {
        mFoundEntries.push_back(entry);
    }
}

// Only an exact chain length has a voice: 12 has one, 11 gives -1. The table is not sorted by
// length, so it is searched from end to end.
int State::chainVoice(int chain) {
    struct Voice {
        int chain;
        int id;
    };
    static constexpr Voice VOICES[] = {
        {2, Se::VOICE_CHAIN2},       {4, Se::VOICE_CHAIN4},           {6, Se::VOICE_CHAIN6},
        {8, Se::VOICE_CHAIN8},       {10, Se::VOICE_CHAIN10},         {30, Se::VOICE_CHAIN10},
        {12, Se::VOICE_CHAIN15},     {14, Se::VOICE_CHAIN20},         {16, Se::VOICE_CHAIN30},
        {60, Se::VOICE_CHAIN30},     {18, Se::VOICE_CHAIN_MANY1},     {35, Se::VOICE_CHAIN_MANY1},
        {70, Se::VOICE_CHAIN_MANY1}, {20, Se::VOICE_CHAIN_MANY2},     {40, Se::VOICE_CHAIN_MANY2},
        {80, Se::VOICE_CHAIN_MANY2}, {25, Se::VOICE_CHAIN_MANY3},     {45, Se::VOICE_CHAIN_MANY3},
        {90, Se::VOICE_CHAIN_MANY3}, {50, Se::VOICE_CHAIN50},         {100, Se::VOICE_CHAIN100},
        {200, Se::VOICE_CHAIN200},   {500, Se::VOICE_CHAIN_BAYOEEEN},
    };
    for (const Voice& v : VOICES) {
        if (v.chain == chain) {
            return v.id;
        }
    }
    return -1;
}

// Runs one frame of the word at the head of the queue, which must not be empty. Score, clear count
// and sounds are applied once, in the frame where the timer still holds its full value.
void State::stepWordDisplay() {
    FoundWord& head = mFoundQueue.front();
    if (mWordTimer == WORD_FRAMES) {
        ++mChain;
        mScore = wrappingAdd(mScore, head.score);
        mPlacement.points = wrappingAdd(mPlacement.points, head.score);
        mPlacement.clearHits += head.clearHit;
        mClearType.number = std::max(0, wrappingSub(mClearType.number, head.clearHit));
        // A sixtieth of the gap still to be shown: 600 points give 10 a step, while 59 would give
        // 0 and is raised to 1.
        mScoreStep = wrappingSub(mScore, mDisplayedScore) / 60;
        if (mScoreStep == 0) {
            mScoreStep = 1;
        }
        playSe(Se::SCORED);
        if (head.clearHit > 0) {
            playSe(Se::CLEAR_CONDITION);
        }
        const int voice = chainVoice(mChain);
        if (voice >= 0) {
            playSe(voice);
        }
    }
    if (--mWordTimer > 0) {
        return;
    }
    mFoundQueue.pop_front();
    mWordTimer = WORD_FRAMES;
    // Whatever the steps have reached, the shown score is exact when the word's time is over.
    mDisplayedScore = mScore;
    if (!mFoundQueue.empty()) {
        return;
    }
    mChain = 0;
    // What the rules decided for the end of the words: the group moves, or the drop is filed; stuck or not.
    const bool stuck = mShown.after.stuck;
    // This refers into mShown, so it must not be read once mShown is reset below; the stuck flag
    // is copied beforehand for the same reason.
    const Rules::Move& move = mShown.move;
    mPlacement.arrowMoved = move.slides() && !move.cells.empty();
    // Cells to move fill the same fields that slideTest and turnTest set, ready for slideGroup or
    // turnGroup, and the placement record stays open. Without them the drop is over and its record
    // goes to the history.
    if (!move.cells.empty()) {
        mMoveKind = move.kind;
        mMoveCenterX = move.centerX;
        mMoveCenterY = move.centerY;
        mMoveQueue.assign(move.cells.begin(), move.cells.end());
    } else {
        mHistory.push_back(mPlacement);
        mPlacement = PlacementRecord();
        mShown = Rules::DropResult();
    }
    if (stuck) {
        playSe(Se::VOICE_NO_PLACE);
        mStuck = true;
    }
}
