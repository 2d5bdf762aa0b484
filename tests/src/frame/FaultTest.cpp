// Every fault, wherever it happens, ends the run the same way: the game's objects released once while the
// framework still stands, every manager and thread gone, then one box naming what failed, and status 1.
#include "TestGame.h"

#include "tests/src/core/CaptureDebug.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/FileIO/InFile.h>
#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Sound/Dix/PCMDecoder.h>
#include <VuroZiv/Sound/Dix/StreamPlayer.h>
#include <VuroZiv/Sound/Manager.h>
#include <VuroZiv/Threading/Thread.h>
#include <VuroZiv/Trace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

using namespace VuroZiv;
using VuroZivTest::FrameRun;
using VuroZivTest::managerLog;
using VuroZivTest::TestGame;

namespace {

// Runs the whole frame loop once for each entry of SITES, with the fault planted at a different
// point, and checks that the run ends alike. An entry's arrange function puts a lambda into a hook
// of the scripted layer or into the update callback; the loader, worker and refill entries start
// background work from that callback instead. Platform::run turns the fault into a call of the
// release hook, which finds the test's Game through gGame, and then into a box. The layer counts
// threads and looks for managers at that moment, and the test compares this with a count taken
// before the run.
int threadCount() {
    // Linux keeps one entry here per thread of the process, the calling one included, so the
    // number only means something next to another count from the same process.
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<int>(std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks)));
}

// A scripted layer whose driver points can fail, and that notes what stands when the box is shown.
class FaultyLayer : public Platform::ScriptedLayer {
public:
    std::function<void()> beforeInputFault, afterDrawFault, eventFault;
    // Both fields start at values the test rejects, so a run that never shows a box cannot pass by
    // default.
    int threadsAtBox = -1;
    bool managersAtBox = true;

    void beforeInput(unsigned frame) override {
        ScriptedLayer::beforeInput(frame);
        if (beforeInputFault) {
            beforeInputFault();
        }
    }
    void afterDraw(unsigned frame) override {
        ScriptedLayer::afterDraw(frame);
        if (afterDrawFault) {
            afterDrawFault();
        }
    }
    // The fault is raised before the base class is asked, so a failing call takes no event from
    // it.
    bool nextEvent(Platform::Event& event) override {
        if (eventFault) {
            eventFault();
        }
        return ScriptedLayer::nextEvent(event);
    }
    void showMessageBox(const char* caption, const char* text) override {
        threadsAtBox = threadCount();
        managersAtBox = Framework::exists() || FileIO::Manager::exists() || Sound::Manager::exists();
        ScriptedLayer::showMessageBox(caption, text);
    }
};

// A job of the worker pool that breaks a precondition.
class FailingJob : public Threading::Thread {
public:
    // Waits while the derived object is still whole; otherwise the pool could be inside operator()
    // of a half-destroyed job. Resetting the pointer in releaseGame therefore blocks until the job
    // has ended.
    ~FailingJob() { wait(); }
    // A string literal is a non-null pointer, so its negation is false and the check fails
    // whenever the job runs.
    void operator()() override { VZ_ASSERT(!"job" && "the job's broken precondition"); }
};

// Fills the prepared buffer, then fails on the refill thread's first read.
class FailingDecoder : public Dix::PCMDecoder {
public:
    explicit FailingDecoder(int reads = 0) : mReads(reads) {
        mOpened = true;
        mChannels = 1;
        mSampleRate = 44100;
        mBitsPerSample = 16;
    }
    bool read(void* buffer, std::uint32_t length, std::uint32_t* written, bool* isEnd) override {
        // The count goes up with the comparison: the first read tests 0 < 1 and passes, the second
        // tests 1 < 1 and fails.
        VZ_ASSERT(mReads++ < 1 && "the refill's broken precondition");
        std::memset(buffer, 0, length);
        *written = length;
        *isEnd = false;
        return true;
    }
    void rewind() override {}
    // A clone starts its own count at zero instead of copying mReads, so it also has one good
    // read.
    Dix::sp<Dix::PCMDecoder> clone() const override {
        return Dix::sp<Dix::PCMDecoder>(new FailingDecoder(0));
    }

private:
    int mReads;
};

// What the game owns; released by the framework's release hook on a fault.
struct Game {
    int releases = 0;
    bool frameworkAtRelease = false;
    FileIO::InFile file;
    std::unique_ptr<FailingJob> job;
    std::unique_ptr<Dix::StreamPlayer> voice;
    bool releaseFails = false;
};
// The release hook takes no arguments, so this is its only way to the Game on the test's stack. It
// must be set before the run and is cleared after it.
Game* gGame = nullptr;

// Counts the call first, so that a release which fails at its end is still counted, and looks at
// the managers before letting go of anything that needs them.
void releaseGame() {
    ++gGame->releases;
    gGame->frameworkAtRelease = Framework::exists() && FileIO::Manager::exists() && Sound::Manager::exists();
    // Assigning an empty file drops the one held, which has to happen before the file manager
    // checks that none are left.
    gGame->file = FileIO::InFile();
    gGame->job.reset();
    gGame->voice.reset();
    // Fails last, when every object is already gone, so this entry tests only which of the two
    // faults the box reports.
    if (gGame->releaseFails) {
        VZ_ASSERT(!"release" && "the release's own fault");
    }
}

// A frame from which on the fault happens: the first frames run clean.
constexpr unsigned FAULT_FRAME = 2;
// Stays true from frame 2 on, so a point that is reached again during the ending fails again.
bool faultFrame() {
    return Trace::frame() >= FAULT_FRAME;
}

struct Site {
    const char* name;
    // Arranges the fault; the game's update runs through `update` (called every frame).
    std::function<void(FaultyLayer&, Game&, std::function<void()>& update)> arrange;
    // Searched for as a part of the line, because the text around it can hold a source position or
    // a folder.
    const char* cause; // in the box's last line
};

const Site SITES[] = {
    {"the game's update",
     [](FaultyLayer&, Game&, auto& update) {
         update = [] {
             if (faultFrame()) {
                 VZ_ASSERT(!"update" && "the update's broken precondition");
             }
         };
     },
     "the update's broken precondition"},
    {"an exception that is no assertion",
     [](FaultyLayer&, Game&, auto& update) {
         update = [] {
             if (faultFrame()) {
                 throw std::runtime_error("a library gave up");
             }
         };
     },
     "a library gave up"},
    {"preUpdate, before the snapshot",
     [](FaultyLayer& layer, Game&, auto&) {
         layer.beforeInputFault = [] {
             if (faultFrame()) {
                 VZ_ASSERT(!"pre" && "the pacing's broken precondition");
             }
         };
     },
     "the pacing's broken precondition"},
    {"postUpdate, every frame from then on (so again inside the failure handler)",
     [](FaultyLayer& layer, Game&, auto&) {
         layer.afterDrawFault = [] {
             if (faultFrame()) {
                 VZ_ASSERT(!"post" && "the drawing's broken precondition");
             }
         };
     },
     "the drawing's broken precondition"},
    {"event handling",
     [](FaultyLayer& layer, Game&, auto&) {
         layer.eventFault = [] {
             if (faultFrame()) {
                 VZ_ASSERT(!"event" && "the window's broken precondition");
             }
         };
     },
     "the window's broken precondition"},
    {"a loader job: a file found nowhere",
     [](FaultyLayer&, Game& game, auto& update) {
         update = [&game] {
             // The file is asked for once and kept in the game; the fault arises later on the
             // loader's side, not in this call.
             if (Trace::frame() == 0) {
                 game.file = FileIO::InFile::create("no-such-file.txt");
             }
         };
     },
     "no-such-file.txt : not found in the folder "},
    {"a worker job",
     [](FaultyLayer&, Game& game, auto& update) {
         update = [&game] {
             if (Trace::frame() == 0) {
                 game.job = std::make_unique<FailingJob>();
                 game.job->start();
             }
             std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the pool runs in real time
         };
     },
     "worker thread : "},
    {"a refill job",
     [](FaultyLayer&, Game& game, auto& update) {
         update = [&game] {
             if (Trace::frame() == 0) {
                 game.voice = std::make_unique<Dix::StreamPlayer>();
                 game.voice->setDevice(Sound::Manager::mixer());
                 // Preparing uses up the decoder's one good read, so the failure is left for the
                 // refill that follows play. A failed ASSERT_TRUE would only leave this lambda,
                 // not the test.
                 ASSERT_TRUE(game.voice->prepare(Dix::sp<Dix::PCMDecoder>(new FailingDecoder)));
                 game.voice->play();
             }
             // The refill runs in real time: give it the time to reach the second half of the buffer.
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
         };
     },
     "sound thread : "},
    {"a fault while releasing the game after one",
     [](FaultyLayer&, Game& game, auto& update) {
         game.releaseFails = true;
         update = [] {
             if (faultFrame()) {
                 VZ_ASSERT(!"update" && "the first fault");
             }
         };
     },
     "the first fault"},
};

// GoogleTest finds this overload by the argument's type and prints the entry's name in place of
// its raw bytes.
void PrintTo(const Site& site, std::ostream* out) {
    *out << site.name;
}

class FaultEnding : public testing::TestWithParam<Site> {};

TEST_P(FaultEnding, ReleasesTheGameStopsEveryThreadThenShowsTheBoxAndFails) {
    const Site& site = GetParam();
    VuroZivTest::CaptureDebug debug;
    FrameRun run;
    FaultyLayer layer;
    Game game;
    gGame = &game;
    std::function<void()> update;
    site.arrange(layer, game, update);
    // Taken before the run starts anything, so threads that already existed are part of the
    // baseline.
    const int threadsBefore = threadCount();
    TestGame::configure() = [](Framework::Configuration c) { c.setRelease(&releaseGame); };
    unsigned frames = 0;
    TestGame::update() = [&](Framework fw) {
        ++frames;
        if (update) {
            update();
        }
        // Bounds the wait for faults from background threads: at 20 ms a frame, the refill entry
        // gives up after about 8 seconds.
        if (frames > 400) {
            fw.requestEnd(); // the fault never came: fails below
        }
    };

    EXPECT_EQ(Platform::run(layer, ""), 1);
    gGame = nullptr;

    // Stops the test here if the count is wrong, since the next lines index the first box.
    ASSERT_EQ(layer.boxes().size(), 1u);
    EXPECT_EQ(layer.boxes()[0].caption, Platform::FAILURE_CAPTION);
    const std::string& text = layer.boxes()[0].text;
    const std::string fixed = std::string(Platform::RUN_FAILURE_TEXT) + "\n";
    ASSERT_EQ(text.substr(0, fixed.size()), fixed);
    const std::string cause = text.substr(fixed.size());
    EXPECT_NE(cause.find(site.cause), std::string::npos) << cause;
    EXPECT_EQ(cause.find('\n'), std::string::npos) << "one line";

    EXPECT_EQ(game.releases, 1);
    EXPECT_TRUE(game.frameworkAtRelease);
    EXPECT_FALSE(layer.managersAtBox);
    EXPECT_EQ(layer.threadsAtBox, threadsBefore) << "a thread outlived the run";
    EXPECT_EQ(managerLog(), (std::vector<std::string>{"+threads", "+files", "+sound", "+input", "+graphics",
                                                      "+debug text", "-debug text", "-graphics", "-input",
                                                      "-sound", "-files", "-threads"}));
    // The file manager's complaint must be absent, which shows that the release hook dropped the
    // loader entry's file in time.
    for (const std::string& line : debug.taken()) {
        EXPECT_EQ(line.find("you must destroy all files"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Sites, FaultEnding, testing::ValuesIn(SITES),
                         [](const testing::TestParamInfo<Site>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the entry's sentence: Site0 is the update,
                             // Site7 the refill job.
                             return "Site" + std::to_string(info.index);
                         });

} // namespace
