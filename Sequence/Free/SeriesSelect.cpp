#include "Sequence/Free/SeriesSelect.h"

#include "GAME/Sounds.h"
#include "Sequence/Free/ClearSentence.h"
#include "Sequence/Free/GridLayout.h"
#include "Sequence/GameStart.h"
#include "Sequence/MenuFade.h"
#include "Sequence/Parent.h"
#include "Sequence/ScreenText.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/SpriteDrawer.h"
#include "Sequence/Stage/StageThumbnail.h"
#include "Sequence/Textures.h"
#include "Sequence/Title.h"
#include "SpriteCells.h"

#include <cmath>

namespace Sequence::Free {

namespace {

constexpr std::uint32_t kTextColor = 0xFF033547u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

constexpr SpriteCell kSeriesRows[] = {
    Cells::sequence_free::SERIES_1, Cells::sequence_free::SERIES_2, Cells::sequence_free::SERIES_3,
    Cells::sequence_free::SERIES_4, Cells::sequence_free::SERIES_5, Cells::sequence_free::SERIES_6,
    Cells::sequence_free::SERIES_7, Cells::sequence_free::SERIES_8, Cells::sequence_free::SERIES_9};
constexpr SpriteCell kScoreDigits[] = {
    Cells::sequence_free::SCORE_DIGIT_0, Cells::sequence_free::SCORE_DIGIT_1,
    Cells::sequence_free::SCORE_DIGIT_2, Cells::sequence_free::SCORE_DIGIT_3,
    Cells::sequence_free::SCORE_DIGIT_4, Cells::sequence_free::SCORE_DIGIT_5,
    Cells::sequence_free::SCORE_DIGIT_6, Cells::sequence_free::SCORE_DIGIT_7,
    Cells::sequence_free::SCORE_DIGIT_8, Cells::sequence_free::SCORE_DIGIT_9};
static_assert(std::size(kSeriesRows) == SelectMenu::kSeriesNumber);

TextureBank& bank() {
    return Sequence::Parent::instance()->textureBank();
}

SelectMenu startMenu(bool resume) {
    return resume ? SelectMenu(Sequence::Parent::instance()->mSelection) : SelectMenu();
}

} // namespace

SeriesSelect::SeriesSelect(bool resume) : mMenu(startMenu(resume)) {
    Sequence::Parent& root = *Sequence::Parent::instance();
    sound().playBgm(Bgm::MENU);
    sound().playSe(resume ? Se::VOICE_STAGE_SELECT : Se::VOICE_SERIES_SELECT);
    mBack = std::make_unique<SpriteDrawer>(bank().get(Tex::FREE));
    mFront = std::make_unique<SpriteDrawer>(bank().get(Tex::FREE));
    mSelector = std::make_unique<SpriteDrawer>(bank().get(Tex::SELECTOR));
    mThumbsEntry = Tex::THUMBS_1 + mMenu.series();
    mThumbs = std::make_unique<SpriteDrawer>(bank().get(mThumbsEntry));
    openCharacterSheet();
    mClearCond = std::make_unique<SpriteDrawer>(bank().get(Tex::CLEAR_COND));
    mPanel = std::make_unique<SpriteDrawer>(bank().get(Tex::PANEL));
    mMoji = std::make_unique<SpriteDrawer>(bank().get(Tex::MOJI));
    const SaveData& save = root.saveData();
    mUnlockLevel = Free::unlockLevel(save);
    for (int i = 0; i < SelectMenu::kSeriesNumber; ++i) {
        mSeriesCleared[static_cast<std::size_t>(i)] = save.isSeriesCleared(i + 1);
    }
    takeSeries();
    mText = std::make_unique<ScreenText>();
}

SeriesSelect::~SeriesSelect() {
    if (mSelected) {
        releaseThumbnail(*mSelected);
    }
    const bool toGame = mMenu.exit() == SelectMenu::Exit::GAME;
    mBack.reset();
    mFront.reset();
    mSelector.reset();
    mThumbs.reset();
    mClearCond.reset();
    mPanel.reset();
    mMoji.reset();
    closeCharacterSheet();
    bank().release(Tex::FREE);
    bank().release(mThumbsEntry);
    // The game that follows a chosen stage draws from the shared pictures: they stay for it.
    if (!toGame) {
        for (int entry : {Tex::SELECTOR, Tex::CLEAR_COND, Tex::PANEL, Tex::MOJI}) {
            bank().release(entry);
        }
    }
}

void SeriesSelect::takeSeries() {
    mEntries.clear();
    mUnlocked.clear();
    for (auto& [series, entry] : Sequence::Parent::instance()->stageList().series(mMenu.series() + 1)) {
        mEntries.push_back(&entry);
        mUnlocked.push_back(isUnlocked(entry, mUnlockLevel) ? 1 : 0);
    }
}

void SeriesSelect::selectStage() {
    const int index = mMenu.stageIndex();
    StageEntry* entry = index < stageCount() ? mEntries[static_cast<std::size_t>(index)] : nullptr;
    if (entry != mSelected) {
        if (mSelected) {
            releaseThumbnail(*mSelected);
        }
        mSelected = entry;
    }
    if (mSelected) {
        ensureThumbnail(*mSelected, &buildThumbnail);
    }
}

void SeriesSelect::openCharacterSheet() {
    const int entry = Tex::FREE_CHARA_1 + mMenu.series();
    if (mChara && entry == mCharaEntry) {
        return;
    }
    closeCharacterSheet();
    mCharaEntry = entry;
    mChara = std::make_unique<SpriteDrawer>(bank().get(mCharaEntry));
}

void SeriesSelect::closeCharacterSheet() {
    if (!mChara) {
        return;
    }
    mChara.reset();
    bank().release(mCharaEntry);
    mCharaEntry = -1;
}

Base* SeriesSelect::update(Parent*) {
    // A screen that ran before may have let a shared picture go; the drawers need their entries filled.
    for (int entry :
         {static_cast<int>(Tex::FREE), static_cast<int>(Tex::SELECTOR), static_cast<int>(Tex::CLEAR_COND),
          static_cast<int>(Tex::PANEL), static_cast<int>(Tex::MOJI), mThumbsEntry}) {
        bank().get(entry);
    }
    if (mChara) {
        bank().get(mCharaEntry);
    }
    mMenu.advance();
    Base* next = this;
    if (const SelectMenu::Exit exit = mMenu.leaveNow(); exit == SelectMenu::Exit::TITLE) {
        next = new Title(Title::ITEM_FREE);
    } else if (exit == SelectMenu::Exit::GAME) {
        if (mSelected && isUnlocked(*mSelected, mUnlockLevel)) {
            mMenu.storeSelection(Sequence::Parent::instance()->mSelection);
            next = startGame(GAME_MODE_FREE, mSelected->stageNumber());
        } else {
            next = new Title(Title::ITEM_FREE);
        }
    } else if (mMenu.isActive()) {
        if (mMenu.isStageMode()) {
            selectStage();
        }
        const MenuKeys keys = readMenuKeys(mRepeat);
        switch (mMenu.update(keys, mUnlocked, sound())) {
        case SelectMenu::Event::SERIES_CHANGED:
            mThumbs.reset();
            bank().release(mThumbsEntry);
            mThumbsEntry = Tex::THUMBS_1 + mMenu.series();
            mThumbs = std::make_unique<SpriteDrawer>(bank().get(mThumbsEntry));
            takeSeries();
            break;
        case SelectMenu::Event::GRID_OPENED:
            openCharacterSheet();
            break;
        case SelectMenu::Event::GRID_CLOSED:
            if (mSelected) {
                releaseThumbnail(*mSelected);
                mSelected = nullptr;
            }
            closeCharacterSheet();
            break;
        case SelectMenu::Event::GAME_CHOSEN:
            for (int entry : kGameTextures) {
                bank().request(entry);
            }
            break;
        case SelectMenu::Event::NONE:
            break;
        }
    }
    draw();
    return next;
}

void SeriesSelect::drawGrid(double t) {
    const SaveData& save = Sequence::Parent::instance()->saveData();
    for (int i = 0; i < stageCount(); ++i) {
        const CardPlace place = cardPlace(i, mMenu.scroll());
        if (!place.inView) {
            continue;
        }
        int x = 0;
        int y = 0;
        cardPosition(place, t, x, y);
        const StageEntry& entry = *mEntries[static_cast<std::size_t>(i)];
        const bool scored = save.getScore(entry.stageNumber()) != 0;
        drawSprite(0, *mBack, x, y, Cells::sequence_free::CARD, scored ? kWhite : 0xFF8FA1C7u);
        if (mUnlocked[static_cast<std::size_t>(i)]) {
            int sx = 0;
            int sy = 0;
            thumbCell(entry.stageNumber(), sx, sy);
            drawSprite(0, *mThumbs, x + 2, y + 2, sx, sy, 86, 76, 86, 76);
        } else {
            drawSprite(0, *mBack, x + 2, y + 2, Cells::sequence_free::LOCK);
        }
        if (mMenu.isStageMode() && i == mMenu.stageIndex()) {
            drawSprite(0, *mFront, x - 6, y - 7, Cells::sequence_free::CARD_GLOW,
                       menuGlowColor(mMenu.frameCount()));
        }
    }
}

void SeriesSelect::drawDetails() {
    if (!mSelected) {
        return;
    }
    const StageEntry& entry = *mSelected;
    const int k = characterCell(mMenu.series(), entry);
    if (k >= 0 && mChara) {
        drawSprite(0, *mChara, -50, 295, 250 * (k % 4), 250 * (k / 4), 250, 250, 250, 250);
    }
    mText->add(29, 105, difficultyName(entry), kTextColor);
    if (!isUnlocked(entry, mUnlockLevel)) {
        return;
    }
    mText->add(120, 105, entry.name, kTextColor);
    for (const SentencePiece& piece : clearSentence(entry.clearType)) {
        SpriteDrawer& drawer = piece.sheet == SentencePiece::PANEL  ? *mPanel
                               : piece.sheet == SentencePiece::MOJI ? *mMoji
                                                                    : *mClearCond;
        drawSprite(piece.backdrop ? 0xFFFFFFFFu : 0u, drawer, piece.x, piece.y, piece.srcX, piece.srcY,
                   piece.width, piece.height, piece.srcWidth, piece.srcHeight, piece.color);
    }
    drawSprite(0, *mFront, 180, 472, Cells::sequence_free::SCORE_LABEL);
    // Right-aligned: the last digit at x = 350, the others 13 pixels apart to its left.
    int value = Sequence::Parent::instance()->saveData().getScore(entry.stageNumber());
    int x = 350;
    do {
        drawSprite(0, *mFront, x, 490, kScoreDigits[value % 10]);
        value /= 10;
        x -= 13;
    } while (value > 0);
}

void SeriesSelect::draw() {
    const double t = (20 - mMenu.slide()) / 20.0;
    const unsigned frame = mMenu.frameCount();
    const int series = mMenu.series();
    const bool grid = mMenu.isStageMode();

    fillScreenRect(*mBack, 800, 600, kWhite);
    drawSprite(0, *mBack, static_cast<int>(400 * t - 387), 97, Cells::sequence_free::DETAIL_PANEL);
    const int gridX = static_cast<int>(359 * t + 50);
    drawSprite(0, *mBack, gridX, 74, Cells::sequence_free::GRID_PANEL);
    drawSprite(0, *mFront, gridX, 70, Cells::sequence_free::GRID_TOP);
    drawSprite(0, *mFront, gridX, 520, Cells::sequence_free::GRID_BOTTOM);
    drawGrid(t);

    drawSprite(0, *mFront, static_cast<int>(335 * t + 479), 24, Cells::sequence_free::SERIES_PANEL);
    for (int i = 0; i < SelectMenu::kSeriesNumber; ++i) {
        drawSprite(0, *mFront, static_cast<int>(335 * t + 502), 67 + 51 * i, kSeriesRows[i]);
        if (mSeriesCleared[static_cast<std::size_t>(i)]) {
            drawSprite(0, *mFront, static_cast<int>(335 * t + 505), 71 + 51 * i,
                       Cells::sequence_free::SERIES_CLEARED);
        }
    }
    const bool seriesAtRest = !grid && mMenu.slide() == 20;
    if (seriesAtRest) {
        drawSprite(0, *mFront, static_cast<int>(335 * t + 496), 61 + 51 * series,
                   Cells::sequence_free::SERIES_GLOW, menuGlowColor(frame));
    }
    drawSprite(0, *mFront, 5, 4, Cells::sequence_free::HEADER_BAR, 0xFFB5DBFFu);
    drawSprite(0, *mFront, 5, 529, Cells::sequence_free::HEADER_BAR, 0xFFB5DBFFu);
    drawSprite(0, *mFront, 48, 9, Cells::sequence_free::HEADER_TITLE);
    drawSprite(0, *mFront, 492, 13, kSeriesRows[series]);
    if (grid && stageCount() > 20 && frame % 70 < 50) {
        if (rowsHiddenAbove(mMenu.scroll())) {
            drawSprite(0, *mFront, 584, 73, Cells::sequence_free::ARROW_UP);
        }
        if (rowsHiddenBelow(stageCount(), mMenu.scroll())) {
            drawSprite(0, *mFront, 584, 510, Cells::sequence_free::ARROW_DOWN);
        }
    }
    if (grid) {
        drawDetails();
    }

    const int p = menuCursorSwing(frame);
    if (seriesAtRest) {
        drawSprite(0, *mSelector, 470 - p, 67 + 51 * series, 55, 39, Cells::game_selector::ARROW);
    }
    if (grid && mMenu.slide() == 0) {
        const int q = 2 * p / 3;
        const int cursor = mMenu.cursor();
        drawSprite(0, *mSelector, 390 + 93 * (cursor % 4) - q, 68 + 83 * (cursor / 4) - q, 45, 40,
                   Cells::game_selector::POINTER);
    }
    const bool leaving = mMenu.exit() != SelectMenu::Exit::NONE;
    if (mMenu.fade() != 0 || leaving) {
        fillScreenRect(*mSelector, 800, 600, menuFadeColor(mMenu.fade(), leaving));
    }

    mBack->draw();
    mThumbs->draw();
    mFront->draw();
    if (grid && mSelected && mSelected->thumbnail && isUnlocked(*mSelected, mUnlockLevel)) {
        mSelected->thumbnail->draw();
    }
    if (mChara) {
        mChara->draw();
    }
    mText->draw();
    mPanel->draw();
    mMoji->draw();
    mClearCond->draw();
    mSelector->draw();
}

} // namespace Sequence::Free
