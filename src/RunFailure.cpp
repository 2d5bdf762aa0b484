/*
 * Keeps the first failure text of a run and carries a failure from one thread to another, all
 * under one lock. keepFromThread() stores the text of the exception being handled; raiseKept()
 * later makes it the description and throws on its caller's thread. clear() forgets both texts.
 */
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
const char* gKeptWhere = "";
bool gHasKept = false;

} // namespace

std::string describeCurrentException() {
    // Rethrows the exception being handled to sort it by type, so call this only inside a handler,
    // and on the thread that failed, whose tLastAssertion is read.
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
    gKeptWhere = "";
    gHasKept = false;
}

void keepFromThread(const char* where) noexcept {
    std::lock_guard guard(gLock);
    if (gHasKept) {
        return;
    }
    gHasKept = true;
    // Only the pointer is kept: the text must outlive any later raiseKept().
    gKeptWhere = where;
    // The fault may be the allocator's own: the line is then made on the main thread, without its details.
    try {
        gKept = std::string(where) + " thread : " + describeCurrentException();
    } catch (...) {
        gKept.clear();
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
        line = gKept.empty() ? std::string(gKeptWhere) + " thread : out of memory" : gKept;
    }
    // gLock is released by now, since describe() takes it again and it is not recursive.
    describe(line);
    throw EXCEPTION_ASSERTION;
}

} // namespace RunFailure
} // namespace VuroZiv
