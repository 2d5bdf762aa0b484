/*
 * Plays a story scene frame by frame on the dialogue state kept in the board. playScene counts its
 * timers down, opens the scene when the dialogue holds another number, moves on a line per
 * confirmation and closes the scene when the outro runs out. Opening requests four pictures before
 * the view builds its drawers, and closing goes the other way round.
 */
#include "Sequence/Story/DialoguePlayer.h"

#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Story/Pictures.h"
#include "Sequence/Story/StoryBoard.h"
#include "Sequence/Story/StoryView.h"

namespace Sequence::Story {

namespace {

constexpr int EVENING_SCENE = 6; // she sets out sleepy-eyed at the foot of the tower

// which runs from 0 to 3: background, partner, then the two pictures shared by all scenes.
int scenePicture(int number, int which) {
    const ScenePictures pictures = scenePictures(number);
    constexpr int SHARED[] = {Tex::PORTRAIT, Tex::SCENE_TITLE};
    return which == 0 ? pictures.background : which == 1 ? pictures.partner : SHARED[which - 2];
}

// The dialogue is reset first, so no line, face or timer of an earlier scene carries over.
void openScene(StoryBoard& board, int number, StoryView& view) {
    Dialogue& d = board.dialogue;
    d = Dialogue{};
    d.number = number;
    d.introCount = INTRO_FRAMES;
    d.actionCount = FIRST_ACTION_FRAMES;
    d.protagonistFace = number == EVENING_SCENE ? 11 : -1;
    d.partnerFace = number == 0 ? 0 : -1;
    requestScenePictures(board.services(), number);
    view.openScene(number);
    loadScene(board, number);
}

void closeScene(StoryBoard& board, StoryView& view) {
    // Read before the dialogue is reset below, since the pictures to release depend on it.
    const int number = board.dialogue.number;
    view.closeScene();
    for (int which = 0; which < 4; ++which) {
        board.services().releasePicture(scenePicture(number, which));
    }
    board.dialogue = Dialogue{};
}

// Only the speaker's face changes; the other keeps its last one, and narration leaves both alone.
void showFace(Dialogue& d) {
    const SceneLine* line = d.currentLine();
    const int speaker = d.currentSpeaker();
    if (!line || speaker == NARRATION) {
        return;
    }
    (speaker == PROTAGONIST ? d.protagonistFace : d.partnerFace) = line->face;
}

void nextLine(StoryBoard& board) {
    Dialogue& d = board.dialogue;
    d.actionCount = LINE_ACTION_FRAMES;
    const int speeches = static_cast<int>(d.scene.size());
    int line = d.line + 1;
    int speech = d.speech;
    // Skips speeches without lines. With speeches of 2, 0 and 1 lines, the step from the second
    // line of the first goes straight to the line of the third.
    while (speech < speeches &&
           line >= static_cast<int>(d.scene[static_cast<std::size_t>(speech)].lines.size())) {
        ++speech;
        line = 0;
    }
    if (speech < speeches) {
        d.speech = speech;
        d.line = line;
        return;
    }
    SaveData& save = board.services().saveData();
    if (d.number >= 0 && d.number < SaveData::VIEWED_NUMBER) {
        save.viewed[d.number] = true;
    }
    // Past the last line the save is written and the outro starts, while speech and line stay put
    // so the last words remain during the fade.
    save.save();
    d.outroCount = OUTRO_FRAMES;
}

} // namespace

void requestScenePictures(ScreenServices& services, int number) {
    for (int which = 0; which < 4; ++which) {
        services.requestPicture(scenePicture(number, which));
    }
}

void loadScene(StoryBoard& board, int number) {
    board.dialogue.scene = readScene(board.services().readDocument("data/story.txt"), number);
}

// Timers tick before anything is started, so a fresh count keeps its full value for its first
// frame. The outro set to 30 closes the scene 30 calls later.
bool playScene(StoryBoard& board, int number, bool confirm, StoryView& view) {
    Dialogue& d = board.dialogue;
    if (d.introCount > 0) {
        --d.introCount;
    }
    if (d.actionCount > 0) {
        --d.actionCount;
    }
    if (d.outroCount > 0) {
        --d.outroCount;
    }
    // The opening call does not take its confirmation as a line step, and neither does a call
    // during the intro or the outro.
    if (d.number != number) {
        openScene(board, number, view);
    } else if (confirm && d.introCount == 0 && d.outroCount == -1) {
        nextLine(board);
    }
    if (d.outroCount == 0) {
        // Returns before showFace, as the dialogue has just been reset.
        closeScene(board, view);
        return true;
    }
    showFace(d);
    return false;
}

} // namespace Sequence::Story
