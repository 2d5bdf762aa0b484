/*
 * Checks what a failed assertion does in each of its two modes. In throw mode the text goes to the
 * debug stream, where CaptureDebug collects it, and an exception follows. In box mode the process
 * ends, so those cases run as death tests.
 */
#include "CaptureDebug.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Base/Array.h>
#include <VuroZiv/Exception.h>

#include <gtest/gtest.h>

namespace {

// The destructor also resets the mode when a fatal ASSERT returns early from a test.
struct ThrowMode {
    explicit ThrowMode(bool on) { VuroZiv::setThrowOnAssertion(on); }
    ~ThrowMode() { VuroZiv::setThrowOnAssertion(false); }
};

TEST(Assert, ThrowModeWritesTheTextThenALineFeedAndThrows) {
    VuroZivTest::CaptureDebug capture;
    ThrowMode mode(true);
    // The offset counts down to the VZ_ASSERT, so adding or removing a line between them breaks
    // the expected text.
    const int line = __LINE__ + 2;
    try {
        VZ_ASSERT(1 + 1 == 3 && "arithmetic is broken");
        FAIL() << "no throw";
    } catch (VuroZiv::Exception e) {
        EXPECT_EQ(e, VuroZiv::EXCEPTION_ASSERTION);
    }
    const auto lines = capture.taken();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "tests/src/core/AssertTest.cpp:" + std::to_string(line) +
                            " : 1 + 1 == 3 && \"arithmetic is broken\"");
    EXPECT_EQ(lines[1], "\n");
}

TEST(Assert, BoxModeShowsCriticalErrorAndEndsTheProcessWithStatusOne) {
    ThrowMode mode(false);
    VuroZiv::Array<int> a(3);
    EXPECT_EXIT(a[3] = 1, testing::ExitedWithCode(1),
                "Critical Error!\nlibrary/include/VuroZiv/Base/Impl/ArrayImpl\\.h:[0-9]+ : "
                "i >= 0 && i < mSize && \"range error\\.\"");
}

TEST(Assert, BoxModeUsesTheInstalledBox) {
    ThrowMode mode(false);
    // The box is installed inside the death-test statement, so only the child process gets it.
    EXPECT_EXIT(
        {
            VuroZiv::setCriticalErrorBox([](const char* caption, const char* message) {
                std::fprintf(stderr, "box<%s|%s>", caption, message);
            });
            VZ_HALT("\"FileIO : can't open file!\"");
        },
        testing::ExitedWithCode(1),
        "box<Critical Error!\\|tests/src/core/AssertTest\\.cpp:[0-9]+ : \"FileIO");
}

} // namespace
