#pragma once

#include "GAME/Cell.h"
#include "GAME/CellPosition.h"
#include "GAME/ClearType.h"
#include "GAME/DictionaryEntry.h"
#include "GAME/FoundWord.h"
#include "GAME/Hand.h"
#include "GAME/Holder.h"
#include "GAME/PlacementRecord.h"
#include "GAME/Position.h"
#include "GAME/Rules.h"
#include "GAME/StageBoard.h"
#include "GAME/WordSearch.h"

#include <VuroZiv/Base/Array.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class Dictionary;
class KeySnapshot;
struct MenuCursor;
class SoundSink;
namespace VuroZiv::Pxml {
class Document;
}

// The whole game of one stage as the playing screen shows it: board, pieces, selector, score, clock, the
// words and moves being shown and the undo history. What a drop does and how it is taken back comes from the
// rules' functions (GAME/Rules.h); State shows it over frames. The screens draw from the public members and
// never change them.
class State {
public:
    static constexpr int WORD_FRAMES = 60; // a word is shown this long
    static constexpr int MOVE_FRAMES = 40; // a slide or turn is shown this long
    static constexpr int MAX_WIDTH = StageBoard::MAX_WIDTH;
    static constexpr int MAX_HEIGHT = StageBoard::MAX_HEIGHT;
    static constexpr int MAX_HANDS = 9999; // far beyond any stage; keeps a damaged file from a huge list

    struct NoStage {};
    // Loads "data/stage/stg<number>.txt" through the file service.
    State(int stageNumber, const Dictionary* dictionary, SoundSink* sound);
    // Loads the stage from a ready document.
    State(int stageNumber, const Dictionary* dictionary, SoundSink* sound,
          const VuroZiv::Pxml::Document& stage);
    // Defaults only; the board is set up by the caller (setBoardSize and the members).
    State(int stageNumber, const Dictionary* dictionary, SoundSink* sound, NoStage);
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Allocates a board of default cells and a list of default pieces and sets the size class.
    void setBoardSize(int width, int height, int hands);

    // Board access. The slot of a cell is where its character is kept: the origin of its big square.
    bool isOnBoard(int x, int y) const { return x >= 0 && x < mWidth && y >= 0 && y < mHeight; }
    Cell& cell(int x, int y) { return mCells[x + y * mWidth]; }
    const Cell& cell(int x, int y) const { return mCells[x + y * mWidth]; }
    BoardView board() const { return {mCells.begin(), mWidth, mHeight}; }
    CellPosition slotOf(int x, int y) const { return board().slotOf(x, y); }
    int mojiAt(int x, int y) const { return board().mojiAt(x, y); }
    bool isEmptySquare(int x, int y) const { return board().isEmptySquare(x, y); }
    bool hasEmptySquare() const { return board().hasEmptySquare(); }
    // The stage as the rules see it: the board, pieces, score, hits needed, filed drops and stuck as shown.
    Position position() const;

    // One frame of the playing screen.
    void update(const KeySnapshot& keys);
    // Clear condition met and no word being shown.
    bool isCleared() const;
    // The clock: one tick per counted second of idle frames, warnings, true when the time is up.
    bool isTimeUp();
    // Index into mHands of the n-th unused piece, or -1.
    int handOfSlot(int n) const;

    // Word search for `moji` about to stand on (x, y): queues the words it completes; false if none. Only the
    // search: a drop, with the move and the stuck test that follow its words, is placeAt.
    bool findWords(int x, int y, int moji);
    // Does the k-th word counted in one placement count for the clear condition.
    bool clearMatch(std::string_view word, bool special, int k) const {
        return ::clearMatch(mClearType, word, special, k);
    }
    // The voice played when the chain reaches `chain`, or -1.
    static int chainVoice(int chain);

    // Drops piece `hand` carrying `moji` on (x, y) if the square is free, nothing is being shown and a word
    // is made; files the placement and uses up the piece. False (and nothing changed) otherwise.
    bool placeAt(int hand, int moji, int x, int y);
    // Takes back the placement being shown, else the newest filed one.
    void undo();

    // The animation steps of update, one frame each.
    void stepWordDisplay();
    void stepMoveDisplay();
    // Moves the shown score one step towards the score (once per playing frame).
    void advanceDisplayedScore();
    // True once the time limit has run out, without running the clock.
    bool isTimeOver() const { return mTimeLimit == 0; }

    // Menu input of the screens around play; each counts one screen frame first. They return the chosen
    // item, or -1 while nothing is chosen. The dictionary view returns 0 when it is left.
    static constexpr int PAUSE_ITEMS = 4;   // resume, retry, leave to the mode, title
    static constexpr int TIME_UP_ITEMS = 3; // dictionary, leave to the mode, retry
    static constexpr int CLEAR_ITEMS = 2;   // dictionary, leave to the mode
    static constexpr int DIC_ROWS = 8;      // rows of the dictionary list window
    int updatePause(const KeySnapshot& keys);
    int updateTimeUp(const KeySnapshot& keys);
    int updateClear(const KeySnapshot& keys);
    int updateViewDic(const KeySnapshot& keys);

    // Rule members, read by the screens and their drawing.
    int mFrameCount = 0;
    unsigned mIdleFrames = 0;
    VuroZiv::Array<Cell> mCells;
    VuroZiv::Array<Hand> mHands;
    const Dictionary* mDictionary = nullptr;
    std::vector<DictionaryEntry> mFoundEntries; // every distinct entry found in this stage
    int mStageNumber = 0;
    std::string mName;
    int mHeight = 0;
    int mWidth = 0;
    int mSizeClass = 0;
    int mHandNumber = 0;
    int mTokoroten = 0;
    int mTimeLimit = -1;
    int mScore = 0;
    int mDisplayedScore = 0;
    int mScoreStep = 0;
    ClearType mClearType;
    std::string mSerifs[3];
    int mFaces[3] = {};
    Holder mHolder;
    int mHolderScroll = 0;
    int mRemainingHands = 0;
    PlacementRecord mPlacement;
    std::vector<PlacementRecord> mHistory; // newest at the back
    std::deque<FoundWord> mFoundQueue;
    int mWordTimer = WORD_FRAMES;
    int mChain = 0;
    std::deque<CellPosition> mMoveQueue;
    int mMoveTimer = MOVE_FRAMES;
    int mMoveKind = 0;
    float mMoveCenterX = 0.0f;
    float mMoveCenterY = 0.0f;
    bool mStuck = false;

    // Cursors and counters of the other game screens (pause, time-up, clear, dictionary view).
    unsigned mRepeat[4] = {};
    int mMenuIndex = 0;
    int mDicIndex = 0;
    int mDicRow = 0;
    int mDicScroll = 0;
    int mScreenFrame = 0;
    int mTimeUpIndex = 0;

private:
    void playSe(int id) const;
    void selectorStep(int dx, int dy);
    void takeBack(const PlacementRecord& record);
    // Takes the pieces, score, hits needed, board, filed drops and stuck of a position.
    void adopt(const Position& position);
    void noteFound(const DictionaryEntry& entry);
    int menuStep(const KeySnapshot& keys, int& cursor, const MenuCursor& menu, bool backLeaves);

    SoundSink* mSound = nullptr;
    unsigned mLastWarning = ~0u; // idle-frame count at which the last clock warning was given
    // The drop being shown, as the rules decided it: its words are in mFoundQueue, its move comes after them.
    Rules::DropResult mShown;
    WordSearch mSearch;
};
