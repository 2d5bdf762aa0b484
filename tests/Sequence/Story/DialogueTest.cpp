// The dialogue player frame by frame: the title card's length, a line per confirmation, the faces kept per
// speaker, narration, the scene's pictures, and the viewed flag written when the scene ends.
#include "Sequence/Story/DialoguePlayer.h"
#include "Sequence/Story/Layout.h"
#include "Sequence/Story/Pictures.h"
#include "Sequence/Story/StoryBoard.h"
#include "Sequence/Story/StoryView.h"
#include "StoryTestSupport.h"

#include <VuroZiv/Moji.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace Sequence::Story;
namespace Tex = Sequence::Tex;
using namespace StoryTest;

// Five lines in four speeches: the first speech has two lines and the others one each. The Note's
// face="2" and the last line's missing face are there to show how each affects the faces on
// screen.
const char* const SCRIPT = R"(<Story>
  <Dialog number="3">
    <Serif chara="ゆちか"><L face="1" action="5" word="いっくよー！" /><L face="6" word="b" /></Serif>
    <Serif chara="りんめ"><L face="9" word="c" /></Serif>
    <Note><L face="2" word="風がふいた。" /></Note>
    <Serif chara="ゆちか"><L word="e" /></Serif>
  </Dialog>
</Story>)";

struct Player {
    explicit Player(FakeServices& services) : board(false, services) {}
    // One frame; true when the scene ended in it.
    bool frame(int scene, bool confirm = false) {
        // Counted before the call, so the frame in which the scene ends is included in the totals.
        ++frames;
        return playScene(board, scene, confirm, view);
    }
    // Frames without keys until the lines take confirmations.
    void skipIntro(int scene) {
        // The first frame opens the scene and leaves introCount at 180, 179 more bring it to 1,
        // and a last one ends the title card: 181 in all. The loop holds confirmation down to show
        // that the card ignores it, but the last frame passes none, so no line is skipped as the
        // card ends.
        frame(scene);
        while (board.dialogue.introCount > 1) {
            frame(scene, true);
        }
        frame(scene);
    }
    StoryBoard board;
    StoryView view;
    int frames = 0;
};

TEST(StoryDialogue, LinesFollowConfirmationsAndTheScenesEndsAfterItsFade) {
    FakeServices services;
    services.script = VuroZiv::Moji::toCp932(SCRIPT);
    Player p(services);
    p.skipIntro(3);
    EXPECT_EQ(p.frames, 181) << "the title card's 180 frames after the first";
    const Dialogue& d = p.board.dialogue;
    EXPECT_EQ(d.scene.size(), 4u);
    EXPECT_EQ(d.speech, 0);
    EXPECT_EQ(d.line, 0) << "confirmations during the title card are ignored";
    EXPECT_EQ(d.actionCount, 60) << "the first line's action plays as the title card ends";

    // Each row is the state before a confirmation, with -1 for no face. Speech 1 sets the
    // protagonist to 9 and leaves the partner at 6; the narration's face 2 changes neither; the
    // last line has no face, which resets the partner to -1 instead of keeping 6.
    const struct {
        int speech, line, protagonist, partner;
    } steps[] = {{0, 0, -1, 1}, {0, 1, -1, 6}, {1, 0, 9, 6}, {2, 0, 9, 6}, {3, 0, 9, -1}};
    // Checking comes before confirming, so the fifth pass confirms the last line and starts the
    // fade.
    for (const auto& s : steps) {
        EXPECT_EQ(d.speech, s.speech);
        EXPECT_EQ(d.line, s.line);
        EXPECT_EQ(d.protagonistFace, s.protagonist) << s.speech << "/" << s.line;
        EXPECT_EQ(d.partnerFace, s.partner) << s.speech << "/" << s.line;
        EXPECT_FALSE(p.frame(3, true));
    }
    // The viewed flag is set in the same frame that starts the fade, not when the scene is
    // discarded.
    EXPECT_EQ(d.outroCount, 30);
    EXPECT_TRUE(services.save.viewed[3]);
    // The last line stays on screen through the fade.
    for (int i = 0; i < 29; ++i) {
        // Confirmations neither shorten the fade nor move past the last line; 29 of its 30 frames
        // pass here and the next one ends the scene.
        EXPECT_FALSE(p.frame(3, true));
        ASSERT_NE(d.currentLine(), nullptr);
        EXPECT_EQ(d.currentLine()->word, "e");
    }
    EXPECT_TRUE(p.frame(3));
    // The intro, five confirmations, 29 fade frames and the ending frame make 216.
    EXPECT_EQ(p.frames, 181 + 5 + 29 + 1);
    EXPECT_EQ(d.number, -1) << "the scene is discarded";
}

// The script is left empty, so the pictures asked for depend on the scene number alone. Scenes 7
// and 8 share background 46, and scenes 0, 6 and 8 share partner picture 47.
TEST(StoryDialogue, ScenePicturesComeAndGoWithTheScene) {
    const struct {
        int scene, background, partner;
    } table[] = {{0, 39, 47}, {1, 40, 48}, {5, 44, 52}, {6, 45, 47}, {7, 46, 53}, {8, 46, 47}};
    for (const auto& row : table) {
        FakeServices services;
        Player p(services);
        // A single frame must be enough to request the pictures, long before the title card is
        // over.
        p.frame(row.scene);
        for (int picture : {row.background, row.partner, int{Tex::PORTRAIT}, int{Tex::SCENE_TITLE}}) {
            EXPECT_TRUE(services.isHeld(picture)) << row.scene << ": " << picture;
        }
        p.skipIntro(row.scene);
        // With no lines to step through, one confirmation starts the fade, and the loop below runs
        // it to its end, where the pictures are released.
        p.frame(row.scene, true);
        while (!p.frame(row.scene)) {
        }
        for (int picture : {row.background, row.partner, int{Tex::PORTRAIT}, int{Tex::SCENE_TITLE}}) {
            EXPECT_FALSE(services.isHeld(picture)) << row.scene << ": " << picture;
        }
    }
}

// With no script loaded, these faces come from the scene's own starting state, before a line could
// set them.
TEST(StoryDialogue, OpeningFacesOfThePrologueAndTheTower) {
    const struct { int scene, protagonist, partner; } table[] = {{0, -1, 0}, {1, -1, -1}, {6, 11, -1}};
    for (const auto& row : table) {
        FakeServices services;
        Player p(services);
        p.frame(row.scene);
        EXPECT_EQ(p.board.dialogue.protagonistFace, row.protagonist) << row.scene;
        EXPECT_EQ(p.board.dialogue.partnerFace, row.partner) << row.scene;
    }
}

// The script breaks off inside a tag, so no speech can be read. The player must still get through
// the title card, cope with a null current line and mark the scene as viewed, or the story could
// not go on.
TEST(StoryDialogue, MissingScriptGivesASceneThatEndsAtTheFirstConfirmation) {
    FakeServices services;
    services.script = "<Story><Dialog number=";
    Player p(services);
    p.skipIntro(2);
    EXPECT_EQ(p.board.dialogue.currentLine(), nullptr);
    p.frame(2, true);
    EXPECT_EQ(p.board.dialogue.outroCount, 30);
    EXPECT_TRUE(services.save.viewed[2]);
}

TEST(StoryDialogue, SeenSceneIsWrittenToTheSaveFile) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("story-dialogue-" + std::to_string(getpid()));
    {
        FakeServices services(folder.string() + "/");
        Player p(services);
        p.skipIntro(0);
        p.frame(0, true);
    }
    // A second SaveData reads the folder afresh, so the flag can only have come from the file. A
    // failed EXPECT does not end the test, so the folder is still removed.
    EXPECT_TRUE(Sequence::SaveData(folder.string() + "/").viewed[0]);
    std::filesystem::remove_all(folder);
}

// The count a starts at 60 when an action begins. Actions 5 and 6 slide in from the side at 4
// pixels a count, so 30 gives 120. Actions 1 and 2 rise 2 pixels a count at first, so 55 gives
// -10, and are back at 0 by count 50. Actions -1 and 7 do not move the picture.
TEST(StoryLayout, ActionOffsets) {
    const struct {
        int action, a;
        Point offset;
    } table[] = {
        {5, 60, {240, 0}}, {5, 30, {120, 0}}, {5, 0, {0, 0}},    {6, 60, {-240, 0}}, {1, 55, {0, -10}},
        {1, 59, {0, -2}},  {1, 50, {0, 0}},   {2, 55, {0, -10}}, {2, 59, {0, -2}},   {2, 20, {0, 0}},
        {4, 59, {-2, 0}},  {3, 55, {5, 0}},   {3, 60, {0, 0}},   {-1, 55, {0, 0}},   {7, 55, {0, 0}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(actionOffset(row.action, row.a), row.offset) << row.action << " at " << row.a;
    }
}

// The intro count runs from 180 down to 0. The cards go at 150 and the scene appears at 149, both
// under a full veil of 255, so the swap is not seen. Over the last 30 counts the veil thins in
// proportion: 15 gives 255 * 15 / 30, cut to 127. Scene 0 differs at the start, where its veil is
// already opaque.
TEST(StoryLayout, TitleCardFadesInHoldsAndRevealsTheScene) {
    const struct {
        int intro, scene, title, veil;
        bool cards, sceneShown;
    } table[] = {
        {180, 1, 1, 1, true, false},      {180, 0, 1, 255, true, false},   {151, 1, 248, 248, true, false},
        {150, 1, 255, 255, false, false}, {149, 1, 255, 255, false, true}, {30, 1, 255, 255, false, true},
        {15, 1, 127, 127, false, true},   {0, 1, 0, 0, false, true},
    };
    for (const auto& row : table) {
        const TitleCard card = titleCard(row.intro, row.scene);
        EXPECT_EQ(card.titleAlpha, row.title) << row.intro;
        EXPECT_EQ(card.veilAlpha, row.veil) << row.intro;
        EXPECT_EQ(card.cardsShown, row.cards) << row.intro;
        EXPECT_EQ(card.sceneShown, row.sceneShown) << row.intro;
    }
    EXPECT_EQ(sceneAlphas(-1).veil, 153);
    EXPECT_EQ(sceneAlphas(15).background, 102);
    EXPECT_EQ(sceneAlphas(0).pieces, 0);
}

// Slide 20 is the chapter list at rest and slide 0 the open grid, so the chapter column moves from
// x 450 to 815 as the grid comes in. The detail panel's x of -362 puts it beyond the left edge.
TEST(StoryLayout, ChapterScreenSlides) {
    EXPECT_EQ(stageCardPosition(0, 0.0), (Point{89, 185}));
    EXPECT_EQ(stageCardPosition(8, 1.0), (Point{648, 277}));
    EXPECT_EQ(gridPanelPosition(1.0), (Point{447, 96}));
    EXPECT_EQ(detailPanelPosition(0.0), (Point{-362, 97}));
    EXPECT_EQ(chapterColumnX(slideRatio(20)), 450);
    EXPECT_EQ(chapterColumnX(slideRatio(0)), 815);
    EXPECT_EQ(thumbnailCell(1047), (Point{602, 304}));
    EXPECT_EQ(characterCell(1063, false), 6);
    EXPECT_EQ(characterCell(1066, true), 7);
    EXPECT_EQ(clearedCountCell(8), (Point{868, 712}));
}

} // namespace
