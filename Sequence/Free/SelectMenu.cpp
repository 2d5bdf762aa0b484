/*
 * Steps the free-mode menu frame by frame, playing sounds through a sink and reporting results as
 * events. A frame begins with advance; while isActive holds, update moves the slide and, once it
 * rests, gives the keys to the series list or the grid. Leaving sets mExit and a fade of -20,
 * which turns isActive false, and leaveNow yields the exit 20 advances later. In the grid
 * mStageIndex equals mCursor - COLUMNS * mScroll, where mScroll falls below zero as rows leave at
 * the top, and a move has to keep that true.
 */
#include "Sequence/Free/SelectMenu.h"

#include "GAME/MenuCursor.h"
#include "GAME/SoundSink.h"
#include "GAME/Sounds.h"

#include <VuroZiv/Assert.h>

namespace Sequence::Free {

SelectMenu::SelectMenu() = default;

// mFade keeps its default of 20, so a resumed menu fades in too. Only the series is checked; the
// other three values are taken as stored.
SelectMenu::SelectMenu(const int selection[4])
    : mSeries(selection[0]), mStageIndex(selection[1]), mCursor(selection[2]), mScroll(selection[3]),
      mSlide(0), mStageMode(true) {
    VZ_ASSERT(mSeries >= 0 && mSeries < SERIES_NUMBER && "Free : no such series to resume.");
}

void SelectMenu::advance() {
    ++mFrameCount;
    // Both directions end at 0: positive values are the fade-in, negative ones the fade-out.
    mFade += mFade > 0 ? -1 : mFade < 0 ? 1 : 0;
}

void SelectMenu::storeSelection(int selection[4]) const {
    selection[0] = mSeries;
    selection[1] = mStageIndex;
    selection[2] = mCursor;
    selection[3] = mScroll;
}

SelectMenu::Event SelectMenu::update(const MenuKeys& keys, std::span<const std::uint8_t> unlocked,
                                     SoundSink& sound) {
    if (!mStageMode) {
        if (mSlide < 20) {
            ++mSlide;
        }
        return mSlide == 20 ? handleSeriesKeys(keys, sound) : Event::NONE;
    }
    if (mSlide > 0) {
        --mSlide;
    }
    return mSlide == 0 ? handleGridKeys(keys, unlocked, sound) : Event::NONE;
}

SelectMenu::Event SelectMenu::handleSeriesKeys(const MenuKeys& keys, SoundSink& sound) {
    static constexpr MenuCursor SERIES_LIST{SERIES_NUMBER, MenuCursor::Ends::WRAP,
                                            MenuCursor::Axis::VERTICAL};
    switch (SERIES_LIST.step(mSeries, keys)) {
    case MenuCursor::Action::MOVED:
        sound.playSe(Se::MENU_MOVE);
        // The old position may not exist in another series. Closing the grid and reopening it on
        // the same series keeps the position.
        mStageIndex = mCursor = mScroll = 0;
        return Event::SERIES_CHANGED;
    case MenuCursor::Action::BACK:
        sound.playSe(Se::BACK);
        mExit = Exit::TITLE;
        mFade = -20;
        return Event::NONE;
    case MenuCursor::Action::CONFIRM:
        sound.playSe(Se::VOICE_STAGE_SELECT);
        sound.playSe(Se::DECIDE);
        // Takes the first step of the slide in this frame, 20 to 19; later updates carry it on to
        // 0.
        --mSlide;
        mStageMode = true;
        return Event::GRID_OPENED;
    default:
        return Event::NONE;
    }
}

SelectMenu::Event SelectMenu::handleGridKeys(const MenuKeys& keys, std::span<const std::uint8_t> unlocked,
                                             SoundSink& sound) {
    const int count = static_cast<int>(unlocked.size());
    // One key acts per frame, in this order of precedence.
    if (keys.up) {
        moveRow(-1, count, sound);
    } else if (keys.down) {
        moveRow(+1, count, sound);
    } else if (keys.right) {
        if (mStageIndex < count - 1) {
            if (mStageIndex % COLUMNS == COLUMNS - 1) {
                // From the last column on to the first one of the next row.
                mStageIndex -= COLUMNS - 1;
                // The cursor shifts along with the index, and moveRow then adds the row: index 3
                // goes to 0, then to 4. A later card exists, so moveRow cannot refuse.
                mCursor -= COLUMNS - 1;
                moveRow(+1, count, sound);
            } else {
                sound.playSe(Se::MENU_MOVE);
                ++mStageIndex;
                ++mCursor;
            }
        }
    } else if (keys.left) {
        if (mStageIndex > 0) {
            if (mStageIndex % COLUMNS == 0) {
                // From the first column back to the last one of the row above.
                mStageIndex += COLUMNS - 1;
                // The index may briefly pass the end of a short last row, but moveRow brings it
                // back: 4 goes to 7, then to 3.
                mCursor += COLUMNS - 1;
                moveRow(-1, count, sound);
            } else {
                sound.playSe(Se::MENU_MOVE);
                --mStageIndex;
                --mCursor;
            }
        }
    } else if (keys.back) {
        sound.playSe(Se::VOICE_SERIES_SELECT);
        sound.playSe(Se::BACK);
        ++mSlide;
        mStageMode = false;
        return Event::GRID_CLOSED;
    } else if (keys.confirm) {
        // An empty series and a locked stage ignore the key without a sound.
        if (mStageIndex < count && unlocked[static_cast<std::size_t>(mStageIndex)]) {
            sound.playSe(Se::DECIDE);
            mExit = Exit::GAME;
            mFade = -20;
            return Event::GAME_CHOSEN;
        }
    }
    return Event::NONE;
}

void SelectMenu::moveRow(int d, int count, SoundSink& sound) {
    const int row = mStageIndex / COLUMNS;
    if (count == 0 || (d < 0 && row == 0) || (d > 0 && row == (count - 1) / COLUMNS)) {
        return;
    }
    sound.playSe(Se::MENU_MOVE);
    mStageIndex += COLUMNS * d;
    const int cursorRow = mCursor / COLUMNS;
    if ((d < 0 && cursorRow == 0) || (d > 0 && cursorRow == VISIBLE_ROWS - 1)) {
        mScroll -= d; // the grid moves under a cursor that stays
    } else {
        mCursor += COLUMNS * d;
    }
    if (mStageIndex > count - 1) {
        // A short last row may have no card in this column, so its last card is taken. With 22
        // cards, down from index 19 at cursor 19 scrolls one row and gives index 23, cut to 21,
        // and the cursor becomes 17.
        mStageIndex = count - 1;
        mCursor = mCursor / COLUMNS * COLUMNS + (count - 1) % COLUMNS;
    }
}

} // namespace Sequence::Free
