/*
 * Checks through CaptureDebug that the debug stream delivers each line to its sink whole, even
 * with two threads writing at once, and how it formats numbers.
 */
#include "CaptureDebug.h"

#include <VuroZiv/DebugStream.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(DebugStream, LinesFromTwoThreadsStayWhole) {
    VuroZivTest::CaptureDebug capture;
    auto writer = [](char tag) {
        for (int i = 0; i < 500; ++i) {
            VuroZiv::debugStream() << "thread " << tag << ' ' << i << " end" << VuroZiv::endl;
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // Both writers must be done before the lines are taken: 2 threads with 500 lines each give
    // 1000.
    a.join();
    b.join();
    const auto lines = capture.taken();
    ASSERT_EQ(lines.size(), 1000u);
    int perThread[2] = {0, 0};
    for (const auto& line : lines) {
        ASSERT_TRUE(line.starts_with("thread a ") || line.starts_with("thread b ")) << line;
        ASSERT_TRUE(line.ends_with(" end\n")) << line;
        // "thread " fills indexes 0 to 6, so the tag is at 7. Each tag has its own counter, as the
        // threads may interleave but each one's lines must stay in order.
        const int tag = line[7] - 'a';
        EXPECT_EQ(line, "thread " + std::string(1, line[7]) + ' ' + std::to_string(perThread[tag]++) + " end\n");
    }
}

TEST(DebugStream, FormatsNumbers) {
    VuroZivTest::CaptureDebug capture;
    VuroZiv::debugStream() << -12 << ' ' << 4000000000u << ' ' << 0.5 << ' ' << std::string("s") << VuroZiv::endl;
    EXPECT_EQ(capture.taken(), std::vector<std::string>{"-12 4000000000 0.5 s\n"});
}

} // namespace
