#include "tests/Modules/Graphics/NullDevice.h"

#include "Sequence/ScreenFonts.h"

#include <gtest/gtest.h>

using Sequence::screenFont;

// The menus' text at one size is one font for every screen: its glyphs are made once, and opening a screen
// makes no face. A size the menus were not prepared for is made when first asked for, and kept too.
TEST(ScreenFonts, OneFontPerSizeForEveryScreen) {
    GraphicsTest::NullDevice device;
    {
        Sequence::prepareScreenFonts();
        Sequence::prepareScreenFonts(); // asked again while being made: still the one set
        const VuroZiv::Scene::Font text = screenFont(24);
        const VuroZiv::Scene::Font memo = screenFont(18);
        ASSERT_TRUE(text && memo);
        EXPECT_EQ(text.charHeight(), 24);
        EXPECT_EQ(memo.charHeight(), 18);
        EXPECT_TRUE(screenFont(24) == text);
        EXPECT_FALSE(memo == text);

        const VuroZiv::Scene::Font large = screenFont(30);
        EXPECT_EQ(large.charHeight(), 30);
        EXPECT_TRUE(screenFont(30) == large);

        // Let go with the game, before the graphics device: the next game makes its own.
        Sequence::dropScreenFonts();
        EXPECT_FALSE(screenFont(24) == text);
    }
    Sequence::dropScreenFonts();
}
