/*
 * Runs the select screen by joining the menu logic to the save data, stage list, sounds and view.
 * Each update advances the menu, then either leaves, once the fade-out has ended, or feeds it the
 * keys and acts on the event it returns; drawing comes last, even in the frame that leaves.
 * mEntries and mUnlocked are rebuilt together when the series changes, so one index serves both.
 */
#include "Sequence/Free/SeriesSelect.h"

#include "GAME/SoundSink.h"
#include "GAME/Sounds.h"
#include "Sequence/Free/GridLayout.h"
#include "Sequence/GameStart.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Stage/StageList.h"
#include "Sequence/Textures.h"
#include "Sequence/Title.h"

namespace Sequence::Free {

namespace {

SelectMenu startMenu(bool resume, ScreenServices& services) {
    return resume ? SelectMenu(services.selection()) : SelectMenu();
}

} // namespace

SeriesSelect::SeriesSelect(bool resume, ScreenServices& services, ViewMaker makeView)
    : mServices(&services), mMenu(startMenu(resume, services)), mSelected(services) {
    services.playBgm(Bgm::MENU);
    services.effects().playSe(resume ? Se::VOICE_STAGE_SELECT : Se::VOICE_SERIES_SELECT);
    // Without a maker the base view, whose methods do nothing, is used, so update needs no null
    // check. A maker receives this screen before the unlock level and the stage entries are filled
    // in.
    mView = makeView ? makeView(services, *this) : std::make_unique<SeriesSelectView>();
    SaveData& save = services.saveData();
    mNotSavedShown = save.takeNotSavedNotice();
    mUnlockLevel = Free::unlockLevel(save);
    for (int i = 0; i < SelectMenu::SERIES_NUMBER; ++i) {
        // The menu counts series from 0, the save data from 1.
        mSeriesCleared[static_cast<std::size_t>(i)] = save.isSeriesCleared(i + 1);
    }
    takeSeries();
}

SeriesSelect::~SeriesSelect() = default;

void SeriesSelect::takeSeries() {
    mEntries.clear();
    mUnlocked.clear();
    for (auto& [series, entry] : mServices->stageList().series(mMenu.series() + 1)) {
        mEntries.push_back(&entry);
        mUnlocked.push_back(isUnlocked(entry, mUnlockLevel) ? 1 : 0);
    }
    mServices->readStagesAhead(mEntries);
}

void SeriesSelect::selectStage() {
    const int index = mMenu.stageIndex();
    // An empty series has index 0 and no entries, which selects nothing.
    mSelected.select(index < stageCount() ? mEntries[static_cast<std::size_t>(index)] : nullptr);
}

Base* SeriesSelect::update(Parent*) {
    mMenu.advance();
    Base* next = this;
    if (const SelectMenu::Exit exit = mMenu.leaveNow(); exit == SelectMenu::Exit::TITLE) {
        next = mServices->makeTitle(Title::ITEM_FREE);
    } else if (exit == SelectMenu::Exit::GAME) {
        if (const StageEntry* selected = mSelected.get(); selected && isUnlocked(*selected, mUnlockLevel)) {
            // startMenu reads this selection back when the screen is made again with resume set.
            mMenu.storeSelection(mServices->selection());
            next = mServices->startGame(GAME_MODE_FREE, selected->stageNumber());
        } else {
            next = mServices->makeTitle(Title::ITEM_FREE);
        }
    } else if (mMenu.isActive()) {
        if (mMenu.isStageMode()) {
            // Runs before the keys, so a stage confirmed in this frame is already the selected
            // one; the fade-out then leaves it alone.
            selectStage();
        }
        const SelectMenu::Event event =
            mMenu.update(mServices->menuKeys(mRepeat), mUnlocked, mServices->effects());
        switch (event) {
        case SelectMenu::Event::SERIES_CHANGED:
            takeSeries();
            break;
        case SelectMenu::Event::GRID_CLOSED:
            mSelected.select(nullptr);
            break;
        case SelectMenu::Event::GAME_CHOSEN:
            for (int picture : GAME_TEXTURES) {
                // Requested at the decision, so that reading can go on during the 20 frames of
                // fade-out.
                mServices->requestPicture(picture);
            }
            mServices->prepareGame();
            break;
        default:
            break;
        }
        if (mMenu.exit() == SelectMenu::Exit::TITLE) {
            // The title's picture is read while the menu fades out.
            mServices->requestPicture(Tex::TITLE);
        }
        // Told in each active frame, with NONE when nothing happened, and after takeSeries, so
        // that the view finds the new series' entries.
        mView->changed(event);
    }
    mView->draw(*this);
    return next;
}

} // namespace Sequence::Free
