#include "Sequence/Tutorial/DrawnLessonView.h"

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
#include <numbers>

namespace Sequence::Tutorial {

namespace {

constexpr int FIRST_LESSON = 1101;
constexpr std::uint32_t TEXT_COLOR = 0xFF033547u;

class DrawnLessonView : public LessonView {
public:
    DrawnLessonView(ScreenServices& services, const Tutorial& screen)
        : mServices(services), mScreen(screen), mBack(services, Tex::TUTORIAL),
          mFront(services, Tex::TUTORIAL), mSelector(services, Tex::SELECTOR),
          mText(std::make_unique<ScreenText>()) {}

    ~DrawnLessonView() override {
        // The game that follows a chosen lesson draws from the shared pictures: they are handed over to it.
        if (mScreen.menu().exit() == LessonMenu::Exit::GAME) {
            mSelector.handOver();
            return;
        }
        // The pictures the title asked for this mode and the previews took.
        for (int index : {Tex::PANEL, Tex::MOJI, Tex::FOUND}) {
            mServices.releasePicture(index);
        }
    }

    void draw(const Tutorial& screen) override {
        // A screen that ran before may have let a shared picture go; the drawers need their entries filled.
        mBack.refresh();
        mSelector.refresh();
        const LessonMenu& menu = screen.menu();
        const StageEntry* selected = screen.selectedEntry();
        const unsigned frame = menu.frameCount();
        const int lesson = menu.lesson();
        const SaveData& save = mServices.saveData();

        fillScreenRect(*mBack, 800, 600, 0xFFFFFFFFu);
        drawSprite(0, *mBack, 4, 4, Cells::sequence_tutorial::PICTURE);
        drawSprite(0, *mBack, 474, 87 + 52 * lesson, Cells::sequence_tutorial::LESSON_GLOW,
                   menuGlowColor(frame));
        // The marks go by stage number, whatever order the list gives the lessons.
        for (int i = 0; i < LessonMenu::LESSON_NUMBER; ++i) {
            if (save.getScore(FIRST_LESSON + i) > 0) {
                drawSprite(0, *mBack, 485, 96 + 52 * i, Cells::sequence_tutorial::LESSON_CLEARED);
            }
        }

        // The character swings along a shallow arc and back every 180 frames.
        const double v = std::fabs(static_cast<double>(frame % 180) / 3.0 - 30.0);
        const double angle = -20.0 * (std::sin((frame / 90.0 + 0.5) * std::numbers::pi) + 1.0);
        drawSprite(0, *mFront, static_cast<int>(2.0 * v) - 20,
                   static_cast<int>((v - 15.0) * (v - 15.0) / 5.0) + 350, Cells::sequence_tutorial::SWINGING,
                   0xFFFFFFFFu, static_cast<float>(angle));

        if (selected) {
            mText->add(100, 126, selected->name, TEXT_COLOR);
        }
        const int swing = menuCursorSwing(frame);
        drawSprite(0, *mSelector, 445 - swing, 90 + 52 * lesson, 55, 39, Cells::game_selector::ARROW);
        const bool leaving = menu.exit() != LessonMenu::Exit::NONE;
        if (menu.fade() != 0 || leaving) {
            fillScreenRect(*mFront, 800, 600, menuFadeColor(menu.fade(), leaving));
        }

        mBack->draw();
        if (selected && selected->thumbnail) {
            selected->thumbnail->draw(33, 15);
        }
        mText->draw();
        mSelector->draw();
        if (screen.isNotSavedShown()) {
            mNotice.draw(mBack->texture(), frame);
        }
        mFront->draw();
    }

private:
    ScreenServices& mServices;
    const Tutorial& mScreen;
    PictureDrawer mBack;
    PictureDrawer mFront;
    PictureDrawer mSelector;
    std::unique_ptr<ScreenText> mText;
    NotSavedNotice mNotice;
};

} // namespace

std::unique_ptr<LessonView> makeDrawnLessonView(ScreenServices& services, const Tutorial& screen) {
    return std::make_unique<DrawnLessonView>(services, screen);
}

} // namespace Sequence::Tutorial
