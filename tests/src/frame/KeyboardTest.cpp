// The keyboard snapshot through the whole frame: key scripts in, Keyboard and isKeyRepeated answers out.
#include "TestGame.h"

#include <VuroZiv/Input/KeyRepeat.h>
#include <VuroZiv/Input/Manager.h>
#include <VuroZiv/Input/PlatformKeys.h>
#include <VuroZiv/Input/VirtualKey.h>
#include <VuroZiv/Platform/KeyLatch.h>
#include <VuroZiv/Trace.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

using namespace VuroZiv;
using Input::Keyboard;
using VuroZivTest::FrameRun;
using VuroZivTest::TestGame;

namespace {

// Runs a key script for the given number of frames and calls probe in every frame.
void runScript(FrameRun& run, const char* text, unsigned frames, std::function<void(unsigned frame)> probe) {
    // The end goes into the last frame, which is still probed: with frames = 8, probe sees 0 to 7.
    // frames must be at least 1, since 0 - 1 wraps to the largest unsigned value.
    Platform::KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    script.addEnd(frames - 1);
    run.layer.setScript(script);
    // The stored function refers to probe by reference, so it may be called only while runScript
    // is still running.
    TestGame::update() = [&](Framework) { probe(Trace::frame()); };
    ASSERT_EQ(run.run(), 0);
}

// The map is ordered by frame, so the result is ascending and can be compared directly with a
// written-out list.
std::vector<unsigned> framesWhere(const std::map<unsigned, bool>& answers) {
    std::vector<unsigned> frames;
    for (const auto& [frame, yes] : answers) {
        if (yes) {
            frames.push_back(frame);
        }
    }
    return frames;
}

} // namespace

TEST(Keyboard, HeldKeyTriggersOnceAndStaysOn) {
    FrameRun run;
    std::map<unsigned, bool> on, triggered, upperOn, upperTriggered;
    // The down in frame 2 already shows in frame 2, and the up in frame 5 already hides the key
    // there, which leaves 2, 3 and 4 as the frames where z is on.
    runScript(run, "2 down z\n5 up z\n7 press x\n", 10, [&](unsigned frame) {
        const Keyboard keyboard = Input::Manager::keyboard();
        on[frame] = keyboard.isOn('z');
        triggered[frame] = keyboard.isTriggered('z');
        upperOn[frame] = keyboard.isOn('Z');
        upperTriggered[frame] = keyboard.isTriggered('Z');
        // Asking twice changes nothing.
        EXPECT_EQ(keyboard.isTriggered('z'), triggered[frame]);
        // Checked in every frame, so a press that lasted into frame 8 or showed early in frame 6
        // would fail too.
        EXPECT_EQ(keyboard.isTriggered('x'), frame == 7);
        EXPECT_EQ(keyboard.isOn('x'), frame == 7);
    });
    EXPECT_EQ(framesWhere(on), (std::vector<unsigned>{2, 3, 4}));
    EXPECT_EQ(framesWhere(triggered), (std::vector<unsigned>{2}));
    EXPECT_EQ(upperOn, on);
    EXPECT_EQ(upperTriggered, triggered);
}

TEST(Keyboard, KeyDownAndUpBetweenTwoFramesIsSeenForOneFrame) {
    FrameRun run;
    std::map<unsigned, bool> on, triggered;
    // Both changes of a fall before the snapshot of frame 3, where the live state is already up
    // again; the press must still reach the game for that one frame. The b lines end with the key
    // down, so it stays on from frame 5 to the end.
    runScript(run, "3 down a\n3 up a\n5 down b\n5 up b\n5 down b\n", 8, [&](unsigned frame) {
        const Keyboard keyboard = Input::Manager::keyboard();
        on[frame] = keyboard.isOn('a');
        triggered[frame] = keyboard.isTriggered('a');
        // Released and pressed again between two frames: held, and triggered once.
        EXPECT_EQ(keyboard.isOn('b'), frame >= 5) << frame;
        EXPECT_EQ(keyboard.isTriggered('b'), frame == 5) << frame;
    });
    EXPECT_EQ(framesWhere(on), (std::vector<unsigned>{3}));
    EXPECT_EQ(framesWhere(triggered), (std::vector<unsigned>{3}));
}

// Events between two snapshots, then the live state at the snapshot: what the game reads of one key.
TEST(Keyboard, LatchShowsTapsAndHidesSwallowedChordKeys) {
    using Platform::KeyLatch;
    // constexpr lets the lambdas below use K without capturing it. They must stay without captures
    // to convert to the plain function pointers in Step.
    constexpr int K = Input::VKEY_RETURN;
    struct Step {
        const char* what;
        void (*events)(KeyLatch&);
        // liveDown is what the array holds for K before the latch is applied; seen is what must be
        // left in it afterwards.
        bool liveDown;
        bool seen;
    };
    // The rows are one continuous story on a single latch, so their order matters. A swallowed key
    // stays hidden through a further press until its release, and that release does not count as a
    // tap: swallow and release in one step read as up. Only the press after it is seen again.
    const Step steps[] = {
        {"a tap between two frames", [](KeyLatch& l) { l.press(K), l.release(K); }, false, true},
        {"is forgotten once seen", [](KeyLatch&) {}, false, false},
        {"a held key reads live", [](KeyLatch& l) { l.press(K); }, true, true},
        {"taken by a window chord", [](KeyLatch& l) { l.swallow(K); }, true, false},
        {"stays hidden while held", [](KeyLatch& l) { l.press(K); }, true, false},
        {"its release ends the chord", [](KeyLatch& l) { l.release(K); }, false, false},
        {"a chord tapped between two frames", [](KeyLatch& l) { l.swallow(K), l.release(K); }, false, false},
        {"the next press counts again", [](KeyLatch& l) { l.press(K); }, true, true},
    };
    KeyLatch latch;
    for (const Step& step : steps) {
        step.events(latch);
        std::uint8_t keys[256] = {};
        keys[K] = step.liveDown;
        // apply changes the array in place and in both directions: it sets a key that is up by now
        // but was tapped, and clears one that is down but swallowed.
        latch.apply(keys);
        EXPECT_EQ(keys[K] != 0, step.seen) << step.what;
        EXPECT_EQ(keys[0], 0) << step.what;
    }
    // Key 0 is pressed on the latch itself here, while the loop above only checked that pressing K
    // left index 0 alone.
    latch.press(0);
    std::uint8_t keys[256] = {};
    latch.apply(keys);
    EXPECT_EQ(keys[0], 0) << "an unknown key is never down";
}

TEST(Keyboard, EveryScriptNameReadsAsItsKeyCode) {
    struct Case {
        std::string name;
        int key;
    };
    std::vector<Case> cases = {{"space", ' '},
                               {"return", Keyboard::KEY_RETURN},
                               {"tab", Keyboard::KEY_TAB},
                               {"escape", Keyboard::KEY_ESC},
                               {"shift", Keyboard::KEY_SHIFT},
                               {"control", Keyboard::KEY_CONTROL},
                               {"alt", Keyboard::KEY_ALT},
                               {"up", Keyboard::KEY_UP},
                               {"down", Keyboard::KEY_DOWN},
                               {"left", Keyboard::KEY_LEFT},
                               {"right", Keyboard::KEY_RIGHT}};
    // Counting up from 'a' relies on the letters having consecutive codes, as they do in ASCII.
    for (int i = 0; i < 26; ++i) {
        cases.push_back({std::string(1, static_cast<char>('a' + i)), 'a' + i});
    }
    // Each digit gives two cases with different key codes, the main row ("7") and the number pad
    // ("num7"). With 11 named keys, 26 letters, 20 digits and 12 function keys there are 69 cases,
    // so the script runs through frames 0 to 68.
    for (int i = 0; i < 10; ++i) {
        cases.push_back({std::string(1, static_cast<char>('0' + i)), '0' + i});
        std::ostringstream name;
        name << "num" << i;
        cases.push_back({name.str(), Keyboard::KEY_NUM0 + i});
    }
    for (int i = 0; i < 12; ++i) {
        std::ostringstream name;
        name << "f" << (i + 1);
        cases.push_back({name.str(), Keyboard::KEY_F1 + i});
    }

    // Case i is pressed in frame i; in each frame exactly that key code is down among all codes 0..255.
    std::ostringstream text;
    // The release of case i and the press of case i + 1 fall in the same frame, so the keys do not
    // overlap. In frame 11, for example, "right" goes up as "a" goes down, and only codes 97 and
    // 65 may read as on.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        text << i << " press " << cases[i].name << "\n";
    }
    FrameRun run;
    std::vector<std::string> problems;
    // The temporary string behind c_str() lives until the end of this whole statement, so the
    // pointer stays good while the script is parsed.
    runScript(run, text.str().c_str(), static_cast<unsigned>(cases.size()), [&](unsigned frame) {
        const Keyboard keyboard = Input::Manager::keyboard();
        const int expected = cases[frame].key;
        for (int key = 0; key < 256; ++key) {
            // Upper-case letters are the same keys as lower-case ones.
            const bool isExpected =
                key == expected || (expected >= 'a' && expected <= 'z' && key == expected - 32);
            // Mismatches are collected rather than reported one by one, since this line runs 69
            // times 256 times and a single wrong mapping could fail in many places.
            if (keyboard.isOn(key) != isExpected) {
                std::ostringstream problem;
                problem << cases[frame].name << ": code " << key;
                problems.push_back(problem.str());
            }
        }
    });
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(Keyboard, CodesOutsideTheTableAreNeverDown) {
    // Every virtual key held: the codes the table does not name still read up.
    FrameRun run;
    // Keys are set directly on the layer, without a script, and are held before the first frame
    // begins.
    for (int vk = 1; vk < 256; ++vk) {
        run.layer.setKey(vk, true);
    }
    std::vector<int> down;
    TestGame::update() = [&](Framework fw) {
        // Most of these codes sit right beside the ranges in use: 47 and 58 enclose the digits, 64
        // and 91 the upper-case letters, 96 and 123 the lower-case ones. -1, 256 and 1000 lie
        // outside a table of 256 entries and must be answered without reading past it.
        for (int key : {-1, 0, 1, 33, 47, 58, 64, 91, 96, 123, 127, 160, 200, 255, 256, 1000}) {
            if (Input::Manager::keyboard().isOn(key)) {
                down.push_back(key);
            }
        }
        // One frame is enough, and with no script there is no end step to stop the run.
        fw.requestEnd();
    };
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(down.empty()) << down.front();
}

TEST(Keyboard, InactiveWindowReadsEveryKeyUp) {
    FrameRun run;
    std::map<unsigned, bool> on, triggered;
    bool anyDownWhileInactive = false;
    // Neither key is released by the script, so every change seen below comes from the focus
    // events. The second line holds the cursor key named "up".
    runScript(run, "0 down z\n0 down up\n", 8, [&](unsigned frame) {
        // The event is pushed from inside the frame, after its snapshot was taken, so frame 2
        // still reads z as on and frame 3 is the first without keys. In the same way the gain
        // pushed in frame 5 takes effect in frame 6.
        if (frame == 2) {
            run.layer.pushEvent({Platform::EventType::FOCUS_LOST, 0, {}});
        }
        if (frame == 5) {
            run.layer.pushEvent({Platform::EventType::FOCUS_GAINED, 0, {}});
        }
        on[frame] = Input::Manager::keyboard().isOn('z');
        triggered[frame] = Input::Manager::keyboard().isTriggered('z');
        // Frames 3 to 5 are the inactive ones; all codes are tried there, not just the two held
        // keys.
        if (frame >= 3 && frame <= 5) {
            for (int key = 0; key < 256; ++key) {
                anyDownWhileInactive = anyDownWhileInactive || Input::Manager::keyboard().isOn(key);
            }
        }
    });
    EXPECT_FALSE(anyDownWhileInactive);
    EXPECT_EQ(framesWhere(on), (std::vector<unsigned>{0, 1, 2, 6, 7}));
    // A key held while the focus comes back reads as newly pressed.
    EXPECT_EQ(framesWhere(triggered), (std::vector<unsigned>{0, 6}));
}

TEST(Keyboard, HeldCursorKeyRepeatsAfter33FramesThenEveryThird) {
    FrameRun run;
    // The counters belong to the caller and must last across frames. Index 1 is the one used for
    // the down key.
    unsigned counters[4] = {0, 0, 0, 0};
    std::map<unsigned, bool> down, up;
    // Down held 40 frames from frame 10; released and pressed again at 60; up held at 110 cancels down's
    // state.
    runScript(run, "10 down down\n50 up down\n60 down down\n100 up down\n110 down up\n", 160,
              [&](unsigned frame) {
                  // Asked once in every frame, also while the key is up, because the call itself
                  // moves the counter along and clears it after a release. The answer is yes at
                  // the press in frame 10, then at 10 + 33 = 43, then at 46 and 49; the release in
                  // frame 50 ends the series, and the press in frame 60 starts the full wait
                  // again.
                  down[frame] = Input::isKeyRepeated(Keyboard::KEY_DOWN, counters);
                  up[frame] = Input::isKeyRepeated(Keyboard::KEY_UP, counters);
                  // Down was released in frame 100, so by now its counter must be back at zero,
                  // before up is pressed in frame 110.
                  if (frame == 109) {
                      EXPECT_EQ(counters[1], 0u);
                  }
              });
    std::vector<unsigned> downFrames = framesWhere(down);
    EXPECT_EQ(downFrames, (std::vector<unsigned>{10, 43, 46, 49, 60, 93, 96, 99}));
    std::vector<unsigned> upFrames = framesWhere(up);
    // The iterator range below needs at least three entries. Up stays held to the end of the run,
    // so there are more answers than the three compared.
    ASSERT_GE(upFrames.size(), 3u);
    EXPECT_EQ(std::vector<unsigned>(upFrames.begin(), upFrames.begin() + 3),
              (std::vector<unsigned>{110, 143, 146}));
}

TEST(Keyboard, RepeatKeepsItsRhythmWhenTheCounterWraps) {
    // Keyboard state is not needed past the first frame: drive the counter directly through a held key.
    FrameRun run;
    // Starting the down key's counter at 998 puts it just short of the wrap, which would otherwise
    // take about a thousand frames of holding to reach.
    unsigned counters[4] = {0, 998, 0, 0};
    std::vector<bool> answers;
    runScript(run, "0 down down\n", 6, [&](unsigned frame) {
        // Frame 0 is skipped because the key is newly pressed there; from frame 1 on it is merely
        // held and the preset 998 is counted on. Frames 1 to 5 give the five answers, with the two
        // yes answers three frames apart across the wrap.
        if (frame >= 1) {
            answers.push_back(Input::isKeyRepeated(Keyboard::KEY_DOWN, counters));
        }
    });
    // 999 yes, 1000 no, wrap to 32 no, 33 yes, 34 no.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, true, false}));
}

TEST(Keyboard, SdlKeySymbolsMapToVirtualKeys) {
    struct Case {
        SDL_Keycode symbol;
        int virtualKey;
    };
    // Several symbols may share one virtual key: both Shift keys, and Return with the keypad's
    // Enter. The plus key is reached through the symbol '=', while the keypad's own plus maps to
    // nothing, as do keys the game has no code for, such as F13.
    const Case cases[] = {
        {SDLK_a, Input::VKEY_A},
        {SDLK_z, Input::VKEY_A + 25},
        {SDLK_0, Input::VKEY_0},
        {SDLK_9, Input::VKEY_0 + 9},
        {SDLK_SPACE, Input::VKEY_SPACE},
        {SDLK_RETURN, Input::VKEY_RETURN},
        {SDLK_KP_ENTER, Input::VKEY_RETURN},
        {SDLK_TAB, Input::VKEY_TAB},
        {SDLK_ESCAPE, Input::VKEY_ESCAPE},
        {SDLK_LSHIFT, Input::VKEY_SHIFT},
        {SDLK_RSHIFT, Input::VKEY_SHIFT},
        {SDLK_RCTRL, Input::VKEY_CONTROL},
        {SDLK_LALT, Input::VKEY_ALT},
        {SDLK_F1, Input::VKEY_F1},
        {SDLK_F12, Input::VKEY_F1 + 11},
        {SDLK_UP, Input::VKEY_UP},
        {SDLK_DOWN, Input::VKEY_DOWN},
        {SDLK_LEFT, Input::VKEY_LEFT},
        {SDLK_RIGHT, Input::VKEY_RIGHT},
        {SDLK_KP_0, Input::VKEY_NUMPAD0},
        {SDLK_KP_9, Input::VKEY_NUMPAD0 + 9},
        {SDLK_EQUALS, Input::VKEY_PLUS},
        {SDLK_COMMA, Input::VKEY_COMMA},
        {SDLK_MINUS, Input::VKEY_MINUS},
        {SDLK_PERIOD, Input::VKEY_PERIOD},
        {SDLK_F13, Input::VKEY_NONE},
        {SDLK_BACKSPACE, Input::VKEY_NONE},
        {SDLK_KP_PLUS, Input::VKEY_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Input::virtualKeyFromSdlKeycode(c.symbol), c.virtualKey) << SDL_GetKeyName(c.symbol);
    }
    // The key codes of the four punctuation keys read those virtual keys.
    EXPECT_EQ(Keyboard::virtualKey('+'), Input::VKEY_PLUS);
    EXPECT_EQ(Keyboard::virtualKey(','), Input::VKEY_COMMA);
    EXPECT_EQ(Keyboard::virtualKey('-'), Input::VKEY_MINUS);
    EXPECT_EQ(Keyboard::virtualKey('.'), Input::VKEY_PERIOD);
}

// What a physical key types differs by layout; SDL reports the pair, and these are the pairs each layout
// gives (Xvfb cannot switch layouts, so the pairs are written out).
TEST(Keyboard, EveryLayoutReachesTheLetterKeys) {
    struct Case {
        const char* layout;
        SDL_Scancode position;
        SDL_Keycode types;
        int virtualKey;
    };
    constexpr int A = Input::VKEY_A;
    // The typed symbol decides first: the French key in position W types z and counts as Z. Only
    // when the symbol stands for no key does the position count, and then only for letters and
    // digits: the Russian key in position Z types я and still gives Z, and the French 1 key types
    // & and still gives 1. Position PERIOD typing ю gives nothing, although a typed period would.
    const Case cases[] = {
        {"us", SDL_SCANCODE_Z, SDLK_z, A + 'z' - 'a'},
        {"us", SDL_SCANCODE_P, SDLK_p, A + 'p' - 'a'},
        {"us", SDL_SCANCODE_1, SDLK_1, Input::VKEY_0 + 1},
        {"us", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, Input::VKEY_NONE},
        {"jp", SDL_SCANCODE_X, SDLK_x, A + 'x' - 'a'},
        {"jp", SDL_SCANCODE_D, SDLK_d, A + 'd' - 'a'},
        {"jp", SDL_SCANCODE_INTERNATIONAL3, 0xA5, Input::VKEY_NONE}, // the yen key
        {"jp", SDL_SCANCODE_GRAVE, SDLK_UNKNOWN, Input::VKEY_NONE},  // half/full width
        {"ru", SDL_SCANCODE_Z, 0x44F, A + 'z' - 'a'},                // я
        {"ru", SDL_SCANCODE_X, 0x447, A + 'x' - 'a'},                // ч
        {"ru", SDL_SCANCODE_P, 0x437, A + 'p' - 'a'},                // з
        {"ru", SDL_SCANCODE_D, 0x432, A + 'd' - 'a'},                // в
        {"ru", SDL_SCANCODE_PERIOD, 0x44E, Input::VKEY_NONE},        // ю: no letter position
        {"ru", SDL_SCANCODE_SLASH, SDLK_PERIOD, Input::VKEY_PERIOD},
        {"el", SDL_SCANCODE_Z, 0x3B6, A + 'z' - 'a'}, // ζ
        {"fr", SDL_SCANCODE_W, SDLK_z, A + 'z' - 'a'},
        {"fr", SDL_SCANCODE_Z, SDLK_w, A + 'w' - 'a'},
        {"fr", SDL_SCANCODE_Q, SDLK_a, A},
        {"fr", SDL_SCANCODE_SEMICOLON, SDLK_m, A + 'm' - 'a'},
        {"fr", SDL_SCANCODE_M, SDLK_COMMA, Input::VKEY_COMMA},
        {"fr", SDL_SCANCODE_1, SDLK_AMPERSAND, Input::VKEY_0 + 1},
        {"fr", SDL_SCANCODE_0, 0xE0, Input::VKEY_0}, // à
        {"fr", SDL_SCANCODE_RETURN, SDLK_RETURN, Input::VKEY_RETURN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Input::virtualKeyFromSdlKey(c.position, c.types), c.virtualKey)
            << c.layout << " " << SDL_GetScancodeName(c.position);
    }
}

TEST(Keyboard, WithoutManagerOrPlatformEveryKeyIsUp) {
    // This test runs no frame and needs to start without a manager, so one left behind by another
    // test in the same process would fail it here.
    EXPECT_FALSE(Input::Manager::exists());
    // Asking for the keyboard is allowed without a manager and gives one with the key up, so
    // callers need not check exists() first.
    EXPECT_FALSE(Input::Manager::keyboard().isOn('z'));
    // A manager created with a null platform must get through an update and still report the key
    // as up.
    Input::Manager::create(nullptr);
    Input::Manager::update(1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(Input::Manager::keyboard().isOn('z'));
    // The manager is global state, so it is removed again before another test starts.
    Input::Manager::destroy();
}
