/*
 * Supplies the game side of the framework for tests. Framework::configure() and
 * Framework::update() forward to std::function hooks kept in function-local statics, and skip a
 * hook that is empty. A FrameRun brackets one run: its constructor clears the manager log and
 * registers the observer that fills it, and its destructor undoes the process-wide settings, so it
 * must outlive the run.
 */
#include "TestGame.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Input/Manager.h>
#include <VuroZiv/Threading/Manager.h>

#include <cstdlib>

namespace VuroZivTest {

std::function<void(VuroZiv::Framework::Configuration)>& TestGame::configure() {
    static std::function<void(VuroZiv::Framework::Configuration)> f;
    return f;
}

std::function<void(VuroZiv::Framework)>& TestGame::update() {
    static std::function<void(VuroZiv::Framework)> f;
    return f;
}

std::vector<std::string>& managerLog() {
    static std::vector<std::string> log;
    return log;
}

namespace {
void observe(const char* name, bool created) {
    std::string entry(1, created ? '+' : '-');
    entry += name;
    managerLog().push_back(entry);
}
} // namespace

FrameRun::FrameRun() {
    // The sound manager opens an audio device: SDL's dummy one, as there is no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    managerLog().clear();
    VuroZiv::Platform::setManagerObserver(&observe);
}

FrameRun::~FrameRun() {
    // Tests install lambdas that capture their locals by reference; left in place, they would be
    // called by the next run with dangling references.
    TestGame::configure() = nullptr;
    TestGame::update() = nullptr;
    VuroZiv::Platform::setManagerObserver(nullptr);
    VuroZiv::setThrowOnAssertion(false);
}

int FrameRun::run() {
    return VuroZiv::Platform::run(layer, "test");
}

} // namespace VuroZivTest

namespace VuroZiv {

void Framework::configure(Configuration configuration) {
    configuration.enableThrowOnAssertion(true);
    if (VuroZivTest::TestGame::configure()) {
        VuroZivTest::TestGame::configure()(configuration);
    }
}

void Framework::update() {
    if (VuroZivTest::TestGame::update()) {
        VuroZivTest::TestGame::update()(*this);
    }
}

} // namespace VuroZiv
