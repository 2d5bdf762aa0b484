/*
 * Feeds short script texts to KeyScript::parse and compares the steps, or the error message, with
 * tables of expected rows. Good scripts are checked row by row for frame, action and key or pad
 * control, so the order of the steps counts as much as their content. Bad scripts must give the
 * exact message with its line number and leave no steps. No frame is run here; only the parsed
 * object is looked at.
 */
#include <VuroZiv/Input/PadControl.h>
#include <VuroZiv/Input/VirtualKey.h>
#include <VuroZiv/Platform/KeyScript.h>

#include <gtest/gtest.h>

using VuroZiv::Platform::KeyScript;
using Action = KeyScript::Action;

TEST(KeyScript, StepsComeInFrameOrderWithPressesSplit) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# a comment line\n"
                             "5 end\n"
                             "  2 press z   # pressed for one frame\r\n"
                             "\n"
                             "3 down return\n"
                             "0 shot out/first frame.png\n"
                             "3 up num7\n",
                             error))
        << error;
    struct Expected {
        unsigned frame;
        Action action;
        int key;
    };
    // A press turns into DOWN in its own frame and UP in the next, so "2 press z" fills the rows
    // for frames 2 and 3. Sorting by frame keeps the text order within a frame: the UP of z comes
    // before "down return" and "up num7", all three in frame 3. SHOT and END carry key 0.
    const Expected expected[] = {
        {0, Action::SHOT, 0},
        {2, Action::DOWN, VuroZiv::Input::VKEY_A + 25},
        {3, Action::UP, VuroZiv::Input::VKEY_A + 25},
        {3, Action::DOWN, VuroZiv::Input::VKEY_RETURN},
        {3, Action::UP, VuroZiv::Input::VKEY_NUMPAD0 + 7},
        {5, Action::END, 0},
    };
    // A fatal check, because the loop below indexes steps() by the table's length.
    ASSERT_EQ(script.steps().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(script.steps()[i].frame, expected[i].frame) << i;
        EXPECT_EQ(script.steps()[i].action, expected[i].action) << i;
        EXPECT_EQ(script.steps()[i].virtualKey, expected[i].key) << i;
    }
    EXPECT_EQ(script.steps()[0].path, "out/first frame.png");
    EXPECT_TRUE(script.hasShots());

    // The added end goes behind the three steps already in frame 3 (indices 2 to 4), so index 5
    // now holds an END for frame 3 where the script's own END for frame 5 stood.
    script.addEnd(3);
    EXPECT_EQ(script.steps()[5].action, Action::END);
    EXPECT_EQ(script.steps()[5].frame, 3u);
}

TEST(KeyScript, PadControlsAreStepsOfTheirOwn) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse("4 down pad:stick-left\n2 press pad:a\n6 up pad:stick-left\n", error)) << error;
    EXPECT_TRUE(script.hasPadSteps());
    struct Expected {
        unsigned frame;
        Action action;
        int control;
    };
    const Expected expected[] = {
        {2, Action::DOWN, VuroZiv::Input::PAD_A},
        {3, Action::UP, VuroZiv::Input::PAD_A},
        {4, Action::DOWN, VuroZiv::Input::PAD_STICK_LEFT},
        {6, Action::UP, VuroZiv::Input::PAD_STICK_LEFT},
    };
    ASSERT_EQ(script.steps().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(script.steps()[i].frame, expected[i].frame) << i;
        EXPECT_EQ(script.steps()[i].action, expected[i].action) << i;
        EXPECT_EQ(script.steps()[i].padControl, expected[i].control) << i;
        EXPECT_EQ(script.steps()[i].virtualKey, 0) << i;
    }
    // Parsing again with the same object replaces its steps: the pad steps from the first text no
    // longer count.
    ASSERT_TRUE(script.parse("2 press a\n", error));
    EXPECT_FALSE(script.hasPadSteps());
}

TEST(KeyScript, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Names match exactly, so 'Z', 'f01' and 'pad:A' are unknown. The largest 32-bit unsigned
    // value is refused as a frame number even for end, which needs no step in a following frame.
    const Case cases[] = {
        {"1 press z\nx press z\n", "line 2: bad frame number 'x'"},
        {"-1 press z\n", "line 1: bad frame number '-1'"},
        {"4294967295 end\n", "line 1: bad frame number '4294967295'"},
        {"1 press\n", "line 1: press needs a key name"},
        {"1 down Z\n", "line 1: unknown key 'Z'"},
        {"1 down f13\n", "line 1: unknown key 'f13'"},
        {"1 down f01\n", "line 1: unknown key 'f01'"},
        {"1 up num10\n", "line 1: unknown key 'num10'"},
        {"1 hold z\n", "line 1: unknown command 'hold'"},
        {"7\n", "line 1: missing command after the frame number"},
        {"1 end now\n", "line 1: unexpected 'now'"},
        {"1 press z z\n", "line 1: unexpected 'z'"},
        {"1 shot\n", "line 1: shot needs a file name"},
        {"1 press pad:z\n", "line 1: unknown pad control 'pad:z'"},
        {"1 press pad:\n", "line 1: unknown pad control 'pad:'"},
        {"1 press pad:A\n", "line 1: unknown pad control 'pad:A'"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(script.steps().empty()) << c.text;
    }
}
