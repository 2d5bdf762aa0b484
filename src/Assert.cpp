#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Exception.h>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace VuroZiv {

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
        DebugStream::instance().writeRaw(text);
        DebugStream::instance().writeRaw("\n");
        throw EXCEPTION_ASSERTION;
    }
    gCriticalErrorBox.load()("Critical Error!", text);
    // At once, with a failure status: no destructors, no save. A signal would look like a crash to a harness.
    _exit(1);
}

} // namespace VuroZiv
