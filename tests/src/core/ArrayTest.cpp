/*
 * Checks Array's index range and resizing rules by passing each forbidden access to assertionOf,
 * which switches throw mode on, catches the exception, reports the fixed word "failed" and
 * switches the mode off again.
 */
#include <VuroZiv/Base/Array.h>
#include <VuroZiv/Exception.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs f in throw mode and returns the text of the assertion it fails, or "" if it does not fail.
template <class F>
std::string assertionOf(F f) {
    VuroZiv::setThrowOnAssertion(true);
    std::string text;
    try {
        f();
    } catch (VuroZiv::Exception) {
        text = "failed";
    }
    VuroZiv::setThrowOnAssertion(false);
    return text;
}

TEST(Array, IndexOutsideTheSizeFails) {
    VuroZiv::Array<int> a(4);
    for (int i : {-1, 4, 100}) {
        EXPECT_EQ(assertionOf([&] { a[i] = 0; }), "failed") << i;
    }
    EXPECT_EQ(assertionOf([&] { a[0] = 1, a[3] = 2; }), "");
    EXPECT_EQ(a[3], 2);
}

TEST(Array, ShrinksButNeverGrows) {
    VuroZiv::Array<std::shared_ptr<int>> a(3);
    auto shared = std::make_shared<int>(7);
    a[2] = shared;
    // Slot 2 holds the second owner of the int, so cutting the size from 3 to 2 has to bring
    // use_count from 2 back to 1.
    a.setSize(2);
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(shared.use_count(), 1) << "the tail is destroyed";
    EXPECT_EQ(assertionOf([&] { a.setSize(3); }), "failed");
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(assertionOf([&] { a[2]; }), "failed");
}

TEST(Array, FirstSetSizeAllocates) {
    VuroZiv::Array<int> a;
    EXPECT_EQ(a.size(), 0);
    // An array with nothing allocated yet may grow, and its ints start at 0.
    a.setSize(5);
    EXPECT_EQ(a.size(), 5);
    EXPECT_EQ(a[4], 0);
}

} // namespace
