// A small game for the harness's own tests: it traces what it sees so that the scripted driver's behaviour
// shows in the output.
#include <VuroZiv/Assert.h>
#include <VuroZiv/Framework.h>
#include <VuroZiv/Input/Manager.h>
#include <VuroZiv/Trace.h>

#include <chrono>
#include <string>
#include <thread>

namespace VuroZiv {

void Framework::configure(Configuration configuration) {
    configuration.setWidth(800);
    configuration.setHeight(600);
    configuration.enableThrowOnAssertion(true);
}

void Framework::update() {
    const Input::Keyboard keyboard = Input::Manager::keyboard();
    if (Trace::frame() == 0) {
        setFrameRate(60);
        Trace::line("time " + std::to_string(calendarTime()));
    }
    if (Trace::isGameEnabled()) {
        Trace::line("game interval=" + std::to_string(previousFrameInterval()));
    }
    if (keyboard.isTriggered('z')) {
        Trace::line("key z");
    }
    // W: the frame waits on something for 30 ms of real time, as a frame blocked on a worker would.
    if (keyboard.isTriggered('w')) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // X is the test's way to break a precondition inside a frame.
    VZ_ASSERT(!keyboard.isTriggered('x') && "the harness game was told to fail");
    if (keyboard.isTriggered(Input::Keyboard::KEY_ESC)) {
        requestEnd();
    }
    if (isEndRequested()) {
        Trace::line("end");
    }
}

} // namespace VuroZiv
