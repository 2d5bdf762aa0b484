#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Exception.h>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace VuroZiv {

// The text of the last failed assertion of each thread, for the failure box. A fixed buffer: the assertion
// may be the allocator's own.
thread_local char tLastAssertion[8192];

namespace {

std::atomic<bool> gThrowOnAssertion{false};

void standardErrorBox(const char* caption, const char* message) {
    std::fprintf(stderr, "%s\n%s\n", caption, message);
    std::fflush(stderr);
}

std::atomic<CriticalErrorBox> gCriticalErrorBox{standardErrorBox};

} // namespace

void setThrowOnAssertion(bool enable) {
    gThrowOnAssertion = enable;
}
bool isThrowOnAssertion() {
    return gThrowOnAssertion;
}
void setCriticalErrorBox(CriticalErrorBox box) {
    gCriticalErrorBox = box ? box : standardErrorBox;
}

void halt(const char* fileName, int line, const char* expression) {
    char text[8192];
    std::snprintf(text, sizeof(text), "%s:%d : %s", fileName, line, expression);
    if (gThrowOnAssertion) {
        std::snprintf(tLastAssertion, sizeof(tLastAssertion), "%s", text);
        DebugStream::instance().writeRaw(text);
        DebugStream::instance().writeRaw("\n");
        throw EXCEPTION_ASSERTION;
    }
    gCriticalErrorBox.load()("Critical Error!", text);
    // At once, with a failure status: no destructors, no save. A signal would look like a crash to a harness.
    _exit(1);
}

} // namespace VuroZiv
