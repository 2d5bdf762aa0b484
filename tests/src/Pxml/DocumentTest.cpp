/*
 * Checks how documents behave through their handles: misuse, reading by file name, lifetime,
 * setters, and attribute values turned into numbers. The tests mostly parse a short text, or fill
 * a blank tree from its root, and compare the line treeText gives, where "?" stands for a name or
 * attribute never set. A document opened by file name needs an order of calls: isReady must answer
 * true before the tree is used, and a failure shows in isError only until the read is consumed.
 */
#include "TreeText.h"
#include "tests/src/core/CaptureDebug.h"

#include <VuroZiv/Exception.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using VuroZiv::Pxml::Attribute;
using VuroZiv::Pxml::Document;
using VuroZiv::Pxml::Element;
using VuroZivTest::parse;
using VuroZivTest::treeText;

// Bound to a scope so that throwing is switched off again whichever way the scope is left, and no
// later test runs in that mode.
struct ThrowMode {
    ThrowMode() { VuroZiv::setThrowOnAssertion(true); }
    ~ThrowMode() { VuroZiv::setThrowOnAssertion(false); }
};

// The one line an assertion writes, or "" when nothing was thrown.
template <class F>
std::string assertionText(F f) {
    VuroZivTest::CaptureDebug capture;
    ThrowMode mode;
    try {
        f();
    } catch (VuroZiv::Exception e) {
        EXPECT_EQ(e, VuroZiv::EXCEPTION_ASSERTION);
        const auto lines = capture.taken();
        // "?" keeps an assertion that wrote no line apart from "", which means that nothing was
        // thrown.
        return lines.empty() ? "?" : lines[0];
    }
    return "";
}

// Source names in assertion texts are relative to the tree; a compiler cache that compiles from the build
// folder prefixes every name alike, and this file's own name shows that prefix.
std::string sourceName(const std::string& path) {
    const std::string self = __FILE__;
    const std::string selfPath = "tests/src/Pxml/DocumentTest.cpp";
    // Relies on __FILE__ ending in selfPath: with "../tests/src/Pxml/DocumentTest.cpp" the leading
    // "../" is kept, and "src/Document.cpp" becomes "../src/Document.cpp".
    return self.substr(0, self.size() - selfPath.size()) + path;
}

TEST(Document, AssertsOnMisuse) {
    // The expected texts include where each assertion stands in its source file, so moving an
    // assertion means updating the number here.
    EXPECT_EQ(assertionText([] { Document::create().isReady(); }),
              sourceName("src/DocumentImpl.cpp") + ":33 : \"IT MUST BE BUG!\"");
    EXPECT_EQ(assertionText([] {
                  VuroZiv::Array<char> out;
                  Document().convertToBinary(&out);
              }),
              sourceName("src/Document.cpp") + ":60 : mImpl && \"This is Empty Object.\"");
    EXPECT_NE(assertionText([] { Element().getName(); }).find("This is Empty Object."), std::string::npos);
}

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& bytes) {
        // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/pxml-test-XXXXXX";
        const int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        close(fd);
        mName = name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test opens it.
        std::ofstream(mName, std::ios::binary) << bytes;
    }
    ~TemporaryFile() { std::remove(mName.c_str()); }
    const char* name() const { return mName.c_str(); }

private:
    std::string mName;
};

TEST(Document, ReadsAFileOfEitherForm) {
    const std::string text = "<list><stage n=1/><stage n=2/></list>";
    for (const std::string& bytes : {text, VuroZivTest::toBinary(parse(text))}) {
        TemporaryFile file(bytes);
        auto document = Document::create(file.name());
        while (!document.isReady()) {
            document.isError();
        }
        EXPECT_FALSE(document.isError());
        EXPECT_FALSE(document.readFailed());
        EXPECT_EQ(treeText(document), "list(stage[n=1] stage[n=2])");
    }
}

TEST(Document, AFileThatCannotBeReadIsAnEmptyDocument) {
    auto document = Document::create("/nonexistent/stage.txt");
    EXPECT_TRUE(document.isError());
    EXPECT_TRUE(document.isReady());
    EXPECT_EQ(document.getChildNumber(), 0);
    EXPECT_FALSE(document.isError());   // the read is gone once consumed
    EXPECT_TRUE(document.readFailed()); // but not why the document is empty
}

TEST(Document, HandlesKeepTheWholeDocumentAlive) {
    Element element;
    Attribute attribute;
    const char* value = nullptr;
    {
        const auto document = parse("<a><b x='kept'/></a>");
        element = document.getChild(0);
        attribute = element.getChild(0).getAttribute(0);
        // A bare pointer owns nothing; it can be read further down only because some handle still
        // keeps the document alive.
        value = attribute.getValue();
    }
    EXPECT_STREQ(element.getName(), "a");
    Element copy = element;
    element = Element();
    EXPECT_STREQ(copy.getChild(0).getName(), "b");
    EXPECT_STREQ(value, "kept");
    copy = Element();
    EXPECT_STREQ(attribute.getName(), "x"); // the last handle
}

TEST(Document, SettersReplaceAndCopy) {
    auto document = Document::create();
    Element root = document.getRoot();
    EXPECT_EQ(root.getName(), nullptr);
    root.setChildNumber(2);
    std::string name = "first";
    root.getChild(0).setName(name.c_str());
    // Changing the source string after setName shows that the element took a copy.
    name = "changed";
    root.getChild(0).setAttributeNumber(4);
    const int numbers[] = {0, -12, INT_MIN, 1000};
    for (int i = 0; i < 4; ++i) {
        root.getChild(0).getAttribute(i).set("n", numbers[i]);
    }
    root.getChild(1).setAttributeNumber(1);
    EXPECT_EQ(treeText(document), "first[n=0,n=-12,n=-2147483648,n=1000] ?[?]");
    root.getChild(1).getAttribute(0).set("k", "v");
    root.setChildNumber(1); // replaces: one blank child
    EXPECT_EQ(treeText(document), "?");
}

struct IntCase {
    const char* value;
    int n;
    std::vector<int> expected;
};

TEST(AttributeNumbers, IntegerLists) {
    // Text before a number is skipped, and so is the rest of its item up to the next comma: "1
    // 2,3" gives 1 and 3. A lone sign ends the list, so "+4,-,6" gives only 4. Numbers out of
    // range are clamped to the limits of int.
    const IntCase cases[] = {
        {"1,2,3", 5, {1, 2, 3}},  {"1 2,3", 5, {1, 3}}, {", 5", 5, {5}},
        {"10,20", 1, {10}},       {"", 5, {}},          {"1,2,", 5, {1, 2}},
        {"a1b, c-2", 5, {1, -2}}, {"+4,-,6", 5, {4}},   {"99999999999,-99999999999", 2, {INT_MAX, INT_MIN}},
        {"1,2", 0, {}},
    };
    for (const IntCase& c : cases) {
        const auto document = parse(std::string("<a v='") + c.value + "'/>");
        // A 77 would show up in the comparison if the returned count went past what was stored.
        std::vector<int> out(8, 77);
        const int read = document.getChild(0).getAttribute(0).getIntValues(out.data(), c.n);
        EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + read), c.expected) << c.value;
    }
    // A number that cannot be converted still stores 0.
    int out[3] = {7, 7, 7};
    EXPECT_EQ(parse("<a v='4,-,6'/>").getChild(0).getAttribute(0).getIntValues(out, 3), 1);
    EXPECT_EQ(out[1], 0);
}

TEST(AttributeNumbers, FloatListsUseADotWhateverTheLocale) {
    struct FloatCase {
        const char* value;
        std::vector<float> expected;
    };
    // An exponent without digits is dropped ("2.5e" is 2.5), hexadecimal is not read ("0x10" is
    // 0), "inf" is skipped like other text, and a lone dot ends the list. The expected values are
    // all exact in binary, so they can be compared with ==.
    const FloatCase cases[] = {
        {"1.5,-2e3,.25", {1.5f, -2000.0f, 0.25f}},
        {"+3.,4.5e+1", {3.0f, 45.0f}},
        {"2.5e,7", {2.5f, 7.0f}},
        {"x.5 y", {0.5f}},
        {"0x10,3", {0.0f, 3.0f}},
        {"inf,1", {1.0f}},
        {".,2", {}},
    };
    for (const FloatCase& c : cases) {
        const auto document = parse(std::string("<a v='") + c.value + "'/>");
        float out[8] = {};
        const int read = document.getChild(0).getAttribute(0).getFloatValues(out, 8);
        EXPECT_EQ(std::vector<float>(out, out + read), c.expected) << c.value;
    }
    float big = 0;
    EXPECT_EQ(parse("<a v='1e400'/>").getChild(0).getAttribute(0).getFloatValues(&big, 1), 1);
    EXPECT_TRUE(std::isinf(big));
}

TEST(AttributeNumbers, LeadingInteger) {
    // A sign must touch its digits, so "- 5" is 0, and what follows the digits is ignored.
    // 2147483648, one past the limit, becomes INT_MAX.
    const std::pair<const char*, int> cases[] = {
        {" 5 ", 5},
        {"\t\r\n-12x", -12},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"12,13", 12},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& [value, expected] : cases) {
        const auto document = parse(std::string("<a v='") + value + "'/>");
        EXPECT_EQ(document.getChild(0).getAttribute(0).getIntValue(), expected) << value;
    }
}

} // namespace
