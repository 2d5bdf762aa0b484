/*
 * Drives LessonMenu one frame at a time through its fade in, key handling and fade out, and checks
 * the lesson, the exit and the sounds after each stage. Both fades take 20 steps of advance(), and
 * keys count between them, once isWaitingForKeys() is true. The exit is read from leaveNow(),
 * which stays NONE until the fade out is over.
 */
#include "tests/Sequence/MenuTestSupport.h"

#include "Sequence/Tutorial/LessonMenu.h"

#include <gtest/gtest.h>

using Sequence::MenuKeys;
using Sequence::Tutorial::LessonMenu;
using namespace ScreensTest;

namespace {

using Exit = LessonMenu::Exit;

// The screen's frame order: the frame step, then the keys when they are read. True when a game was chosen.
bool frame(LessonMenu& menu, const MenuKeys& keys, SoundLog& sound) {
    menu.advance();
    // The && keeps the keys from reaching the menu during a fade, so keys sent then leave no
    // trace.
    return menu.isWaitingForKeys() && menu.handleKeys(keys, true, sound);
}

TEST(LessonMenu, KeysWaitForTheFadeIn) {
    LessonMenu menu;
    SoundLog sound;
    for (int i = 0; i < 19; ++i) {
        EXPECT_FALSE(frame(menu, i % 2 ? CONFIRM : DOWN, sound)) << "frame " << i + 1;
    }
    EXPECT_EQ(menu.lesson(), 0);
    EXPECT_EQ(menu.exit(), Exit::NONE);
    EXPECT_TRUE(sound.ids.empty());
    // The twentieth advance() ends the fade in, so keys are read within this same frame.
    frame(menu, NO_KEYS, sound);
    ASSERT_TRUE(menu.isWaitingForKeys());
}

TEST(LessonMenu, UpAndDownWrapAroundTheEightLessons) {
    LessonMenu menu;
    SoundLog sound;
    for (int i = 0; i < 20; ++i) {
        frame(menu, NO_KEYS, sound);
    }
    frame(menu, UP, sound);
    EXPECT_EQ(menu.lesson(), 7);
    frame(menu, DOWN, sound);
    EXPECT_EQ(menu.lesson(), 0);
    frame(menu, DOWN, sound);
    EXPECT_EQ(menu.lesson(), 1);
    // One sound 3 for each of the three moves, the two wraps included.
    EXPECT_EQ(sound.take(), (std::vector<int>{3, 3, 3}));
}

TEST(LessonMenu, ConfirmAndBackLeaveAfterTheFadeOut) {
    struct Case {
        MenuKeys keys;
        bool chosen;
        int sound;
        Exit exit;
    };
    for (const Case& c : {Case{CONFIRM, true, 1, Exit::GAME}, Case{BACK, false, 2, Exit::TITLE}}) {
        LessonMenu menu(5); // resumed on the sixth lesson
        SoundLog sound;
        EXPECT_EQ(menu.lesson(), 5);
        for (int i = 0; i < 20; ++i) {
            frame(menu, NO_KEYS, sound);
        }
        // Back also starts the fade out, yet returns false because no game was chosen.
        EXPECT_EQ(frame(menu, c.keys, sound), c.chosen);
        EXPECT_EQ(sound.take(), std::vector<int>{c.sound});
        for (int i = 0; i < 19; ++i) {
            frame(menu, UP, sound); // ignored while leaving
            EXPECT_EQ(menu.leaveNow(), Exit::NONE);
        }
        menu.advance();
        EXPECT_EQ(menu.leaveNow(), c.exit);
        EXPECT_EQ(menu.lesson(), 5);
        EXPECT_TRUE(sound.ids.empty());
    }
}

TEST(LessonMenu, ALessonThatIsNotInTheListCannotBePlayed) {
    LessonMenu menu;
    SoundLog sound;
    for (int i = 0; i < 20; ++i) {
        menu.advance();
    }
    // The second argument alone refuses the confirm: there is no sound and no exit.
    EXPECT_FALSE(menu.handleKeys(CONFIRM, false, sound));
    EXPECT_EQ(menu.exit(), Exit::NONE);
    EXPECT_TRUE(sound.ids.empty());
}

} // namespace
