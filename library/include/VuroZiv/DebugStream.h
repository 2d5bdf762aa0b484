#pragma once

#include <string>
#include <string_view>

namespace VuroZiv {

// The process-wide diagnostic stream: text is gathered per thread and each finished line is written in one
// piece under a lock, so lines from the main thread and the loader thread never interleave.
class DebugStream {
public:
    using Sink = void (*)(std::string_view line); // receives one whole line, its line feed included

    static DebugStream& instance();

    DebugStream& operator<<(const char* text);
    DebugStream& operator<<(std::string_view text);
    DebugStream& operator<<(const std::string& text) { return *this << std::string_view(text); }
    DebugStream& operator<<(char c);
    DebugStream& operator<<(int value);
    DebugStream& operator<<(unsigned value);
    DebugStream& operator<<(long long value);
    DebugStream& operator<<(unsigned long long value);
    DebugStream& operator<<(long value) { return *this << static_cast<long long>(value); }
    DebugStream& operator<<(unsigned long value) { return *this << static_cast<unsigned long long>(value); }
    DebugStream& operator<<(double value);
    DebugStream& operator<<(DebugStream& (*manipulator)(DebugStream&)) { return manipulator(*this); }

    // Adds a line feed and writes the calling thread's buffered text as one line.
    void endLine();
    // Writes text as it is, under the lock (the assertion handler's raw output).
    void writeRaw(std::string_view text);

    // Where lines go: standard error by default. Tests capture them.
    static void setSink(Sink sink);

private:
    DebugStream() = default;
};

inline DebugStream& endl(DebugStream& s) {
    s.endLine();
    return s;
}

inline DebugStream& debugStream() { return DebugStream::instance(); }

} // namespace VuroZiv
