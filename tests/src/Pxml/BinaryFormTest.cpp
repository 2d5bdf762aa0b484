/*
 * Fixes the binary form byte by byte, then checks that reading it back keeps the tree and copes
 * with broken data. Expected files are put together by hand from le and bytes: marker, start of
 * the string table, number of top-level elements, records, table, two zero bytes. A record holds a
 * name offset, an attribute count, a name and a value offset per attribute, and a child count. The
 * reader tests go from text to bytes to tree, or alter one field or the length, and compare the
 * tree that is left and isDamaged.
 */
#include "TreeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using VuroZiv::Pxml::Document;
using VuroZiv::Pxml::Element;
using VuroZivTest::parse;
using VuroZivTest::toBinary;
using VuroZivTest::treeText;

// Shifting an unsigned copy gives negative values defined bytes: le(-1) is four 0xFF bytes. The
// braces build a string of exactly four characters, zeros included.
std::string le(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8 & 0xFF), static_cast<char>(u >> 16 & 0xFF),
            static_cast<char>(u >> 24 & 0xFF)};
}

// Keeps the terminating NUL, which table offsets have to count: "a" takes two bytes, so the entry
// after it starts at 2.
std::string bytes(const char* text) {
    return std::string(text, std::strlen(text) + 1);
}

TEST(BinaryWriter, AnEmptyDocumentIsFourteenBytes) {
    EXPECT_EQ(toBinary(Document::create()), "PXML" + le(12) + le(0) + std::string(2, '\0'));
    EXPECT_EQ(toBinary(parse("no elements")), "PXML" + le(12) + le(0) + std::string(2, '\0'));
}

TEST(BinaryWriter, StoresEachStringOnceInOrderOfFirstUse) {
    // The value "a" shares the element name's entry, the value "x" the attribute name's.
    const auto document = parse("<a x='a'><b y=\"x\"/></a>");
    // The table offsets are a=0, x=2, b=4 and y=6. These ten values take 40 bytes, which puts the
    // table at 52 after the 12-byte header.
    const std::string records = le(0) + le(1) + le(2) + le(0) + le(1) + // a, x='a', one child
                                le(4) + le(1) + le(6) + le(2) + le(0);  // b, y='x', no child
    const std::string table = bytes("a") + bytes("x") + bytes("b") + bytes("y") + std::string(2, '\0');
    EXPECT_EQ(toBinary(document), "PXML" + le(12 + 40) + le(1) + records + table);
}

TEST(BinaryWriter, LeavesOutUnnamedElementsAndWritesUnsetTextsAsEmpty) {
    auto document = Document::create();
    Element root = document.getRoot();
    root.setChildNumber(3);
    root.getChild(1).setName("k");
    root.getChild(1).setAttributeNumber(2);
    root.getChild(1).getAttribute(0).set("n", -42);
    // This handle is "k" itself; the nameless element is the child it gets next, so the record of
    // "k" still ends with no children.
    Element unnamed = root.getChild(1);
    unnamed.setChildNumber(1); // stays without a name: left out with its subtree
    unnamed.getChild(0).setChildNumber(1);
    unnamed.getChild(0).getChild(0).setName("lost");
    const std::string table = bytes("k") + bytes("n") + bytes("-42") + bytes("") + std::string(2, '\0');
    // The attribute that was never set points both name and value at the one empty string at
    // offset 8, after k (0), n (2) and -42 (4).
    const std::string record = le(0) + le(2) + le(2) + le(4) + le(8) + le(8) + le(0);
    EXPECT_EQ(toBinary(document), "PXML" + le(12 + 28) + le(1) + record + table);
}

TEST(BinaryWriter, SameTreeSameBytes) {
    const std::string text = "<s a='1' b='2'><c v='a'/><c v='b'/><d/></s><t/>";
    EXPECT_EQ(toBinary(parse(text)), toBinary(parse(text)));
    const std::string binary = toBinary(parse(text));
    EXPECT_EQ(toBinary(parse(binary)), binary);
}

TEST(BinaryReader, ReadsBackTheTreeOfTheText) {
    const std::string text = "<Stage n='1' name=\"\x82\xA0\x82\xA2\"><Board w=5 h=5 flag=''/>"
                             "<Hands list='\x83\x5C,\x82\xA4'><Hand /><Hand /></Hands></Stage><Other a=''/>";
    const auto fromText = parse(text);
    const auto fromBinary = parse(toBinary(fromText));
    ASSERT_TRUE(fromBinary.isReady());
    EXPECT_STREQ(fromBinary.getRoot().getName(), "");
    EXPECT_EQ(treeText(fromBinary), treeText(fromText));
    EXPECT_EQ(
        treeText(fromBinary),
        "Stage[n=1,name=\x82\xA0\x82\xA2](Board[w=5,h=5,flag=] Hands[list=\x83\x5C,\x82\xA4](Hand Hand)) "
        "Other[a=]");
}

TEST(BinaryReader, DeepNestingNeedsNoStack) {
    constexpr int DEPTH = 200000;
    // No tag is closed, so each element becomes the child of the one before it.
    std::string text;
    for (int i = 0; i < DEPTH; ++i) {
        text += "<a>";
    }
    const auto document = parse(toBinary(parse(text)));
    int depth = 0;
    for (auto e = document.getRoot(); e.getChildNumber() == 1; e = e.getChild(0)) {
        ++depth;
    }
    EXPECT_EQ(depth, DEPTH);
}

// A valid file of two elements whose fields can be damaged one at a time.
struct Damage {
    const char* what;
    // The undamaged values are 44, 2, 0, 1, 4, 0: a 12-byte header and eight 4-byte record values
    // put the table at 44, and the names "a" and "b" sit at offsets 0 and 4 in it.
    std::int32_t tableStart, count, firstName, firstAttributes, secondName, secondChildren;
    const char* tree;
    bool reportedDamaged = true;
};

std::string damaged(const Damage& d) {
    const std::string table = bytes("a") + bytes("x") + bytes("b");
    return "PXML" + le(d.tableStart) + le(d.count) +                         //
           le(d.firstName) + le(d.firstAttributes) + le(2) + le(0) + le(0) + // a[x=a]
           le(d.secondName) + le(0) + le(d.secondChildren) +                 // b
           table;
}

class BinaryDamage : public testing::TestWithParam<Damage> {};

TEST_P(BinaryDamage, ReadsUpToTheDamage) {
    const Damage& d = GetParam();
    const auto document = parse(damaged(d));
    EXPECT_TRUE(document.isReady());
    EXPECT_EQ(treeText(document), d.tree) << d.what;
    EXPECT_EQ(document.isDamaged(), d.reportedDamaged) << d.what;
}

// A count too large for the data drops what it covers and keeps what came before it: the huge
// attribute count leaves a bare "a", the huge top-level count leaves nothing. Name offset 6 is the
// first one past the six-byte table.
const Damage DAMAGES[] = {
    {"intact", 44, 2, 0, 1, 4, 0, "a[x=a] b", false},
    {"a count that leaves records before the table", 44, 1, 0, 1, 4, 0, "a[x=a]"},
    {"a name offset past the table", 44, 2, 0, 1, 6, 0, "a[x=a]"},
    {"a negative name offset", 44, 2, -1, 1, 4, 0, ""},
    {"a table offset past the end", 1000, 2, 0, 1, 4, 0, ""},
    {"a negative table offset", -8, 2, 0, 1, 4, 0, ""},
    {"a negative count", 44, -1, 0, 1, 4, 0, ""},
    {"a huge top-level count", 44, 0x7FFFFFFF, 0, 1, 4, 0, ""},
    {"a huge attribute count", 44, 2, 0, 0x7FFFFFFF, 4, 0, "a"},
    {"a huge child count", 44, 2, 0, 1, 4, 0x7FFFFFFF, "a[x=a] b"},
    {"a negative child count", 44, 2, 0, 1, 4, -5, "a[x=a] b"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BinaryDamage, testing::ValuesIn(DAMAGES));

TEST(BinaryReader, AStringWithoutItsNulRunsPastTheEnd) {
    std::string data = damaged(DAMAGES[0]);
    data.pop_back(); // "b" loses its NUL
    const auto document = parse(data);
    EXPECT_EQ(treeText(document), "a[x=a]");
    EXPECT_TRUE(document.isDamaged());
}

TEST(BinaryReader, EveryTruncationIsReadWithoutTouchingBytesOutside) {
    const std::string full = toBinary(parse("<s a='1' b='2'><c v='a'/><c v='b'><e/></c></s><t z=''/>"));
    // The last two bytes are the padding no reader relies on.
    for (std::size_t size = 0; size + 2 < full.size(); ++size) {
        // An exact-size copy, so that ASan sees a read past the end.
        const auto copy = std::make_unique<char[]>(size + 1);
        std::memcpy(copy.get(), full.data(), size);
        const auto document = Document::create(copy.get(), static_cast<int>(size));
        EXPECT_TRUE(document.isReady());
        // The string table runs to the end of the data: cut anywhere, the names no longer all resolve.
        EXPECT_NE(treeText(document), treeText(parse(full))) << size;
        // Below four bytes the marker is incomplete, so the data counts as a text without
        // elements, which is not damage.
        EXPECT_EQ(document.isDamaged(), size >= 4) << size;
    }
    EXPECT_FALSE(parse(full).isDamaged());
    EXPECT_FALSE(parse(full.substr(0, full.size() - 2)).isDamaged());
}

} // namespace
