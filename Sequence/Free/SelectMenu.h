#pragma once

#include "Sequence/MenuKeys.h"

#include <cstdint>
#include <span>

class SoundSink;

namespace Sequence::Free {

// Free mode's choice of series and stage, free of drawing and files: the series list, the card grid of the
// chosen series (4 columns, 5 rows in view, scrolled by rows), the slide between them, the fades and where
// the screen goes when it leaves.
class SelectMenu {
public:
    static constexpr int SERIES_NUMBER = 9;
    static constexpr int COLUMNS = 4;
    static constexpr int VISIBLE_ROWS = 5;
    enum class Exit { NONE, TITLE, GAME };
    // What the screen has to do after handling the keys.
    enum class Event { NONE, SERIES_CHANGED, GRID_OPENED, GRID_CLOSED, GAME_CHOSEN };

    // A fresh menu on the series list of series 1.
    SelectMenu();
    // Back from a game: the grid, at the selection stored before it (series, stage index, cursor, scroll).
    explicit SelectMenu(const int selection[4]);

    // The start of every frame: the frame count and one step of the fade.
    void advance();
    // True when this frame may go on past the fade (not fading, not leaving).
    bool isActive() const { return mExit == Exit::NONE && mFade == 0; }
    // Once the fade-out has ended: where to go.
    Exit leaveNow() const { return mExit != Exit::NONE && mFade == 0 ? mExit : Exit::NONE; }
    // One step of the slide and, at rest, the keys. unlocked holds one flag per stage of the series shown.
    Event update(const MenuKeys& keys, std::span<const std::uint8_t> unlocked, SoundSink& sound);

    // The four ints a game stores for its return.
    void storeSelection(int selection[4]) const;

    int series() const { return mSeries; }
    int stageIndex() const { return mStageIndex; }
    int cursor() const { return mCursor; }
    int scroll() const { return mScroll; }
    int slide() const { return mSlide; }
    int fade() const { return mFade; }
    bool isStageMode() const { return mStageMode; }
    unsigned frameCount() const { return mFrameCount; }
    Exit exit() const { return mExit; }

private:
    Event handleSeriesKeys(const MenuKeys& keys, SoundSink& sound);
    Event handleGridKeys(const MenuKeys& keys, std::span<const std::uint8_t> unlocked, SoundSink& sound);
    void moveRow(int d, int count, SoundSink& sound);

    int mSeries = 0;
    int mStageIndex = 0;
    int mCursor = 0;
    int mScroll = 0;
    unsigned mFrameCount = 0;
    int mSlide = 20;
    int mFade = 20;
    Exit mExit = Exit::NONE;
    bool mStageMode = false;
};

} // namespace Sequence::Free
