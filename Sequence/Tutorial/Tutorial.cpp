/*
 * Runs the lesson list as one screen: each update advances the menu, then either leaves for
 * another screen or, while the menu waits for keys, refreshes the selected lesson and handles
 * input. A chosen exit is at first only prepared, with its pictures requested; a later update
 * finds it through leaveNow() and returns the next screen. Slot 0 of the services' selection
 * carries the lesson across the game, so a resumed list opens on it again.
 */
#include "Sequence/Tutorial/Tutorial.h"

#include "GAME/Sounds.h"
#include "Sequence/GameStart.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Stage/StageList.h"
#include "Sequence/Textures.h"
#include "Sequence/Title.h"

#include <VuroZiv/Assert.h>

namespace Sequence::Tutorial {

namespace {

constexpr int LESSON_SERIES = 11;

// The lesson to open on: the one played last when coming back from a game.
int startLesson(bool resume, ScreenServices& services) {
    if (!resume) {
        return 0;
    }
    const int lesson = services.selection()[0];
    VZ_ASSERT(lesson >= 0 && lesson < LessonMenu::LESSON_NUMBER && "Tutorial : no such lesson to resume.");
    return lesson;
}

} // namespace

Tutorial::Tutorial(bool resume, ScreenServices& services, ViewMaker makeView)
    : mServices(&services), mMenu(startLesson(resume, services)), mSelected(services) {
    services.playBgm(Bgm::MENU);
    mNotSavedShown = services.saveData().takeNotSavedNotice();
    // The plain LessonView draws nothing, so update() can call draw() without checking for a null
    // view.
    mView = makeView ? makeView(services, *this) : std::make_unique<LessonView>();
    for (auto& [series, entry] : services.stageList().series(LESSON_SERIES)) {
        // Addresses, not copies: the stage list's entries must stay in place while this screen
        // lives.
        mEntries.push_back(&entry);
    }
    services.readStagesAhead(mEntries);
}

Tutorial::~Tutorial() = default;

void Tutorial::selectLesson() {
    const int lesson = mMenu.lesson();
    // With 8 entries, lesson 8 or above selects nothing, and update() then tells handleKeys() that
    // no stage is there.
    mSelected.select(lesson < static_cast<int>(mEntries.size()) ? mEntries[static_cast<std::size_t>(lesson)]
                                                                : nullptr);
}

Base* Tutorial::update(Parent*) {
    mMenu.advance();
    Base* next = this;
    if (const LessonMenu::Exit exit = mMenu.leaveNow(); exit == LessonMenu::Exit::TITLE) {
        next = mServices->makeTitle(Title::ITEM_TUTORIAL);
    } else if (exit == LessonMenu::Exit::GAME) {
        int* selection = mServices->selection();
        selection[0] = mMenu.lesson();
        selection[1] = selection[2] = selection[3] = 0;
        next = mServices->startGame(GAME_MODE_TUTORIAL, mSelected.get()->stageNumber());
    } else if (mMenu.isWaitingForKeys()) {
        selectLesson();
        if (mMenu.handleKeys(mServices->menuKeys(mRepeat), mSelected.get() != nullptr,
                             mServices->effects())) {
            for (int picture : GAME_TEXTURES) {
                mServices->requestPicture(picture);
            }
            mServices->prepareGame();
        } else if (mMenu.exit() == LessonMenu::Exit::TITLE) {
            // The title's picture is read while the menu fades out.
            mServices->requestPicture(Tex::TITLE);
        }
    }
    mView->draw(*this);
    return next;
}

} // namespace Sequence::Tutorial
