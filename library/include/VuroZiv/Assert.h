#pragma once

// The one way to report a broken precondition. The text of a check is the tested condition joined by && to
// a quoted explanation, so that the report names both.

namespace VuroZiv {

// Reports "file:line : expression". In throw mode: one line to the debug output, then EXCEPTION_ASSERTION.
// Otherwise: the "Critical Error!" box, then the process ends at once with status 1 (no destructors).
[[noreturn]] void halt(const char* fileName, int line, const char* expression);

void setThrowOnAssertion(bool enable);
bool isThrowOnAssertion();

// How the "Critical Error!" box is shown. The default writes the message to standard error; the platform
// layer installs a real box. The handler returns when the box is closed.
using CriticalErrorBox = void (*)(const char* caption, const char* message);
void setCriticalErrorBox(CriticalErrorBox box);

} // namespace VuroZiv

#define VZ_HALT(text) ::VuroZiv::halt(__FILE__, __LINE__, text)

#define VZ_ASSERT(condition)                                                                                \
    do {                                                                                                    \
        if (!(condition)) {                                                                                 \
            ::VuroZiv::halt(__FILE__, __LINE__, #condition);                                                \
        }                                                                                                   \
    } while (false)
