#include "ReferenceText.h"
#include "TreeText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using VuroZivTest::parse;
using VuroZivTest::treeText;

struct TextCase {
    const char* what;
    std::string text;
    const char* tree;
};

class TextReader : public testing::TestWithParam<TextCase> {};

TEST_P(TextReader, ReadsTheTree) {
    const TextCase& c = GetParam();
    const auto document = parse(c.text);
    EXPECT_TRUE(document.isReady());
    EXPECT_EQ(treeText(document), c.tree) << c.what;
}

const TextCase TEXT_CASES[] = {
    {"empty data", "", ""},
    {"no tag at all", "just text\n", ""},
    {"text and line breaks between tags", "<A>\n  words <B/>\r\n more\n</A>", "A(B)"},
    {"siblings and nesting", "<A><B /><C></C></A><D />", "A(B C) D"},
    {"a slash right after the name opens a begin tag", "<A/><B/>", "A(B)"},
    {"a slash after a bare attribute name too", "<A x/><B />", "A[x=](B)"},
    {"empty-element tags", "<A /><B x='1'/><C x=1/><D/>", "A B[x=1] C[x=1] D"},
    {"the minus belongs to an unquoted value", "<A x=1 y=-5/><B/>", "A[x=1,y=-5] B"},
    {"an attribute without value", "<A x y='2'>", "A[x=,y=2]"},
    {"an attribute without value before the end", "<A x></A>", "A[x=]"},
    {"spaces around the equals sign", "<A x = \"1\" >", "A[x=1]"},
    {"after = the value is whatever comes next", "<A x=><B/>", "A[x=B]"},
    {"quoted values keep the other quote and >", "<A x=\"it's > <1>\" y='say \"hi\"'/>",
     "A[x=it's > <1>,y=say \"hi\"]"},
    {"no escapes", "<A x='&lt;\\n'/>", "A[x=&lt;\\n]"},
    {"no separator needed after a quoted value", "<A x='1'y=\"2\"/>", "A[x=1,y=2]"},
    {"a space and the end of an empty-element tag after a value", "<A x='1' /><B x=\"2\" />",
     "A[x=1] B[x=2]"},
    {"after a space and a slash, bytes up to > are skipped", "<A x='1' /y><B y='2' / ><C/>",
     "A[x=1] B[y=2] C"},
    {"a space and a slash cut by the end", "<A x='1' /", "A[x=1]"},
    {"repeated names are all kept", "<A x=1 x=2 x=3/>", "A[x=1,x=2,x=3]"},
    {"end-tag names are not compared", "<A><B></C><D /></E><F />", "A(B D) F"},
    {"a stray top-level end tag ends the document", "<A></A></X><B/>", "A"},
    {"an end tag first ends the document at once", "</X><A/>", ""},
    {"comment", "<!-- <A/> --><B/>", "B"},
    {"<!--> is a whole comment", "<!--><A/>", "A"},
    {"the -- of a comment is not required", "<!x-->\n<A/>", "A"},
    {"a declaration swallows up to the next -->", "<!DOCTYPE x><A/>--><B/>", "B"},
    {"processing instruction", "<?xml version='1.0'?><A/>", "A"},
    {"unterminated comment", "<A/><!-- <B/>", "A"},
    {"unterminated declaration", "<A/><?x <B/>", "A"},
    {"unterminated quoted value drops the attribute", "<A y=1 x=\"1 <B/>", "A[y=1]"},
    {"bytes before the name are ignored", "< \t>A>", "A"},
    {"a < at the end makes an element with an empty name", "<A/><", "A()"},
    {"a tag cut after its name", "<A x='1'><Bc", "A[x=1](Bc)"},
    {"a one-byte name cut by the end of the data", "<A x='1'><B", "A[x=1](B)"},
    {"a one-byte name cut at the top level", "<B", "B"},
    {"a two-byte name cut after its lead byte", "<\x83", "\x83"},
    {"attributes added before the cut are kept", "<A x='1' y=2 z", "A[x=1,y=2]"},
    {"a cut after = drops that attribute", "<A x='1' y=", "A[x=1]"},
    {"a cut inside a quoted value drops that attribute", "<A x=1 y='2", "A[x=1]"},
    {"a cut after a slash keeps the empty-element tag", "<A x=1/", "A[x=1]"},
    {"a cut after a bare attribute name", "<A x=1 y ", "A[x=1]"},
    {"half-width katakana ends a name",
     "<AB\xB1"
     "C/>",
     "AB[C=]"},
    {"half-width katakana ends an unquoted value", "<A x=12\xB1y=3>", "A[x=12,y=3]"},
    {"a trail byte 0x5C stays in names and values", "<\x83\x5C\x83\x5C x=\x83\x5C/>",
     "\x83\x5C\x83\x5C[x=\x83\x5C]"},
    {"a trail byte is never examined", "<A x=\"\x83\"\"/><B/>", "A[x=\x83\"] B"},
    {"nor in a single-quoted value", "<A x='\x83''/><B/>", "A[x=\x83'] B"},
    {"a lead byte that ends the data counts once", "<A\x83", "A\x83"},
    {"a value cut by the end of the data is dropped", "<A x=\x83", "A"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextReader, testing::ValuesIn(TEXT_CASES));

TEST(TextReaderDifferential, TheCasesAgreeWithTheByteAtATimeModel) {
    for (const TextCase& c : TEXT_CASES) {
        EXPECT_EQ(treeText(parse(c.text)), VuroZivTest::ReferenceText::tree(c.text)) << c.what;
    }
}

// Documents glued from pieces of syntax, names, two-byte characters, stray bytes and whole tags, so that
// every state of the tag scanner meets every kind of byte, the end of the data included.
TEST(TextReaderDifferential, RandomDocumentsAgreeWithTheByteAtATimeModel) {
    static const std::string PIECES[] = {
        "<",
        ">",
        "/",
        "!",
        "?",
        "-",
        "=",
        "\"",
        "'",
        " ",
        "\n",
        "\t",
        "A",
        "bc",
        "x",
        "y1",
        "-5",
        "<!--",
        "-->",
        "<?",
        "?>",
        "</",
        "/>",
        "\x82\xa0",
        "\x83",
        "\x83\"",
        "\x83'",
        "\x83>",
        "\xb1",
        "\x80",
        "\xfd",
        std::string(1, '\0'),
        "<A x=\"1\" y='2'/>",
        "<Cell x=\"3\" type=\"\x81\xa8\" />",
        " z=3",
        "</A>",
        "<B>",
        "&lt;",
        "<![CDATA[",
        "]]>",
    };
    std::mt19937 random(27);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(PIECES) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            text += PIECES[piece(random)];
        }
        const std::string expected = VuroZivTest::ReferenceText::tree(text);
        ASSERT_EQ(treeText(parse(text)), expected)
            << "round " << round << ": " << testing::PrintToString(text);
    }
}

// The search for a tag steps over text a block of bytes at a time: a tag at every distance from the one
// before it, with spaces, text, two-byte characters and NULs between, the last tag cut by the end at every
// distance from it, and names and values longer than a block.
TEST(TextReaderDifferential, TagsAtEveryDistanceAgreeWithTheByteAtATimeModel) {
    const std::string FILLERS[] = {" ", "x", "\x82\xa0", std::string(1, '\0'), "\n\t", "\x83"};
    const std::string TAGS[] = {"<A x=\"1\"/>", "<B>", "</B>", "<", "<C y='\x82", "<!-- - -->"};
    const std::string LONG(37, 'n');
    for (const std::string& filler : FILLERS) {
        for (const std::string& tag : TAGS) {
            for (int gap = 0; gap <= 40; ++gap) {
                std::string text = "<R>";
                for (int i = 0; i < gap; ++i) {
                    text += filler;
                }
                text += tag;
                for (int i = 0; i < gap % 7; ++i) {
                    text += filler;
                }
                text.append("<").append(LONG, 0, gap).append(" ").append(LONG).append("=\"");
                text.append(LONG, 0, 40 - gap).append("\"/>");
                for (int i = 0; i < gap; ++i) {
                    text += filler;
                }
                text += "<Z";
                ASSERT_EQ(treeText(parse(text)), VuroZivTest::ReferenceText::tree(text))
                    << testing::PrintToString(text);
            }
        }
    }
}

// The text is copied a piece at a time ahead of the reading, and a tag that runs on past the copy is read
// again: large documents with tags cut at many places, a value, a comment and a stretch of text each longer
// than a piece, and a tag with many attributes.
TEST(TextReaderDifferential, LargeDocumentsAgreeWithTheByteAtATimeModel) {
    const std::string LONG(70000, 'v');
    const std::string PIECES[] = {
        "<Cell x=\"3\" type=\"BLOCK\" moji=\"\x82\xa0\" />\n",
        "<Row y='1'>",
        "</Row>",
        "<!-- c -->",
        "text \x83\x5c ",
        "<A v=\"" + LONG + "\"/>",
        "<!--" + LONG + "-->",
        LONG,
        "<B" + std::string(3000, ' ') + "x=1" + std::string(3000, '\t') + "/>",
    };
    std::string many = "<M";
    for (int i = 0; i < 5000; ++i) {
        many += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    }
    many += "/>";
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(PIECES) - 1);
    for (int round = 0; round < 12; ++round) {
        std::string text(static_cast<std::size_t>(round) * 997, ' ');
        text += round % 3 == 0 ? many : "";
        while (text.size() < 400000) {
            // Mostly the short pieces, as a document holds them.
            const std::size_t i = piece(random);
            text += PIECES[i < 5 || random() % 8 == 0 ? i : i % 5];
        }
        const std::string cuts[] = {text,
                                    text.substr(0, text.size() - 5000 - static_cast<std::size_t>(round))};
        for (const std::string& t : cuts) {
            ASSERT_EQ(treeText(parse(t)), VuroZivTest::ReferenceText::tree(t)) << "round " << round;
        }
    }
}

// A tag's attributes are written where the element keeps them as they are found, and a tag with more than
// the room left moves them on: tags of every attribute count past the arena's growing blocks, with end tags
// and comments (whose attributes are dropped) between them.
TEST(TextReaderDifferential, ManyAttributesAgreeWithTheByteAtATimeModel) {
    std::string text = "<R>";
    for (int count = 0; count < 300; count += 1 + count / 8) {
        text += "<A";
        for (int i = 0; i < count; ++i) {
            text += " a" + std::to_string(i) + "='" + std::to_string(count) + "'";
        }
        text += count % 3 == 0 ? "/>" : "></A x=1 y=2>";
        text += count % 4 == 0 ? "<!-- z=1 -->" : "";
    }
    text += "<B y=\"";
    ASSERT_EQ(treeText(parse(text)), VuroZivTest::ReferenceText::tree(text));
}

// Runs of empty-element tags are written where their parent keeps them, and a begin tag among them moves
// the run so far aside: runs of every length past the arena's growing blocks, with a begin tag at the
// start, in the middle or at the end of some, and elements left open at the end.
TEST(TextReaderDifferential, ManyChildrenAgreeWithTheByteAtATimeModel) {
    std::string text = "<R>";
    for (int count = 0; count < 400; count += 1 + count / 8) {
        text += "<P n='" + std::to_string(count) + "'>";
        for (int i = 0; i < count; ++i) {
            const bool nested = count % 3 == 0 && (i == 0 || i == count / 2 || i == count - 1);
            text += nested ? "<Q><E /></Q>" : "<E i='" + std::to_string(i) + "'/>";
        }
        text += "</P>";
    }
    text += "<P><E /><Q><E /><E />";
    ASSERT_EQ(treeText(parse(text)), VuroZivTest::ReferenceText::tree(text));
}

// The room a parse leaves in its arenas serves later edits, and must not be the room its records hold.
TEST(TextReaderRoom, EditsAfterAParseLeaveTheParsedRecordsAlone) {
    // The second ends at a stray end tag.
    for (const std::string text :
         {"<A x='1' y='2'><C /></A><B z='3'></B w='4'>", "<A x='1' y='2'><C /></A><B z='3'></B></X w='4'>"}) {
        const auto document = parse(text);
        auto b = document.getChild(1);
        b.setAttributeNumber(3);
        for (int i = 0; i < 3; ++i) {
            b.getAttribute(i).set("n", i);
        }
        b.setChildNumber(2);
        b.getChild(0).setName("E");
        b.getChild(1).setName("F");
        EXPECT_EQ(treeText(document), "A[x=1,y=2](C) B[n=0,n=1,n=2](E F)") << text;
    }
}

TEST(TextReaderRoot, IsNamedRootAndHoldsTheTopLevelElements) {
    const auto document = parse("<A/>");
    EXPECT_STREQ(document.getRoot().getName(), "<ROOT>");
    EXPECT_EQ(document.getRoot().getChildNumber(), 1);
    EXPECT_EQ(document.getChildNumber(), 1);
}

TEST(TextReaderValues, AreTheExactBytesBetweenTheQuotes) {
    const char raw[] = "<A x=' 5 ' z=\"a\0b\"/>";
    const std::string text(raw, sizeof(raw) - 1);
    const auto document = parse(text);
    const auto x = document.getChild(0).getAttribute(0);
    EXPECT_STREQ(x.getValue(), " 5 ");
    EXPECT_EQ(x.getIntValue(), 5);
    // A NUL byte inside a quoted value ends the value as a C string, nothing more.
    EXPECT_STREQ(document.getChild(0).getAttribute(1).getValue(), "a");
}

TEST(TextReaderDepth, DeepNestingNeedsNoStack) {
    constexpr int DEPTH = 200000;
    std::string text;
    for (int i = 0; i < DEPTH; ++i) {
        text += "<a>";
    }
    const auto document = parse(text);
    int depth = 0;
    for (auto e = document.getRoot(); e.getChildNumber() == 1; e = e.getChild(0)) {
        ++depth;
    }
    EXPECT_EQ(depth, DEPTH);
}

} // namespace
