// The story script reader on small scripts: which dialog is read, the speakers, the line attributes and the
// documents that give no scene.
#include "Sequence/Story/Scene.h"

#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Document.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Sequence::Story;

// The reader works on CP932 text, while these sources are UTF-8. The converted string is a named
// local so that its bytes outlive the document made from them.
Scene read(const std::string& utf8, int number) {
    const std::string text = VuroZiv::Moji::toCp932(utf8);
    return readScene(VuroZiv::Pxml::Document::create(text.data(), static_cast<int>(text.size())), number);
}

// Dialog 1 appears twice, on either side of dialog 2, to test which one is taken. In a raw string
// the \n in the first word is a backslash and a letter, which the reader has to turn into a line
// break.
const char* const SCRIPT = R"(<?xml version="1.0" encoding="Shift_JIS"?>
<Story>
  <Dialog number="1">
    <Serif chara="りんめ"><L word="old" /></Serif>
  </Dialog>
  <Dialog number="2">
    <Serif chara="りんめ">
      <L face="3" action="5" word="ねえ\nきいて" />
      <Line face="" action="" word="" />
      <Other />
    </Serif>
    <Serif chara="ろくべ"><L face="7" word="…べつに" /></Serif>
    <Serif chara="だれか"><L face="2" word="風がふいた。" /></Serif>
    <Serif><L word="名なし" /></Serif>
    <Note><L face="1" word="地の文" /></Note>
  </Dialog>
  <Dialog number="1">
    <Serif chara="そべ"><L face="4" word="new" /></Serif>
  </Dialog>
</Story>
)";

TEST(StoryScene, ReadsSpeakersLinesAndAttributes) {
    const Scene scene = read(SCRIPT, 2);
    // One speech for each child of the dialog: four Serif elements and the Note. None is dropped
    // for an unknown speaker.
    ASSERT_EQ(scene.size(), 5u);
    EXPECT_EQ(scene[0].speaker, PROTAGONIST);
    // The third line comes from the element named Other, which has no attributes at all.
    ASSERT_EQ(scene[0].lines.size(), 3u);
    EXPECT_EQ(scene[0].lines[0].face, 3);
    EXPECT_EQ(scene[0].lines[0].action, 5);
    EXPECT_EQ(scene[0].lines[0].word, VuroZiv::Moji::toCp932("ねえ\nきいて"));
    // Empty and missing values both mean "none"; the line element's name is not checked.
    for (int i : {1, 2}) {
        EXPECT_EQ(scene[0].lines[static_cast<std::size_t>(i)].face, -1) << i;
        EXPECT_EQ(scene[0].lines[static_cast<std::size_t>(i)].action, -1) << i;
        EXPECT_EQ(scene[0].lines[static_cast<std::size_t>(i)].word, "") << i;
    }
    EXPECT_EQ(scene[1].speaker, 7);
    EXPECT_EQ(scene[1].lines[0].face, 7);
    // An unknown name, a missing name and an element other than Serif are narration, lines kept.
    for (int i : {2, 3, 4}) {
        EXPECT_EQ(scene[static_cast<std::size_t>(i)].speaker, NARRATION) << i;
        EXPECT_EQ(scene[static_cast<std::size_t>(i)].lines.size(), 1u) << i;
    }
}

// A size of 1 shows that the later dialog replaces the earlier one instead of adding its speech to
// it.
TEST(StoryScene, LastMatchingDialogWins) {
    const Scene scene = read(SCRIPT, 1);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0].speaker, 1);
    EXPECT_EQ(scene[0].lines[0].word, "new");
}

// A name's place in this list is its speaker number, so the order matters, and CAST_NUMBER must
// not exceed the eight names or the loop reads past the array. A trailing space, a shortened name
// and a doubled one must not match.
TEST(StoryScene, CastNamesAreWholeTexts) {
    const char* const names[] = {"りんめ",   "そべ",   "かるの", "ゆちか",
                                 "たみかぜ", "ほろね", "ぺんじ", "ろくべ"};
    for (int i = 0; i < CAST_NUMBER; ++i) {
        EXPECT_EQ(speakerOf(VuroZiv::Moji::toCp932(names[i]).c_str()), i) << names[i];
    }
    for (const char* other : {"りんめ ", "りん", "", "ろくべろくべ"}) {
        EXPECT_EQ(speakerOf(VuroZiv::Moji::toCp932(other).c_str()), NARRATION) << other;
    }
    EXPECT_EQ(speakerOf(nullptr), NARRATION);
}

// The lookup is for number 9. The wrong root and the Scene element both carry that number, so it
// is their element names that rule them out, while the dialog without a number must not match by
// default.
TEST(StoryScene, DocumentsWithoutTheSceneGiveNothing) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"no such number", SCRIPT},
        {"empty file", ""},
        {"other root",
         R"(<Tale><Dialog number="9"><Serif chara="そべ"><L word="a"/></Serif></Dialog></Tale>)"},
        {"dialog without number", R"(<Story><Dialog><Serif><L/></Serif></Dialog></Story>)"},
        {"not a dialog", R"(<Story><Scene number="9"><Serif><L/></Serif></Scene></Story>)"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(read(c.text, 9).empty()) << c.name;
    }
}

} // namespace
