/*
 * Writes trace lines to stdout while tracing is enabled and hands the same text to an optional
 * observer. The switches, frame number and observer are atomics, so threads can share them without
 * a lock.
 */
#include <VuroZiv/Trace.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace VuroZiv::Trace {

namespace {
std::atomic<bool> gEnabled{false};
std::atomic<bool> gGameEnabled{false};
std::atomic<unsigned> gFrame{0};
std::atomic<Observer> gObserver{nullptr};
} // namespace

void enable(bool on) {
    gEnabled = on;
}
bool isEnabled() {
    return gEnabled;
}
void enableGame(bool on) {
    gGameEnabled = on;
}
bool isGameEnabled() {
    // The game's switch counts only while the main one is on.
    return gEnabled && gGameEnabled;
}
void setFrame(unsigned frame) {
    gFrame = frame;
}
unsigned frame() {
    return gFrame;
}

void line(std::string_view text) {
    if (!gEnabled) {
        return;
    }
    std::string out = "F " + std::to_string(gFrame.load()) + " ";
    out.append(text);
    out.push_back('\n');
    // One write per line, flushed, so that the trace interleaves correctly with a failure text on stderr.
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    if (const Observer observer = gObserver.load()) {
        // The observer gets the bare text, without frame number or line break.
        observer(text);
    }
}

void setObserver(Observer observer) {
    gObserver = observer;
}

} // namespace VuroZiv::Trace
