// The window state: full-screen switching from its three triggers, the wheel, and dropped files.
#include "TestGame.h"

#include <VuroZiv/Input/Manager.h>
#include <VuroZiv/Trace.h>
#include <VuroZiv/WindowCreator.h>

#include <gtest/gtest.h>

#include <vector>

using namespace VuroZiv;
using Platform::EventType;
using VuroZivTest::FrameRun;
using VuroZivTest::TestGame;

namespace {

// A display that records what the window is told, with the window at (120, 80) while windowed.
class RecordingDisplay : public Platform::ScriptedLayer {
public:
    struct Switch {
        bool on;
        Platform::Rect windowed;
    };
    // One entry per call in call order, so a test can count the switches as well as check their
    // arguments.
    std::vector<Switch> switches;
    Platform::Rect rect{120, 80, 800, 600};

    Platform::Rect windowRect() override { return rect; }
    // Full screen moves rect to the origin at 1920x1080, and leaving it adopts whatever rectangle
    // the caller passes. The old position therefore comes back only if the caller kept it from
    // before the switch.
    void setFullScreen(bool on, const Platform::Rect& windowedRect) override {
        switches.push_back({on, windowedRect});
        rect = on ? Platform::Rect{0, 0, 1920, 1080} : windowedRect;
    }
};

// Index i of events and of enableCalls belongs to frame i. The two may differ in length; a frame
// past the end of one takes nothing from it.
struct FullScreenRun {
    bool forbid = false;
    // Events pushed at the end of frame i (after its update), and framework calls made in frame i.
    std::vector<std::vector<EventType>> events;
    std::vector<int> enableCalls; // -1 none, 0 windowed, 1 full screen

    // Window and framework full-screen state seen in every frame.
    std::vector<std::pair<bool, bool>> seen;
    std::vector<RecordingDisplay::Switch> switches;

    // The FrameRun is here for its set-up and clean-up only: the application runs on the recording
    // layer, not on run.layer. Its destructor empties the hooks, which refer to locals of this
    // function.
    void go() {
        FrameRun run;
        RecordingDisplay layer;
        TestGame::configure() = [&](Framework::Configuration c) {
            c.setWidth(800);
            c.setHeight(600);
            c.forbidFullScreen(forbid);
        };
        TestGame::update() = [&](Framework fw) {
            const unsigned frame = Trace::frame();
            // Recorded before this frame's own request and events, so their effect can show in the
            // next entry at the earliest.
            seen.emplace_back(WindowCreator::instance().isFullScreen(), fw.isFullScreen());
            if (frame < enableCalls.size() && enableCalls[frame] >= 0) {
                fw.enableFullScreen(enableCalls[frame] == 1);
            }
            if (frame < events.size()) {
                for (EventType type : events[frame]) {
                    layer.pushEvent({type, 0, {}});
                }
            }
            // Ends one frame after the longer script, so that the result of its last step is still
            // recorded: four event lists give frames 0 to 4, hence five entries in seen.
            if (frame + 1 >= std::max(events.size(), enableCalls.size()) + 1) {
                fw.requestEnd();
            }
        };
        // A failed ASSERT_EQ returns from go() only; switches then stays empty and the calling
        // test carries on with its own checks.
        ASSERT_EQ(Platform::run(layer, ""), 0);
        switches = layer.switches;
    }
};

} // namespace

TEST(Window, AltEnterTogglesAndRestoresTheWindowedRectangle) {
    FullScreenRun r;
    r.events = {{EventType::TOGGLE_FULL_SCREEN}, {}, {EventType::TOGGLE_FULL_SCREEN}, {}};
    r.go();
    // The window switches while its messages are handled; the framework follows at the start of the next
    // frame, so both agree in every frame the game sees.
    EXPECT_EQ(r.seen, (std::vector<std::pair<bool, bool>>{
                          {false, false}, {true, true}, {true, true}, {false, false}, {false, false}}));
    ASSERT_EQ(r.switches.size(), 2u);
    EXPECT_TRUE(r.switches[0].on);
    EXPECT_FALSE(r.switches[1].on);
    // These are the layer's starting position and size, not the 0, 0, 1920, 1080 it reports while
    // full screen.
    EXPECT_EQ(r.switches[1].windowed.x, 120);
    EXPECT_EQ(r.switches[1].windowed.y, 80);
    EXPECT_EQ(r.switches[1].windowed.width, 800);
    EXPECT_EQ(r.switches[1].windowed.height, 600);
}

TEST(Window, MaximiseAndRunTimeRequestsSwitchOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool forbid;
        std::vector<std::vector<EventType>> events;
        std::vector<int> enableCalls;
        std::vector<std::pair<bool, bool>> seen;
        std::size_t switches;
    };
    // The second maximise arrives when the window is already full screen and adds no switch, so
    // the count stays 1. In "request", frame 0 asks for full screen, frame 1 asks for nothing and
    // frame 2 asks for windowed mode, which frame 3 is the first to see: two switches.
    const Case cases[] = {
        {"maximise",
         false,
         {{EventType::MAXIMIZE}, {EventType::MAXIMIZE}},
         {},
         {{false, false}, {true, true}, {true, true}},
         1},
        {"maximise forbidden", true, {{EventType::MAXIMIZE}}, {}, {{false, false}, {false, false}}, 0},
        {"alt+enter forbidden",
         true,
         {{EventType::TOGGLE_FULL_SCREEN}},
         {},
         {{false, false}, {false, false}},
         0},
        {"request", false, {}, {1, -1, 0}, {{false, false}, {true, true}, {true, true}, {false, false}}, 2},
        {"request forbidden", true, {}, {1}, {{false, false}, {false, false}}, 0},
        {"request of the current mode", false, {}, {0}, {{false, false}, {false, false}}, 0},
    };
    for (const Case& c : cases) {
        FullScreenRun r;
        r.forbid = c.forbid;
        r.events = c.events;
        r.enableCalls = c.enableCalls;
        r.go();
        EXPECT_EQ(r.seen, c.seen) << c.name;
        EXPECT_EQ(r.switches.size(), c.switches) << c.name;
    }
}

TEST(Window, WheelNotchReachesOneFrame) {
    // The input manager takes the notch once per frame; the window state then reads 0 again.
    FrameRun run;
    // Two values per frame: the input manager's wheel, then what is left in the window state.
    std::vector<int> wheel;
    TestGame::update() = [&](Framework fw) {
        const unsigned frame = Trace::frame();
        wheel.push_back(Input::Manager::wheel());
        wheel.push_back(WindowCreator::instance().mouseWheel());
        if (frame == 0) {
            run.layer.pushEvent({EventType::WHEEL, 3, {}});
        }
        if (frame == 1) {
            run.layer.pushEvent({EventType::WHEEL, -1, {}});
        }
        if (frame == 3) {
            fw.requestEnd();
        }
    };
    ASSERT_EQ(run.run(), 0);
    // The 3 pushed in frame 0 reads as 1 in frame 1, so only the direction of the turn counts; the
    // -1 pushed in frame 1 reads as -1 in frame 2. Frame 3 gets no event and must read 0, which
    // shows that a notch does not linger.
    EXPECT_EQ(wheel, (std::vector<int>{0, 0, 1, 0, -1, 0, 0, 0}));
}

TEST(Window, DroppedFilesOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        FrameRun run;
        TestGame::configure() = [&](Framework::Configuration c) { c.enableDragAndDrop(enabled); };
        std::vector<std::string> dropped;
        TestGame::update() = [&](Framework fw) {
            if (Trace::frame() == 0) {
                run.layer.pushEvent({EventType::DROP_BEGIN, 0, {}});
                run.layer.pushEvent({EventType::DROP_FILE, 0, "/tmp/a.txt"});
                run.layer.pushEvent({EventType::DROP_FILE, 0, "/tmp/b.txt"});
            } else {
                // The drop is pushed during frame 0 and read in frame 1, once the layer's events
                // have been handled. Both passes push the same three events, so the setting alone
                // decides between two paths in order and an empty list.
                dropped = WindowCreator::instance().droppedFiles();
                fw.requestEnd();
            }
        };
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(dropped, enabled ? (std::vector<std::string>{"/tmp/a.txt", "/tmp/b.txt"})
                                   : std::vector<std::string>{});
    }
}
