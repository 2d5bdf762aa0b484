/*
 * Collects text piece by piece in a buffer owned by the calling thread and passes it to one
 * process-wide sink. The stream operators only append, so nothing comes out until endLine() hands
 * over the whole line, which keeps lines of different threads from mixing. writeRaw() skips the
 * buffer and leaves a half-built line untouched.
 */
#include <VuroZiv/DebugStream.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <mutex>

namespace VuroZiv {

namespace {

void standardError(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::atomic<DebugStream::Sink> gSink{standardError};
std::mutex gLock;

std::string& threadBuffer() {
    thread_local std::string buffer = [] {
        std::string s;
        s.reserve(1024);
        return s;
    }();
    return buffer;
}

template <class T>
DebugStream& appendNumber(DebugStream& s, T value) {
    char digits[32];
    // to_chars writes no terminating zero, so the length comes from r.ptr: -42 gives 3 characters.
    const auto r = std::to_chars(digits, digits + sizeof(digits), value);
    return s << std::string_view(digits, static_cast<std::size_t>(r.ptr - digits));
}

} // namespace

DebugStream& DebugStream::instance() {
    static DebugStream stream;
    return stream;
}

void DebugStream::setSink(Sink sink) {
    gSink = sink ? sink : standardError;
}

DebugStream& DebugStream::operator<<(const char* text) {
    return *this << std::string_view(text ? text : "");
}

DebugStream& DebugStream::operator<<(std::string_view text) {
    threadBuffer().append(text);
    return *this;
}

DebugStream& DebugStream::operator<<(char c) {
    threadBuffer().push_back(c);
    return *this;
}

DebugStream& DebugStream::operator<<(int value) {
    return appendNumber(*this, value);
}
DebugStream& DebugStream::operator<<(unsigned value) {
    return appendNumber(*this, value);
}
DebugStream& DebugStream::operator<<(long long value) {
    return appendNumber(*this, value);
}
DebugStream& DebugStream::operator<<(unsigned long long value) {
    return appendNumber(*this, value);
}
DebugStream& DebugStream::operator<<(double value) {
    char digits[64];
    // %g keeps six significant digits: 1234567.0 is written as 1.23457e+06.
    const int n = std::snprintf(digits, sizeof(digits), "%g", value);
    return *this << std::string_view(digits, static_cast<std::size_t>(n));
}

void DebugStream::endLine() {
    std::string& buffer = threadBuffer();
    buffer.push_back('\n');
    writeRaw(buffer);
    buffer.clear();
}

void DebugStream::writeRaw(std::string_view text) {
    // The lock is held while the sink runs, so a sink must not write to this stream itself: the
    // mutex is not recursive.
    std::lock_guard lock(gLock);
    gSink.load()(text);
}

} // namespace VuroZiv
