/*
 * Installs a static function as the stream's sink and keeps the lines in function-local statics,
 * so all instances share one list and only one should be alive at a time.
 */
#pragma once

// Captures the debug stream's lines for the lifetime of the object.
#include <VuroZiv/DebugStream.h>

#include <mutex>
#include <string>
#include <vector>

namespace VuroZivTest {

class CaptureDebug {
public:
    CaptureDebug() {
        lines().clear();
        VuroZiv::DebugStream::setSink(&record);
    }
    ~CaptureDebug() { VuroZiv::DebugStream::setSink(nullptr); }

    // Returns a copy made under the lock, so writers may go on while the caller reads it.
    std::vector<std::string> taken() {
        std::lock_guard lock(guard());
        return lines();
    }

private:
    static void record(std::string_view line) {
        std::lock_guard lock(guard());
        lines().emplace_back(line);
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static std::mutex& guard() {
        static std::mutex m;
        return m;
    }
};

} // namespace VuroZivTest
