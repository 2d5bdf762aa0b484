/*
 * Draws the series and stage selection from the state of a SeriesSelect, read afresh each frame.
 * draw queues sprites on several drawers and then flushes these back to front, so between drawers
 * the flush order, not the queueing order, decides what covers what. changed swaps the per-series
 * sheets when the menu reports a new series or the grid opens or closes. When a stage has been
 * chosen, the destructor passes the shared pictures on.
 */
#include "Sequence/Free/DrawnSeriesSelectView.h"

#include "Sequence/Free/ClearSentence.h"
#include "Sequence/Free/GridLayout.h"
#include "Sequence/Free/SeriesSelect.h"
#include "Sequence/MenuFade.h"
#include "Sequence/NotSavedNotice.h"
#include "Sequence/PictureDrawer.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/ScreenText.h"
#include "Sequence/SpriteDrawer.h"
#include "Sequence/Stage/StageEntry.h"
#include "Sequence/Stage/StageThumbnail.h"
#include "Sequence/Textures.h"
#include "SpriteCells.h"

#include <cmath>

namespace Sequence::Free {

namespace {

constexpr std::uint32_t TEXT_COLOR = 0xFF033547u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

// Stops the build when the number of series pictures and the number of series in the menu drift
// apart, since draw picks a picture for each series.
static_assert(std::size(Cells::sequence_free::SERIES.cells) == SelectMenu::SERIES_NUMBER);

class DrawnSeriesSelectView : public SeriesSelectView {
public:
    // mBack and mFront use the same sheet so that the thumbnails can be drawn between them. The
    // per-series sheets are found by adding the series number, so the Tex entries from THUMBS_1
    // and from FREE_CHARA_1 must stay consecutive.
    DrawnSeriesSelectView(ScreenServices& services, const SeriesSelect& screen)
        : mServices(services), mScreen(screen), mBack(services, Tex::FREE), mFront(services, Tex::FREE),
          mSelector(services, Tex::SELECTOR), mThumbs(services, Tex::THUMBS_1 + screen.menu().series()),
          mChara(services, Tex::FREE_CHARA_1 + screen.menu().series()), mClearCond(services, Tex::CLEAR_COND),
          mPanel(services, Tex::PANEL), mMoji(services, Tex::MOJI), mText(std::make_unique<ScreenText>()) {}

    ~DrawnSeriesSelectView() override {
        // The game that follows a chosen stage draws from the shared pictures: they are handed over to it.
        if (mScreen.menu().exit() == SelectMenu::Exit::GAME) {
            for (PictureDrawer* drawer : {&mSelector, &mClearCond, &mPanel, &mMoji}) {
                drawer->handOver();
            }
        }
    }

    // A new series replaces only the thumbnails; the character sheet follows when the grid opens,
    // as only the stage details draw from it.
    void changed(SelectMenu::Event event) override {
        switch (event) {
        case SelectMenu::Event::SERIES_CHANGED:
            openThumbs();
            break;
        case SelectMenu::Event::GRID_OPENED:
            openCharacterSheet();
            break;
        case SelectMenu::Event::GRID_CLOSED:
            closeCharacterSheet();
            break;
        default:
            break;
        }
    }

    void draw(const SeriesSelect& screen) override {
        // A screen that ran before may have let a shared picture go; the drawers need their entries filled.
        for (const PictureDrawer* drawer :
             {&mBack, &mSelector, &mClearCond, &mPanel, &mMoji, &mThumbs, &mChara}) {
            drawer->refresh();
        }
        const SelectMenu& menu = screen.menu();
        // t runs from 0 with the series list at rest (slide 20) to 1 with the grid in place (slide
        // 0). The detail panel goes from x = -387 to 13, the grid from 50 to 409, and the series
        // panel from 479 to 814, past the right edge.
        const double t = (20 - menu.slide()) / 20.0;
        const unsigned frame = menu.frameCount();
        const int series = menu.series();
        const bool grid = menu.isStageMode();

        fillScreenRect(*mBack, 800, 600, WHITE);
        drawSprite(0, *mBack, static_cast<int>(400 * t - 387), 97, Cells::sequence_free::DETAIL_PANEL);
        const int gridX = static_cast<int>(359 * t + 50);
        drawSprite(0, *mBack, gridX, 74, Cells::sequence_free::GRID_PANEL);
        drawSprite(0, *mFront, gridX, 70, Cells::sequence_free::GRID_TOP);
        drawSprite(0, *mFront, gridX, 520, Cells::sequence_free::GRID_BOTTOM);
        drawGrid(screen, t);

        drawSprite(0, *mFront, static_cast<int>(335 * t + 479), 24, Cells::sequence_free::SERIES_PANEL);
        for (int i = 0; i < SelectMenu::SERIES_NUMBER; ++i) {
            drawSprite(0, *mFront, static_cast<int>(335 * t + 502), 67 + 51 * i,
                       Cells::sequence_free::SERIES[i + 1]);
            if (screen.isSeriesCleared(i)) {
                drawSprite(0, *mFront, static_cast<int>(335 * t + 505), 71 + 51 * i,
                           Cells::sequence_free::SERIES_CLEARED);
            }
        }
        const bool seriesAtRest = !grid && menu.slide() == 20;
        if (seriesAtRest) {
            drawSprite(0, *mFront, static_cast<int>(335 * t + 496), 61 + 51 * series,
                       Cells::sequence_free::SERIES_GLOW, menuGlowColor(frame));
        }
        drawSprite(0, *mFront, 5, 4, Cells::sequence_free::HEADER_BAR, 0xFFB5DBFFu);
        drawSprite(0, *mFront, 5, 529, Cells::sequence_free::HEADER_BAR, 0xFFB5DBFFu);
        drawSprite(0, *mFront, 48, 9, Cells::sequence_free::HEADER_TITLE);
        drawSprite(0, *mFront, 492, 13, Cells::sequence_free::SERIES[series + 1]);
        // The arrows blink, shown for 50 frames of every 70.
        if (grid && screen.stageCount() > 20 && frame % 70 < 50) {
            if (rowsHiddenAbove(menu.scroll())) {
                drawSprite(0, *mFront, 584, 73, Cells::sequence_free::ARROW_UP);
            }
            if (rowsHiddenBelow(screen.stageCount(), menu.scroll())) {
                drawSprite(0, *mFront, 584, 510, Cells::sequence_free::ARROW_DOWN);
            }
        }
        if (grid) {
            drawDetails(screen);
        }

        const int p = menuCursorSwing(frame);
        if (seriesAtRest) {
            drawSprite(0, *mSelector, 470 - p, 67 + 51 * series, 55, 39, Cells::game_selector::ARROW);
        }
        if (grid && menu.slide() == 0) {
            // Four cards make a row: cursor 6 is column 2 of row 1, so the pointer stands at 576,
            // 151 before the swing is taken off.
            const int q = 2 * p / 3;
            const int cursor = menu.cursor();
            drawSprite(0, *mSelector, 390 + 93 * (cursor % 4) - q, 68 + 83 * (cursor / 4) - q, 45, 40,
                       Cells::game_selector::POINTER);
        }
        const bool leaving = menu.exit() != SelectMenu::Exit::NONE;
        // Queued after the cursor on the drawer that is flushed last, so the fade covers the
        // cursor and the notice too. While leaving, the fill is queued even at fade 0.
        if (menu.fade() != 0 || leaving) {
            fillScreenRect(*mSelector, 800, 600, menuFadeColor(menu.fade(), leaving));
        }

        // This order is the layering: cards, thumbnails, then frames and glows, and further down
        // the panel tiles before the characters on them.
        mBack->draw();
        mThumbs->draw();
        mFront->draw();
        const StageEntry* selected = screen.selectedEntry();
        // A locked stage keeps its thumbnail hidden, and an entry may have none.
        if (grid && selected && selected->thumbnail && isUnlocked(*selected, screen.unlockLevel())) {
            selected->thumbnail->draw();
        }
        if (mChara) {
            mChara->draw();
        }
        mText->draw();
        mPanel->draw();
        mMoji->draw();
        mClearCond->draw();
        if (screen.isNotSavedShown()) {
            mNotice.draw(mBack->texture(), frame);
        }
        mSelector->draw();
    }

private:
    // Goes through the stages of the series and skips those scrolled out of view. A stage with no
    // score gets a tinted card, a locked one a lock in place of its thumbnail.
    void drawGrid(const SeriesSelect& screen, double t) {
        const SaveData& save = mServices.saveData();
        const SelectMenu& menu = screen.menu();
        for (int i = 0; i < screen.stageCount(); ++i) {
            const CardPlace place = cardPlace(i, menu.scroll());
            if (!place.inView) {
                continue;
            }
            int x = 0;
            int y = 0;
            cardPosition(place, t, x, y);
            const StageEntry& entry = screen.entry(i);
            const bool scored = save.getScore(entry.stageNumber()) != 0;
            drawSprite(0, *mBack, x, y, Cells::sequence_free::CARD, scored ? WHITE : 0xFF8FA1C7u);
            if (screen.isStageUnlocked(i)) {
                // The cell is chosen by the sheet that is loaded, not by the menu's series, so
                // that the two agree.
                drawSprite(0, *mThumbs, x + 2, y + 2,
                           thumbCell(mThumbs.index() - Tex::THUMBS_1, entry.stageNumber()));
            } else {
                drawSprite(0, *mBack, x + 2, y + 2, Cells::sequence_free::LOCK);
            }
            if (menu.isStageMode() && i == menu.stageIndex()) {
                drawSprite(0, *mFront, x - 6, y - 7, Cells::sequence_free::CARD_GLOW,
                           menuGlowColor(menu.frameCount()));
            }
        }
    }

    // A locked stage shows only its character and difficulty; the name, clear condition and score
    // are held back. A negative character cell means no character is drawn.
    void drawDetails(const SeriesSelect& screen) {
        const StageEntry* selected = screen.selectedEntry();
        if (!selected) {
            return;
        }
        const StageEntry& entry = *selected;
        const int k = characterCell(screen.menu().series(), entry);
        if (k >= 0 && mChara) {
            drawSprite(0, *mChara, -50, 295, characterSheetCell(mChara.index() - Tex::FREE_CHARA_1, k));
        }
        mText->add(29, 105, difficultyName(entry), TEXT_COLOR);
        if (!isUnlocked(entry, screen.unlockLevel())) {
            return;
        }
        mText->add(120, 105, entry.name, TEXT_COLOR);
        drawClearSentence(entry.clearType, *mClearCond, *mPanel, *mMoji);
        drawSprite(0, *mFront, 180, 472, Cells::sequence_free::SCORE_LABEL);
        // Right-aligned: the last digit at x = 350, the others 13 pixels apart to its left.
        int value = mServices.saveData().getScore(entry.stageNumber());
        int x = 350;
        // Tested at the end so that a score of 0 still shows one figure. 205 puts 5 at 350, 0 at
        // 337 and 2 at 324.
        do {
            drawSprite(0, *mFront, x, 490, Cells::sequence_free::SCORE_DIGIT[value % 10]);
            value /= 10;
            x -= 13;
        } while (value > 0);
    }

    // The thumbnail sheet of the series shown.
    void openThumbs() {
        // Emptied first, because the assignment alone would build the new drawer while the old one
        // still existed.
        mThumbs.reset();
        mThumbs = PictureDrawer(mServices, Tex::THUMBS_1 + mScreen.menu().series());
    }

    // The series' character sheet, while the grid is open.
    void openCharacterSheet() {
        const int index = Tex::FREE_CHARA_1 + mScreen.menu().series();
        // The constructor has already opened the starting series' sheet, so the first opening of
        // the grid keeps it unless the series changed.
        if (mChara && index == mChara.index()) {
            return;
        }
        mChara.reset();
        mChara = PictureDrawer(mServices, index);
    }

    void closeCharacterSheet() { mChara.reset(); }

    ScreenServices& mServices;
    // The destructor reads the menu through this reference, so the menu must still be alive when
    // the view goes.
    const SeriesSelect& mScreen;
    PictureDrawer mBack;
    PictureDrawer mFront;
    PictureDrawer mSelector;
    PictureDrawer mThumbs; // the sheet of the series shown
    PictureDrawer mChara;  // the series' character sheet, while the grid is open
    PictureDrawer mClearCond;
    PictureDrawer mPanel;
    PictureDrawer mMoji;
    std::unique_ptr<ScreenText> mText;
    NotSavedNotice mNotice; // after the pictures it draws on
};

} // namespace

std::unique_ptr<SeriesSelectView> makeDrawnSeriesSelectView(ScreenServices& services,
                                                            const SeriesSelect& screen) {
    return std::make_unique<DrawnSeriesSelectView>(services, screen);
}

} // namespace Sequence::Free
