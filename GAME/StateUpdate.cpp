// The playing frame: selector, grab, release, place, the word and move displays, undo.
#include "GAME/KeySnapshot.h"
#include "GAME/ListWindow.h"
#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "GAME/Wrapping.h"

#include <algorithm>

// The order of the steps matters. The selector is stepped first, so the slot index is back in
// range before a hand is read through it. The flags grabbed and released then keep one key press
// from doing two things: grabbing and placing, or releasing and undoing.
void State::update(const KeySnapshot& keys) {
    ++mFrameCount;
    // Frames count as idle only when no word and no move was waiting at the start of the frame.
    if (mFoundQueue.empty() && mMoveQueue.empty()) {
        ++mIdleFrames;
    }

    // Direction of the frame: the first cursor key that answers, in this order.
    static constexpr int KEYS[] = {KeySnapshot::KEY_UP, KeySnapshot::KEY_DOWN, KeySnapshot::KEY_LEFT,
                                   KeySnapshot::KEY_RIGHT};
    static constexpr int DX[] = {0, 0, -1, 1};
    static constexpr int DY[] = {-1, 1, 0, 0};
    int dx = 0;
    int dy = 0;
    for (int i = 0; i < 4; ++i) {
        if (isKeyRepeated(keys, KEYS[i], mHolder.repeat)) {
            dx = DX[i];
            dy = DY[i];
            break;
        }
    }
    selectorStep(dx, dy);

    const bool decide = keys.isTriggered('z') || keys.isTriggered(KeySnapshot::KEY_RETURN);
    const bool back = keys.isTriggered('x');
    bool grabbed = false;
    if (mRemainingHands != 0 && mHolder.held == 0 && decide) {
        playSe(Se::GRAB);
        mHolder.held = mHands[handOfSlot(mHolder.index)].moji;
        grabbed = true;
    }
    bool released = false;
    if (mHolder.held != 0 && back) {
        playSe(Se::RELEASE);
        mHolder.held = 0;
        released = true;
    }
    // Back is handled before this, so pressing both keys with a piece held releases it and places
    // nothing. A refused placement leaves the piece in hand.
    if (decide && !grabbed && mHolder.held != 0) {
        if (placeAt(handOfSlot(mHolder.index), mHolder.held, mHolder.cursorX, mHolder.cursorY)) {
            mHolder.held = 0;
        }
    }

    // A placement made above already gets its first display step in this frame. The move waits
    // until the word queue has run empty.
    if (!mFoundQueue.empty()) {
        stepWordDisplay();
    } else if (!mMoveQueue.empty() && !isCleared()) {
        stepMoveDisplay();
    }

    if (mHolder.held == 0 && back && !released) {
        undo();
    }
}

void State::selectorStep(int dx, int dy) {
    const int a = mRemainingHands;
    const int t = mTokoroten;
    const int last = a - 1;
    int& index = mHolder.index;
    int& row = mHolder.row;
    int& scroll = mHolderScroll;

    // Throughout, index equals row minus scroll, with scroll running from 0 down to 8 - a. With 12
    // pieces the lowest scroll is -4, and row 7 then shows slot 11.
    if (a != 0) {
        // Keep the window valid; after pieces are used it closes up one step per frame.
        if (index < 0) {
            index = 0;
            row = 0;
            scroll = 0;
        } else if (index > last) {
            index = last;
            if (last > 7) {
                row = 7;
                scroll = 8 - a;
            } else {
                row = last;
                scroll = 0;
            }
        }
        // Index and scroll change together so that the row stays put. Going from 12 pieces to 11
        // with index 6, row 2 and scroll -4 gives index 5 and scroll -3.
        if (last > 7 && scroll < 8 - a) {
            index -= 1;
            scroll += 1;
        }
    }

    // While a piece is held the keys move the board cursor and leave the list alone. A step past
    // an edge is ignored without a sound.
    if (mHolder.held != 0) {
        if (dx != 0 && !(mHolder.cursorX == 0 && dx < 0) && !(mHolder.cursorX == mWidth - 1 && dx > 0)) {
            playSe(Se::MENU_MOVE);
            mHolder.cursorX += dx;
        }
        if (dy != 0 && !(mHolder.cursorY == 0 && dy < 0) && !(mHolder.cursorY == mHeight - 1 && dy > 0)) {
            playSe(Se::MENU_MOVE);
            mHolder.cursorY += dy;
        }
        return;
    }
    if (a == 0) {
        return;
    }

    if (dy != 0) {
        if (ListWindow{index, row, scroll}.step(dy, a, Holder::ROWS, t)) {
            playSe(Se::MENU_MOVE);
        }
    } else if (dx != 0 && t == 0 && a > 8) {
        // Page moves.
        if (dx > 0) {
            // The window is already at the end, so only the cursor jumps, to the last piece.
            if (scroll == 8 - a) {
                row = 7;
                const int before = index;
                index = last;
                if (index != before) {
                    playSe(Se::SUPER_SCROLL);
                }
            } else if (scroll - 8 < 8 - a) {
                index += scroll - (8 - a);
                scroll = 8 - a;
            } else {
                scroll -= 8;
                index += 8;
                playSe(Se::SUPER_SCROLL);
            }
        } else {
            if (scroll == 0) {
                row = 0;
                const int before = index;
                index = 0;
                if (index != before) {
                    playSe(Se::SUPER_SCROLL);
                }
            } else if (scroll + 8 > 0) {
                index += scroll;
                scroll = 0;
            } else {
                scroll += 8;
                index -= 8;
                playSe(Se::SUPER_SCROLL);
            }
        }
    }
}

// Returns true only when the rules accept the drop. While an earlier drop is still being shown it
// refuses, since mPlacement and mShown hold one drop at a time.
bool State::placeAt(int hand, int moji, int x, int y) {
    if (!mFoundQueue.empty() || !mMoveQueue.empty()) {
        return false;
    }
    Rules::DropResult result = Rules::drop(position(), mDictionary, {hand, moji, x, y}, &mSearch);
    if (!result.accepted) {
        return false;
    }
    // The character stands and the piece is used at once; score, hits and the move follow as they are shown.
    mPlacement = result.placement;
    cell(mPlacement.x, mPlacement.y).moji = moji;
    mHands[hand] = result.after.hands[static_cast<std::size_t>(hand)];
    mRemainingHands = result.after.remainingHands;
    for (const FoundWord& w : result.words) {
        noteFound(w.entry);
        mFoundQueue.push_back(w);
    }
    // Moved last because the loop above still reads the words. The board after the move stays here
    // until stepMoveDisplay copies it.
    mShown = std::move(result);
    return true;
}

void State::takeBack(const PlacementRecord& record) {
    if (!mHands[record.hand].infinite) {
        mHands[record.hand].used = false;
        ++mRemainingHands;
    }
    if (isOnBoard(record.x, record.y)) {
        cell(record.x, record.y).moji = 0;
    }
    // The hits are added back because the number counts down towards the goal. An infinite piece
    // was not counted as used, so it returns nothing to the remaining hands.
    mScore = wrappingSub(mScore, record.points);
    mClearType.number = wrappingAdd(mClearType.number, record.clearHits);
    mDisplayedScore = mScore;
}

// There are two cases. A drop still being shown is not in the history yet and is reversed here
// from mPlacement. A finished one is reversed by the rules from the history.
void State::undo() {
    mChain = 0;
    mStuck = false;
    if (!mFoundQueue.empty() || !mMoveQueue.empty()) {
        // Words not yet shown were never scored, and the group has not moved yet.
        takeBack(mPlacement);
        if (!mMoveQueue.empty()) {
            mMoveQueue.clear();
            mMoveTimer = MOVE_FRAMES;
        }
        mPlacement = PlacementRecord();
        mFoundQueue.clear();
        mWordTimer = WORD_FRAMES;
        mShown = Rules::DropResult();
        return;
    }
    if (mHistory.empty()) {
        return;
    }
    adopt(Rules::takeBack(position()));
    mDisplayedScore = mScore;
}

void State::stepMoveDisplay() {
    // The timer is compared before it is decremented, so the sound plays on the first step only.
    // The board changes on the step that brings the timer to 0.
    if (mMoveTimer-- == MOVE_FRAMES) {
        playSe(Se::ROTATE);
    }
    if (mMoveTimer > 0) {
        return;
    }
    // The group stands where the rules moved it.
    std::copy(mShown.after.cells.begin(), mShown.after.cells.end(), mCells.begin());
    // The rules' record replaces the one built up during the display. From the push below on, undo
    // takes its history path for this drop. mShown is cleared only after both reads.
    mPlacement = mShown.after.history.back();
    mMoveQueue.clear();
    mMoveTimer = MOVE_FRAMES;
    mHistory.push_back(mPlacement);
    mPlacement = PlacementRecord();
    mShown = Rules::DropResult();
}
