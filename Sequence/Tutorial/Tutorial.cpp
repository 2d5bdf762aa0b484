#include "Sequence/Tutorial/Tutorial.h"

#include "GAME/Sounds.h"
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
#include <numbers>

namespace Sequence::Tutorial {

namespace {
constexpr int kLessonSeries = 11;
constexpr int kFirstLesson = 1101;
constexpr std::uint32_t kTextColor = 0xFF033547u;

// The lesson to open on: the one played last when coming back from a game.
int startLesson(bool resume) {
    if (!resume) {
        return 0;
    }
    const int lesson = Sequence::Parent::instance()->mSelection[0];
    VZ_ASSERT(lesson >= 0 && lesson < LessonMenu::kLessonNumber && "Tutorial : no such lesson to resume.");
    return lesson;
}
} // namespace

Tutorial::Tutorial(bool resume) : mMenu(startLesson(resume)) {
    Sequence::Parent& root = *Sequence::Parent::instance();
    sound().playBgm(Bgm::MENU);
    TextureBank& bank = root.textureBank();
    mBack = std::make_unique<SpriteDrawer>(bank.get(Tex::TUTORIAL));
    mFront = std::make_unique<SpriteDrawer>(bank.get(Tex::TUTORIAL));
    mSelector = std::make_unique<SpriteDrawer>(bank.get(Tex::SELECTOR));
    mText = std::make_unique<ScreenText>();
    for (auto& [series, entry] : root.stageList().series(kLessonSeries)) {
        mEntries.push_back(&entry);
    }
}

Tutorial::~Tutorial() {
    if (mSelected) {
        releaseThumbnail(*mSelected);
    }
    mBack.reset();
    mFront.reset();
    mSelector.reset();
    TextureBank& bank = Sequence::Parent::instance()->textureBank();
    bank.release(Tex::TUTORIAL);
    // The game that follows a chosen lesson draws from the shared pictures: they stay for it.
    if (mMenu.exit() != LessonMenu::Exit::GAME) {
        for (int entry : {Tex::SELECTOR, Tex::PANEL, Tex::MOJI, Tex::FOUND}) {
            bank.release(entry);
        }
    }
}

void Tutorial::selectLesson() {
    StageEntry* entry = mMenu.lesson() < static_cast<int>(mEntries.size())
                            ? mEntries[static_cast<std::size_t>(mMenu.lesson())]
                            : nullptr;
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

Base* Tutorial::update(Parent*) {
    Sequence::Parent& root = *Sequence::Parent::instance();
    TextureBank& bank = root.textureBank();
    // A screen that ran before may have let a shared picture go; the drawers need their entries filled.
    for (int entry : {Tex::TUTORIAL, Tex::SELECTOR}) {
        bank.get(entry);
    }
    mMenu.advance();
    Base* next = this;
    if (const LessonMenu::Exit exit = mMenu.leaveNow(); exit == LessonMenu::Exit::TITLE) {
        next = new Title(Title::ITEM_TUTORIAL);
    } else if (exit == LessonMenu::Exit::GAME) {
        root.mSelection[0] = mMenu.lesson();
        root.mSelection[1] = root.mSelection[2] = root.mSelection[3] = 0;
        next = startGame(GAME_MODE_TUTORIAL, mSelected->stageNumber());
    } else if (mMenu.isWaitingForKeys()) {
        selectLesson();
        const MenuKeys keys = readMenuKeys(mRepeat);
        if (mMenu.handleKeys(keys, mSelected != nullptr, sound())) {
            for (int entry : kGameTextures) {
                bank.request(entry);
            }
        }
    }
    draw();
    return next;
}

void Tutorial::draw() {
    const unsigned frame = mMenu.frameCount();
    const int lesson = mMenu.lesson();
    const SaveData& save = Sequence::Parent::instance()->saveData();

    fillScreenRect(*mBack, 800, 600, 0xFFFFFFFFu);
    drawSprite(0, *mBack, 4, 4, Cells::sequence_tutorial::PICTURE);
    drawSprite(0, *mBack, 474, 87 + 52 * lesson, Cells::sequence_tutorial::LESSON_GLOW, menuGlowColor(frame));
    // The marks go by stage number, whatever order the list gives the lessons.
    for (int i = 0; i < LessonMenu::kLessonNumber; ++i) {
        if (save.getScore(kFirstLesson + i) > 0) {
            drawSprite(0, *mBack, 485, 96 + 52 * i, Cells::sequence_tutorial::LESSON_CLEARED);
        }
    }

    // The character swings along a shallow arc and back every 180 frames.
    const double v = std::fabs(static_cast<double>(frame % 180) / 3.0 - 30.0);
    const double angle = -20.0 * (std::sin((frame / 90.0 + 0.5) * std::numbers::pi) + 1.0);
    drawSprite(0, *mFront, static_cast<int>(2.0 * v) - 20,
               static_cast<int>((v - 15.0) * (v - 15.0) / 5.0) + 350, Cells::sequence_tutorial::SWINGING,
               0xFFFFFFFFu, static_cast<float>(angle));

    if (mSelected) {
        mText->add(100, 126, mSelected->name, kTextColor);
    }
    const int swing = menuCursorSwing(frame);
    drawSprite(0, *mSelector, 445 - swing, 90 + 52 * lesson, 55, 39, Cells::game_selector::ARROW);
    const bool leaving = mMenu.exit() != LessonMenu::Exit::NONE;
    if (mMenu.fade() != 0 || leaving) {
        fillScreenRect(*mFront, 800, 600, menuFadeColor(mMenu.fade(), leaving));
    }

    mBack->draw();
    if (mSelected && mSelected->thumbnail) {
        mSelected->thumbnail->draw(33, 15);
    }
    mText->draw();
    mSelector->draw();
    mFront->draw();
}

} // namespace Sequence::Tutorial
