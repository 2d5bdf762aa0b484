#pragma once

// The framework's two game hooks, forwarded to whatever the running test installs, and a fixture that runs
// the whole entry sequence on a scripted layer.
#include <VuroZiv/Framework.h>
#include <VuroZiv/Platform/Entry.h>
#include <VuroZiv/Platform/ScriptedLayer.h>

#include <functional>
#include <string>
#include <vector>

namespace VuroZivTest {

struct TestGame {
    static std::function<void(VuroZiv::Framework::Configuration)>& configure();
    static std::function<void(VuroZiv::Framework)>& update();
};

// Records the managers' creation and destruction as "+name" / "-name".
std::vector<std::string>& managerLog();

class FrameRun {
public:
    FrameRun();
    ~FrameRun();

    // Runs the application to its end; returns the process exit code.
    int run();

    VuroZiv::Platform::ScriptedLayer layer;
    // Frames in which update() was called, by their frame-number (Trace) count.
    int updates = 0;
};

} // namespace VuroZivTest
