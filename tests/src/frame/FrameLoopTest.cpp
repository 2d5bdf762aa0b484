// The frame loop on the scripted layer: pacing, clock, frame rate, end of the run and failures.
#include "TestGame.h"

#include "tests/src/core/CaptureDebug.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/FileIO/InFile.h>
#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Input/Manager.h>
#include <VuroZiv/Threading/Manager.h>
#include <VuroZiv/Trace.h>
#include <VuroZiv/WindowCreator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace VuroZiv;
using VuroZivTest::FrameRun;
using VuroZivTest::managerLog;
using VuroZivTest::TestGame;

namespace {

// Drives complete runs of the framework on a scripted layer whose clock moves only when the test
// or a sleep advances it, so times can be compared exactly. Each test installs an update callback,
// and sometimes a configure callback, then starts the run and examines what the callbacks
// collected. The callbacks also steer the run, by pushing window events, advancing the clock or
// asking for the end; a test that never does so relies on a script or a failure to stop the loop.
// Exit status, boxes and the log of managers created and destroyed tell how the run ended.
struct FrameStart {
    unsigned frame;
    std::uint32_t time;
    unsigned interval;
    unsigned rate;
};

} // namespace

// Lets frames take different amounts of work and checks the distance between their starts. Frame 3
// works 23 ms, so frame 4 starts 23 ms later; frame 4 works 4 ms, and frame 5 still starts a full
// 16 ms after it. The 7 ms overrun is not won back by a shorter frame.
TEST(FrameLoop, PacesTo16MillisecondsWithoutCatchingUp) {
    FrameRun run;
    std::vector<FrameStart> starts;
    // Work done inside the frame, by frame number: frames that overrun start the next frame at once.
    const auto workOf = [](unsigned frame) -> unsigned { return frame % 7 == 3 ? 23 : frame % 5; };
    // Records the start before doing any work, so each entry holds the clock as the frame found
    // it.
    TestGame::update() = [&](Framework fw) {
        const unsigned frame = Trace::frame();
        starts.push_back({frame, fw.time(), fw.previousFrameInterval(), fw.frameRate()});
        if (frame == 0) {
            fw.setFrameRate(60);
        }
        // Moves the layer's clock forward, which stands for the time a real update would take.
        run.layer.advance(workOf(frame));
        if (frame == 200) {
            fw.requestEnd();
        }
    };
    EXPECT_EQ(run.run(), 0);
    // Frames 0 to 200 make 201 entries: the frame that asks for the end is the last one to run.
    ASSERT_EQ(starts.size(), 201u);

    // The clock starts one minute and one millisecond before the wrap, and nothing waited before frame 0.
    EXPECT_EQ(starts[0].time, 0xFFFFFFFFu - 60000u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const unsigned gap = starts[i].time - starts[i - 1].time;
        const unsigned work = workOf(starts[i - 1].frame);
        EXPECT_GE(gap, 16u) << "frame " << i;
        // Work longer than 16 ms sets the gap itself, and anything shorter is filled up to 16.
        EXPECT_EQ(gap, work > 16 ? work : 16u) << "frame " << i;
        EXPECT_EQ(starts[i].interval, gap) << "frame " << i;
    }
    // Only 1 ms sleeps pace a running frame.
    for (unsigned ms : run.layer.sleeps()) {
        EXPECT_EQ(ms, 1u);
    }
}

// Without a call to setFrameRate the loop adds no waiting: the five starts are 2 ms apart, exactly
// the work done, and the layer sees no sleep at all.
TEST(FrameLoop, NoPacingBeforeTheFrameRateIsSet) {
    FrameRun run;
    std::vector<std::uint32_t> times;
    TestGame::update() = [&](Framework fw) {
        times.push_back(fw.time());
        run.layer.advance(2);
        if (times.size() == 5) {
            fw.requestEnd();
        }
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_EQ(times.size(), 5u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_EQ(times[i] - times[i - 1], 2u);
    }
    EXPECT_TRUE(run.layer.sleeps().empty());
}

TEST(FrameLoop, FrameRateAndPacingHoldAcrossTheClockWrap) {
    FrameRun run;
    std::vector<FrameStart> starts;
    TestGame::update() = [&](Framework fw) {
        // The list is still empty in the first frame only, so the rate is set once, before the
        // first entry is stored.
        if (starts.empty()) {
            fw.setFrameRate(60);
        }
        starts.push_back({Trace::frame(), fw.time(), fw.previousFrameInterval(), fw.frameRate()});
        // 62.5 s of 16 ms frames: the clock passes zero after 60.001 s.
        if (starts.size() == 3907) {
            fw.requestEnd();
        }
    };
    EXPECT_EQ(run.run(), 0);
    bool wrapped = false;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // A later start with a smaller number can only mean that the 32-bit clock has passed zero.
        wrapped = wrapped || starts[i].time < starts[i - 1].time;
        // Unsigned subtraction works modulo 2^32, so the gap comes out as 16 even where the clock
        // wraps.
        EXPECT_EQ(starts[i].time - starts[i - 1].time, 16u) << "frame " << i;
        // 60 frames of 16 ms span 960 ms: 62 frames per second, once the history is full of real frames.
        if (i >= 61) {
            // 60 * 1000 / 960 is 62.5, and the fraction is dropped.
            EXPECT_EQ(starts[i].rate, 62u) << "frame " << i;
        }
    }
    EXPECT_TRUE(wrapped);
    // The first frame after the wrap (frame 3751 at 60.016 s) still measures 16 ms.
    EXPECT_LT(starts[3751].time, starts[3750].time);
}

// A close pushed during frame 3 is noticed when the events are next read, so frame 4 is the first
// to see it and also the last to run. The managers are then destroyed in the reverse order of
// their creation.
TEST(FrameLoop, CloseRequestGivesTheGameOneMoreFrameAndEndsInOrder) {
    FrameRun run;
    std::vector<bool> endSeen;
    bool windowAfterEnd = true;
    TestGame::update() = [&](Framework fw) {
        endSeen.push_back(fw.isEndRequested());
        if (Trace::frame() == 3) {
            run.layer.pushEvent({Platform::EventType::CLOSE, 0, {}});
            // Not yet: the close reaches the game at the next frame.
            EXPECT_FALSE(fw.isEndRequested());
        }
        if (fw.isEndRequested()) {
            // The game releases its objects now; the framework and its window are still there.
            windowAfterEnd =
                WindowCreator::exists() && Threading::Manager::exists() && Input::Manager::exists();
        }
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(endSeen, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(windowAfterEnd);
    EXPECT_FALSE(WindowCreator::exists());
    EXPECT_FALSE(Framework::exists());
    EXPECT_TRUE(run.layer.boxes().empty());
    EXPECT_EQ(managerLog(), (std::vector<std::string>{"+threads", "+files", "+sound", "+input", "+graphics",
                                                      "+debug text", "-debug text", "-graphics", "-input",
                                                      "-sound", "-files", "-threads"}));
}

// Differs from a close pushed by the game: a scripted end takes effect before the update of the
// frame it names, so frame 4 both sees the request and is the last. The key pressed at frame 0
// stays down, as the script never lifts it.
TEST(FrameLoop, ScriptedEndIsSeenInItsOwnFrame) {
    FrameRun run;
    Platform::KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse("0 down z\n4 end\n", error)) << error;
    run.layer.setScript(script);
    std::vector<unsigned> frames;
    std::vector<bool> zDown;
    TestGame::update() = [&](Framework fw) {
        frames.push_back(Trace::frame());
        zDown.push_back(Input::Manager::keyboard().isOn('z'));
        EXPECT_EQ(fw.isEndRequested(), Trace::frame() == 4);
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(frames, (std::vector<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(zDown, (std::vector<bool>{true, true, true, true, true}));
}

// Follows a failed check from update to the end of the run: no further update, one box, status 1,
// and the managers still taken down in order.
TEST(FrameLoop, FailedAssertionInUpdateShowsTheRunFailureAndEndsInOrder) {
    VuroZivTest::CaptureDebug debug;
    FrameRun run;
    int calls = 0;
    TestGame::update() = [&](Framework) {
        ++calls;
        if (Trace::frame() == 2) {
            // The counter is at least 1 here, so the condition is false; its text is looked for
            // again in the debug output below.
            VZ_ASSERT(calls < 0 && "the test's broken precondition");
        }
    };
    EXPECT_EQ(run.run(), 1);
    // Frames 0, 1 and 2 each called update once, and none followed the failure.
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(run.layer.boxes().size(), 1u);
    EXPECT_EQ(run.layer.boxes()[0].caption, "致命的エラー");
    const std::string& text = run.layer.boxes()[0].text;
    // The part before the first line feed is the fixed sentence; what failed stands after it.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "致命的な問題があり、継続できません。申し訳ありませんが終了いたします");
    EXPECT_NE(text.find("FrameLoopTest.cpp:"), std::string::npos) << "the box names the failed check";
    EXPECT_EQ(managerLog(), (std::vector<std::string>{"+threads", "+files", "+sound", "+input", "+graphics",
                                                      "+debug text", "-debug text", "-graphics", "-input",
                                                      "-sound", "-files", "-threads"}));
    EXPECT_FALSE(Threading::Manager::exists());
    EXPECT_FALSE(Input::Manager::exists());
    // The assertion's text, then an empty line feed, on the debug output.
    const auto lines = debug.taken();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("FrameLoopTest.cpp:"), std::string::npos);
    EXPECT_NE(lines[0].find(" : calls < 0 && \"the test's broken precondition\""), std::string::npos);
    EXPECT_EQ(lines[1], "\n");
}

// A file that cannot be read under halt on error: the loader thread only records the assertion; the next
// frame raises it on the main thread and the run ends through the run-failure box. A file the game holds
// without releasing it on a fault still trips the destruction check, which is written down and passed.
TEST(FrameLoop, ALoaderFailureEndsTheRunOnTheMainThread) {
    VuroZivTest::CaptureDebug debug;
    FrameRun run;
    // Declared outside the callback so that it outlives the framework, which is what makes the
    // file manager find a file still open.
    FileIO::InFile held;
    int calls = 0;
    TestGame::update() = [&](Framework) {
        ++calls;
        held = FileIO::InFile::create("no-such-file.txt");
    };
    EXPECT_EQ(run.run(), 1);
    // The callback would ask for the file again in each frame, so a count of 1 shows that the
    // failure was raised before a second update.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(run.layer.boxes().size(), 1u);
    EXPECT_EQ(run.layer.boxes()[0].text.find(Platform::RUN_FAILURE_TEXT), 0u);
    EXPECT_FALSE(FileIO::Manager::exists());
    EXPECT_FALSE(Threading::Manager::exists());
    // The handle can still be asked after its manager is gone, and reports a finished load that
    // failed.
    EXPECT_TRUE(held.isFinished() && held.isError());
    const auto lines = debug.taken();
    // Searches every captured line for a part of the text, so the checks below do not depend on
    // the order in which the loader and the main thread wrote.
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("FileIO : can't open file! ( no-such-file.txt )"));
    EXPECT_TRUE(has("ManagerImpl.cpp:"));
    EXPECT_TRUE(has(" : \"FileIO : can't open file!\""));
    EXPECT_TRUE(has("mInFiles.size() == 0 && \"FileIO::Manager : you must destroy all files!\""));
}

TEST(FrameLoop, AnyExceptionEscapingUpdateEndsTheRun) {
    FrameRun run;
    TestGame::update() = [&](Framework) { throw std::runtime_error("not an assertion"); };
    EXPECT_EQ(run.run(), 1);
    ASSERT_EQ(run.layer.boxes().size(), 1u);
    // For an ordinary exception the second line is just its message, with no source position.
    EXPECT_EQ(run.layer.boxes()[0].text, std::string(Platform::RUN_FAILURE_TEXT) + "\nnot an assertion");
}

// Makes the start fail halfway and checks that only what had been created is undone. Sound comes
// before input, so the log stops after +sound and runs backwards from there, with no entry for
// input and no window ever created.
TEST(FrameLoop, FailureDuringStartShowsTheStartFailureAndUndoesTheStart) {
    FrameRun run;
    bool updated = false;
    // The input manager already exists: its creation in the start sequence fails "!gManagerImpl".
    TestGame::configure() = [](Framework::Configuration) { Input::Manager::create(nullptr); };
    TestGame::update() = [&](Framework) { updated = true; };
    EXPECT_EQ(run.run(), 1);
    // The manager created in the configure callback belongs to the test, and undoing the start
    // leaves it alone; without this call it would still exist for the tests that follow.
    Input::Manager::destroy();
    EXPECT_FALSE(updated);
    ASSERT_EQ(run.layer.boxes().size(), 1u);
    EXPECT_EQ(run.layer.boxes()[0].caption, Platform::FAILURE_CAPTION);
    const std::string& text = run.layer.boxes()[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "致命的な問題があり、起動できません。申し訳ありませんが終了いたします");
    EXPECT_NE(text.find("!gManagerImpl"), std::string::npos);
    EXPECT_EQ(managerLog(),
              (std::vector<std::string>{"+threads", "+files", "+sound", "-sound", "-files", "-threads"}));
    EXPECT_FALSE(WindowCreator::exists());
}

namespace {

// Restores the window after the third 50 ms sleep of a minimised run.
class RestoringLayer : public Platform::ScriptedLayer {
public:
    void sleep(unsigned ms) override {
        ScriptedLayer::sleep(ms);
        // Testing the length first keeps the 1 ms pacing sleeps out of the count. Comparing with
        // exactly 3 pushes the event once.
        if (ms == 50 && ++mSleepingFrames == 3) {
            pushEvent({Platform::EventType::RESTORE, 0, {}});
        }
    }

private:
    int mSleepingFrames = 0;
};

} // namespace

// Minimises in frame 1 and lets the layer restore the window by itself. No update runs in between,
// so the callback could not do it.
TEST(FrameLoop, MinimisedFramesSleepWithoutCallingUpdate) {
    FrameRun run;
    RestoringLayer layer;
    std::vector<std::pair<unsigned, std::uint32_t>> seen;
    std::vector<bool> active;
    TestGame::update() = [&](Framework fw) {
        if (seen.empty()) {
            fw.setFrameRate(60);
        }
        seen.emplace_back(Trace::frame(), fw.time());
        active.push_back(WindowCreator::instance().isActive());
        if (Trace::frame() == 1) {
            layer.pushEvent({Platform::EventType::MINIMIZE, 0, {}});
        }
        if (Trace::frame() == 3) {
            fw.requestEnd();
        }
    };
    EXPECT_EQ(Platform::run(layer, ""), 0);
    // Frame numbers stand still while minimised: 0, 1, then 2 after the three sleeping turns.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].first, 2u);
    // Three sleeps of 50 ms and nothing else lie between the two updates.
    EXPECT_EQ(seen[2].second - seen[1].second, 150u);
    EXPECT_EQ(active, (std::vector<bool>{true, true, true, true}));
    std::vector<unsigned> sleepingTurns;
    for (unsigned ms : layer.sleeps()) {
        // Leaves out the 1 ms sleeps that pace the frames while the window is shown.
        if (ms != 1) {
            sleepingTurns.push_back(ms);
        }
    }
    EXPECT_EQ(sleepingTurns, (std::vector<unsigned>{50, 50, 50}));
}

// Both events arrive together, and a minimised window normally gets no update. The close takes
// precedence: a third update runs and sees the request, which gives the game its chance to release
// its objects.
TEST(FrameLoop, CloseWhileMinimisedStillRunsTheGamesLastFrame) {
    FrameRun run;
    std::vector<bool> endSeen;
    TestGame::update() = [&](Framework fw) {
        endSeen.push_back(fw.isEndRequested());
        if (Trace::frame() == 1) {
            run.layer.pushEvent({Platform::EventType::MINIMIZE, 0, {}});
            run.layer.pushEvent({Platform::EventType::CLOSE, 0, {}});
        }
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(endSeen, (std::vector<bool>{false, false, true}));
}

// Sets values in the configure callback and reads them back from inside a frame, through the
// framework and, for the width, through the window as well.
TEST(FrameLoop, ConfigurationReachesFrameworkAndWindow) {
    struct Case {
        int mode;
        int stored;
    };
    FrameRun run;
    TestGame::configure() = [](Framework::Configuration c) {
        c.setWidth(800);
        c.setHeight(600);
        // 60 two-byte characters: only 51 fit in the 103 bytes the window system takes.
        std::string title;
        for (int i = 0; i < 60; ++i) {
            title += "\x83\x94";
        }
        c.setTitle(title.c_str());
        c.setLoadMode(7);
    };
    std::string title;
    int width = 0, height = 0, windowWidth = 0;
    TestGame::update() = [&](Framework fw) {
        title = fw.title();
        width = fw.width();
        height = fw.height();
        windowWidth = WindowCreator::instance().width();
        fw.requestEnd();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(windowWidth, 800);
    // The 120 bytes are cut at 102, not 103, because the last byte would be half of a character.
    EXPECT_EQ(title.size(), 102u);
}

TEST(FrameLoop, DefaultsWithoutConfiguration) {
    FrameRun run;
    std::string title;
    int width = 0, height = 0;
    // Starts as true, so the check for false below also proves that the callback ran.
    bool fullScreen = true;
    TestGame::update() = [&](Framework fw) {
        title = fw.title();
        width = fw.width();
        height = fw.height();
        fullScreen = fw.isFullScreen();
        fw.requestEnd();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(title, "A VuroZiv Framework Application");
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_FALSE(fullScreen);
}

// The calendar is set apart from the frame clock: the game gets the seconds given to the layer,
// unchanged.
TEST(FrameLoop, CalendarTimeComesFromTheLayer) {
    FrameRun run;
    run.layer.setCalendarSeconds(1234567);
    long long seen = 0;
    TestGame::update() = [&](Framework fw) {
        seen = fw.calendarTime();
        fw.requestEnd();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(seen, 1234567);
}

// Records three kinds of calls in one list, so that their order within a frame can be checked. In
// frame 3 the hook comes first, then the update, then both shots in the order of the script;
// nothing is called after frame 4, where the script ends the run.
TEST(FrameLoop, ScriptedDriverHooksRunAroundEachFrame) {
    // The loader hook runs before every frame's snapshot; shots are taken once their frame is drawn.
    FrameRun run;
    Platform::KeyScript script;
    std::string error;
    ASSERT_TRUE(script.parse("1 shot one.png\n3 shot three.png\n3 shot again.png\n4 end\n", error)) << error;
    run.layer.setScript(script);
    std::vector<std::string> calls;
    run.layer.setBeforeInputHook([&](unsigned frame) { calls.push_back("wait " + std::to_string(frame)); });
    run.layer.setShotHandler([&](const std::string& path) { calls.push_back("shot " + path); });
    TestGame::update() = [&](Framework) { calls.push_back("update " + std::to_string(Trace::frame())); };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"wait 0", "update 0", "wait 1", "update 1", "shot one.png",
                                               "wait 2", "update 2", "wait 3", "update 3", "shot three.png",
                                               "shot again.png", "wait 4", "update 4"}));
}

namespace {

// Shared by the two hooks below, which take no arguments, and by the test, which empties it before
// each of its two cases.
std::vector<std::string> gHookLog;

// Notes which managers exist at the moment of the call, so the expected entry "prepare +files"
// also says that there is no input manager yet.
void logPrepare() {
    gHookLog.push_back(std::string("prepare") + (FileIO::Manager::exists() ? " +files" : "") +
                       (Input::Manager::exists() ? " +input" : ""));
}

void logRelease() {
    gHookLog.push_back("release");
}

class WindowlessLayer : public Platform::ScriptedLayer {
public:
    // Refusing the window makes the start fail after the prepare hook has run but before sound,
    // input and graphics are created.
    bool createWindow(const Platform::WindowRequest&) override { return false; }
};

} // namespace

// Runs the same configuration with and without a window. With one, the run ends normally and the
// release hook is not called; without one, no frame runs, but release must still be called once to
// undo what prepare did.
TEST(FrameLoop, PrepareRunsWithTheFilesBeforeTheWindowAndIsReleasedWhenNoWindowComes) {
    for (const bool windowComes : {true, false}) {
        // Adds the current case to a failure message, since both cases share the same checks and
        // line positions.
        SCOPED_TRACE(windowComes);
        gHookLog.clear();
        FrameRun run;
        WindowlessLayer windowless;
        TestGame::configure() = [](Framework::Configuration configuration) {
            configuration.setPrepare(&logPrepare);
            configuration.setRelease(&logRelease);
        };
        TestGame::update() = [](Framework fw) {
            gHookLog.push_back("frame");
            fw.requestEnd();
        };
        if (windowComes) {
            EXPECT_EQ(run.run(), 0);
            EXPECT_EQ(gHookLog, (std::vector<std::string>{"prepare +files", "frame"}));
        } else {
            EXPECT_EQ(Platform::run(windowless, "test"), 1);
            EXPECT_EQ(gHookLog, (std::vector<std::string>{"prepare +files", "release"}));
            // Only the two managers that came before the window were created, and they are
            // destroyed in reverse.
            EXPECT_EQ(managerLog(), (std::vector<std::string>{"+threads", "+files", "-files", "-threads"}));
        }
    }
}
