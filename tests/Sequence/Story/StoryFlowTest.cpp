// Story mode from its parent, as the title and a finished game start it: the prologue, the chapter list, a
// chapter's opening, a stage chosen, and the ending with its illustrations before the title.
#include "Sequence/Story/ClearIllust.h"
#include "Sequence/Story/Parent.h"
#include "Sequence/Story/Story.h"
#include "Sequence/Story/StoryBoard.h"
#include "Sequence/Textures.h"
#include "StoryTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Sequence::Story;
using namespace StoryTest;

// Runs the mode, one key a frame from `key` (none after `count` frames), until it leaves; returns where to.
std::string runUntilLeaving(Parent& mode, FakeServices& services, const Sequence::MenuKeys& key,
                            int frames = 2000) {
    // The queue is emptied after each step, so a key the mode did not take cannot carry over into
    // a later frame.
    for (int i = 0; i < frames; ++i) {
        services.keys.push_back(key);
        Sequence::Base* next = mode.step();
        services.keys.clear();
        if (next != &mode) {
            // A screen other than the mode itself is a new one that belongs to the caller. The
            // returned string is built from its name before the pointer deletes it.
            std::unique_ptr<Sequence::Base> owned(next);
            return next->name();
        }
    }
    return "stayed";
}

void runFrames(Parent& mode, FakeServices& services, const Sequence::MenuKeys& key, int frames) {
    for (int i = 0; i < frames; ++i) {
        services.keys.push_back(key);
        // Leaving early is a failure here, and it ends this helper but not the test that called
        // it.
        ASSERT_EQ(mode.step(), &mode);
        services.keys.clear();
    }
}

TEST(StoryFlow, FirstStartPlaysThePrologueThenTheListLeadsBackToTheTitle) {
    FakeServices services;
    Parent mode(false, services);
    // The prologue's pictures are asked for with the mode, a frame before the scene opens.
    EXPECT_TRUE(services.isHeld(Sequence::Tex::SCENE_BACK_0));
    EXPECT_TRUE(services.isHeld(Sequence::Tex::PORTRAIT));
    EXPECT_EQ(services.music, std::vector<int>{0});
    auto* story = dynamic_cast<Story*>(mode.child());
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->showPrologue());
    // The title card is over well within 200 frames. The script is empty, so the first of the 31
    // confirmations starts the fade and the other 30 run it out.
    runFrames(mode, services, NO_KEYS, 200);
    runFrames(mode, services, CONFIRM, 31);
    EXPECT_FALSE(story->showPrologue());
    EXPECT_TRUE(services.save.viewed[0]);
    EXPECT_FALSE(mode.board().stageMode);
    EXPECT_EQ(runUntilLeaving(mode, services, BACK), "title 0");
}

TEST(StoryFlow, ChapterOpeningPlaysOnceThenAStageStarts) {
    FakeServices services;
    // Sets flag 0 alone: the prologue is skipped, but the first chapter's opening is still to
    // come.
    services.viewUpTo(0);
    Parent mode(false, services);
    EXPECT_FALSE(services.isHeld(Sequence::Tex::SCENE_BACK_0)); // no prologue this time
    runFrames(mode, services, NO_KEYS, 20);
    runFrames(mode, services, CONFIRM, 1);
    // The opening's pictures are read while the grid slides in.
    EXPECT_TRUE(services.isHeld(Sequence::Tex::SCENE_BACK_0 + 1));
    runFrames(mode, services, NO_KEYS, 19);
    auto* story = dynamic_cast<Story*>(mode.child());
    ASSERT_TRUE(story->inDialogue());
    EXPECT_EQ(story->dialogue(), 1);
    // Covers the title card's 180 frames, the one confirmation an empty scene needs and the 30
    // frames of its fade.
    runFrames(mode, services, CONFIRM, 211);
    EXPECT_FALSE(story->inDialogue());
    EXPECT_TRUE(services.save.viewed[1]);
    // Held confirmation then picks the cell under the cursor, the first stage of the first
    // chapter, in mode 0.
    EXPECT_EQ(runUntilLeaving(mode, services, CONFIRM), "game 0 1011");
}

TEST(StoryFlow, SixthClearOfTheLastChapterPlaysTheEndingThenTheIllustrationThenTheTitle) {
    FakeServices services;
    services.viewUpTo(7);
    for (int chapter = 1; chapter <= 5; ++chapter) {
        services.clear(chapter, 5);
    }
    services.clear(6, 6);
    // Returns to chapter index 5, slot 6, which is the sixth stage since the centre is left out.
    // Flags up to 7 leave the ending as the next scene.
    services.stored[0] = 5;
    services.stored[1] = 6;
    Parent mode(true, services);
    auto* story = dynamic_cast<Story*>(mode.child());
    runFrames(mode, services, NO_KEYS, 20);
    ASSERT_TRUE(story->inDialogue());
    EXPECT_EQ(story->dialogue(), 8);
    runFrames(mode, services, CONFIRM, 211);
    EXPECT_TRUE(services.save.viewed[8]);
    // The exit to the illustration waits for the board's fade. The mode then has a new child, so
    // it has to be fetched again and the story pointer is not used after this.
    runFrames(mode, services, NO_KEYS, 20);
    auto* illust = dynamic_cast<ClearIllust*>(mode.child());
    ASSERT_NE(illust, nullptr);
    EXPECT_EQ(illust->number(), 1);
    EXPECT_TRUE(services.isHeld(54));
    // The first 19 frames ignore the key and the 20th counts it.
    runFrames(mode, services, CONFIRM, 19);
    EXPECT_EQ(illust->confirmations(), 0) << "no confirmation while it fades in";
    runFrames(mode, services, CONFIRM, 1);
    EXPECT_EQ(illust->confirmations(), 1);
    EXPECT_EQ(runUntilLeaving(mode, services, CONFIRM), "title -1");
    // The illustration is still read after the mode has handed over to the title, so the mode must
    // keep its child alive until it is destroyed itself.
    EXPECT_EQ(illust->confirmations(), 2);
    EXPECT_TRUE(services.save.viewed[9]);
    EXPECT_FALSE(services.isHeld(54));
}

// The ending and the first illustration are already seen and all 48 stages cleared, which leaves
// flag 10 as the one thing due. The 40 frames without keys let the board fade out and the
// illustration take its place.
TEST(StoryFlow, LastStageClearedShowsTheSecondIllustration) {
    FakeServices services;
    services.viewUpTo(9);
    for (int chapter = 1; chapter <= 6; ++chapter) {
        services.clear(chapter, 8);
    }
    services.stored[0] = 5;
    services.stored[1] = 8;
    Parent mode(true, services);
    runFrames(mode, services, NO_KEYS, 40);
    auto* illust = dynamic_cast<ClearIllust*>(mode.child());
    ASSERT_NE(illust, nullptr);
    EXPECT_EQ(illust->number(), 2);
    EXPECT_EQ(runUntilLeaving(mode, services, CONFIRM), "title -1");
    EXPECT_TRUE(services.save.viewed[10]);
}

} // namespace
