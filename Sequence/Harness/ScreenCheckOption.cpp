// --screen-check FILE: at every screen change the harness walks the allocator's heaps and writes one line to
// FILE, "<frame> <screen> <resident kB> <allocator kB>" (the allocator's heaps and large blocks), so that a
// long run can show where memory grows and stop at the first screen after heap damage instead of at the end
// of an hour.
#include "HarnessOptions.h"

#include <VuroZiv/MemoryManager.h>
#include <VuroZiv/Trace.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::FILE* gLog = nullptr;

long residentKb() {
    long pages = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return -1;
    }
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

void onTraceLine(std::string_view text) {
    constexpr std::string_view SCREEN = "screen ";
    if (text.substr(0, SCREEN.size()) != SCREEN) {
        return;
    }
    std::string problem;
    if (VuroZiv::MemoryManager::heapNumber() > 0 && !VuroZiv::MemoryManager::validate(&problem)) {
        std::fprintf(stderr, "velmora-harness: the allocator's heaps are damaged at frame %u (%.*s): %s\n",
                     VuroZiv::Trace::frame(), static_cast<int>(text.size()), text.data(), problem.c_str());
        std::fflush(gLog);
        // Running on over damaged heaps only hides where the damage began.
        std::_Exit(1);
    }
    // What the allocator keeps for reuse is not what the game holds: measured without it.
    VuroZiv::MemoryManager::releaseKeptBlocks();
    const std::string_view screen = text.substr(SCREEN.size());
    std::fprintf(gLog, "%u %.*s %ld %zu\n", VuroZiv::Trace::frame(), static_cast<int>(screen.size()),
                 screen.data(), residentKb(), VuroZiv::MemoryManager::reservedBytes() / 1024);
    std::fflush(gLog);
}

bool acceptScreenCheck(std::string_view value, std::string& error) {
    if (gLog) {
        error = "given twice";
        return false;
    }
    gLog = std::fopen(std::string(value).c_str(), "w");
    if (!gLog) {
        error = "cannot write " + std::string(value);
        return false;
    }
    VuroZiv::Trace::setObserver(onTraceLine);
    return true;
}

const bool REGISTERED = Harness::addOption(
    {"--screen-check", "FILE",
     "at every screen change walk the allocator's heaps (exit 1 on damage) and write '<frame> <screen> "
     "<resident kB> <allocator kB>' to FILE",
     acceptScreenCheck});

} // namespace
