#include <VuroZiv/Exception.h>
#include <VuroZiv/RunFailure.h>

#include <exception>
#include <mutex>
#include <new>

namespace VuroZiv {

// Set by halt() on the thread that failed.
extern thread_local char tLastAssertion[8192];

namespace RunFailure {

namespace {

std::mutex gLock;
std::string gDescription;
std::string gKept;
bool gHasKept = false;

} // namespace

std::string describeCurrentException() {
    try {
        throw;
    } catch (Exception e) {
        if (e == EXCEPTION_ASSERTION && tLastAssertion[0] != '\0') {
            return tLastAssertion;
        }
        return e == EXCEPTION_EXIT ? "the frame ended" : "a failed assertion";
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown exception";
    }
}

void describe(const std::string& line) {
    std::lock_guard guard(gLock);
    if (gDescription.empty()) {
        gDescription = line;
    }
}

std::string description() {
    std::lock_guard guard(gLock);
    return gDescription;
}

void clear() {
    std::lock_guard guard(gLock);
    gDescription.clear();
    gKept.clear();
    gHasKept = false;
}

void keepFromThread(const char* where) {
    const std::string line = std::string(where) + " thread : " + describeCurrentException();
    std::lock_guard guard(gLock);
    if (!gHasKept) {
        gKept = line;
        gHasKept = true;
    }
}

bool hasKept() {
    std::lock_guard guard(gLock);
    return gHasKept;
}

void raiseKept() {
    std::string line;
    {
        std::lock_guard guard(gLock);
        if (!gHasKept) {
            return;
        }
        line = gKept;
    }
    describe(line);
    throw EXCEPTION_ASSERTION;
}

} // namespace RunFailure
} // namespace VuroZiv
