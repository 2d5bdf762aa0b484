/*
 * Runs one frame of the chapter screen: either a dialogue scene advances or the board takes the
 * keys, not both. The board's single return number is decoded here into a next screen, a scene to
 * play or a stage to start. The flags for prologue and dialogue carry the choice over to the next
 * frame.
 */
#include "Sequence/Story/Story.h"

#include "Sequence/GameStart.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Story/ClearIllust.h"
#include "Sequence/Story/DialoguePlayer.h"
#include "Sequence/Story/StoryBoard.h"
#include "Sequence/Story/StoryView.h"

#include <VuroZiv/Trace.h>

#include <string>

namespace Sequence::Story {

namespace {

constexpr int TITLE_STORY_ITEM = 0;

// Scripted runs see where the scenes begin and end ("story scene 1", "story scene 1 seen").
void traceScene(int scene, bool ended) {
    if (VuroZiv::Trace::isEnabled()) {
        VuroZiv::Trace::line("story scene " + std::to_string(scene) + (ended ? " seen" : ""));
    }
}

bool play(StoryBoard& board, int scene, bool confirm, StoryView& view) {
    // Compared before playScene gets the board, since that call can change the dialogue's number.
    if (board.dialogue.number != scene) {
        traceScene(scene, false);
    }
    const bool done = playScene(board, scene, confirm, view);
    if (done) {
        traceScene(scene, true);
    }
    return done;
}

} // namespace

Story::Story(const SaveData& save) : mShowPrologue(!save.viewed[0]) {}

// Returns this to stay, or the screen that takes over. While a scene plays, board.update is not
// called, so its slide and any exit it has set wait until the scene is done.
Base* Story::update(Parent* parent) {
    StoryBoard& board = parent->board();
    ScreenServices& services = parent->services();
    const MenuKeys keys = services.menuKeys(board.repeat);
    Base* next = this;
    int shown = -1;
    if (mShowPrologue) {
        mShowPrologue = !play(board, 0, keys.confirm, parent->view());
        shown = mShowPrologue ? 0 : -1;
    } else if (mInDialogue) {
        mInDialogue = !play(board, mDialogue, keys.confirm, parent->view());
        shown = mInDialogue ? mDialogue : -1;
    } else {
        const int r = board.update(keys);
        // The exit codes share one int with scenes and stages, so they are tested before the sign
        // is.
        if (r == EXIT_TITLE) {
            next = services.makeTitle(TITLE_STORY_ITEM);
        } else if (r == EXIT_ILLUST_1 || r == EXIT_ILLUST_2) {
            next = new ClearIllust(r == EXIT_ILLUST_1 ? 1 : 2, services);
        } else if (r < 0) {
            // A negative number asks for a scene: -7 sets scene 7, which starts playing in the
            // next update.
            mInDialogue = true;
            mDialogue = -r;
        } else if (r > 0) {
            next = services.startGame(GAME_MODE_STORY, r);
        }
    }
    if (next == this) {
        parent->view().draw(board, shown);
    }
    return next;
}

} // namespace Sequence::Story
