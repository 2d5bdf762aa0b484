/*
 * Keeps the state of the chapter list and the stage grid, and moves it one frame per update.
 * stageMode chooses between updateList and updateGrid, while slide runs between 20 (list) and 0
 * (grid) and must reach its end before keys count. Leaving takes two steps: exitTo and a negative
 * fade are set first, and the code is returned once the fade has run out. The selected entry holds
 * a thumbnail that is released when the choice changes or the board goes.
 */
#include "Sequence/Story/StoryBoard.h"

#include "GAME/SoundSink.h"
#include "GAME/Sounds.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Stage/StageList.h"
#include "Sequence/Story/DialoguePlayer.h"
#include "Sequence/Textures.h"

#include <algorithm>

namespace Sequence::Story {

namespace {

constexpr int STORY_SERIES = 10;
constexpr int LAST_CHAPTER = StoryBoard::CHAPTERS - 1;

} // namespace

// Both indices are checked before use, so an empty scene, a speech without lines or a position
// past the end gives null. currentSpeaker relies on this check.
const SceneLine* Dialogue::currentLine() const {
    if (speech < 0 || speech >= static_cast<int>(scene.size())) {
        return nullptr;
    }
    const auto& lines = scene[static_cast<std::size_t>(speech)].lines;
    return line >= 0 && line < static_cast<int>(lines.size()) ? &lines[static_cast<std::size_t>(line)]
                                                              : nullptr;
}

int Dialogue::currentSpeaker() const {
    return currentLine() ? scene[static_cast<std::size_t>(speech)].speaker : NARRATION;
}

StoryBoard::StoryBoard(bool resume, ScreenServices& services) : mServices(&services) {
    services.playBgm(Bgm::STORY_MENU);
    notSavedShown = services.saveData().takeNotSavedNotice();
    if (resume) {
        // The stored cell comes from outside the mode: anything out of the grid falls back to its first cell.
        const int* stored = services.selection();
        chapter = std::clamp(stored[0], 0, LAST_CHAPTER);
        slot = stored[1] >= 0 && stored[1] < SLOTS && stored[1] != CENTRE ? stored[1] : 0;
        // isSlotLocked reads the member chapter, so the chapter has to be restored before this
        // test.
        if (isSlotLocked(slot)) {
            slot = 0;
        }
        slide = 0;
        stageMode = true;
    }
    // Only pointers are kept, so the services' stage list has to keep these entries in place as
    // long as the board lives.
    for (auto& [series, entry] : services.stageList().series(STORY_SERIES)) {
        entries.push_back(&entry);
    }
}

StoryBoard::~StoryBoard() {
    if (selected) {
        mServices->releaseThumbnail(*selected);
    }
}

StageEntry* StoryBoard::entryAt(int chapterIndex, int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= SLOTS || slotIndex == CENTRE) {
        return nullptr;
    }
    // Each chapter has eight entries for nine cells, as the centre has none. Cells past it move
    // down by one: chapter 1, slot 5 gives 8 + 4 = 12.
    const int index = 8 * chapterIndex + (slotIndex < CENTRE ? slotIndex : slotIndex - 1);
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}

bool StoryBoard::isSlotLocked(int slotIndex) const {
    return chapter == LAST_CHAPTER && slotIndex > CENTRE && clearedInChapter(CHAPTERS) < 3;
}

// Takes a chapter number counted from 1, while the member chapter counts from 0. Callers therefore
// pass chapter + 1, or CHAPTERS for the last one.
int StoryBoard::clearedInChapter(int chapterNumber) const {
    return mServices->saveData().clearedInChapter(chapterNumber);
}

// Returns 0 to stay, a negative scene number, a stage number or an exit code. The fade moves
// towards 0 from either side, and keys are ignored until it gets there. An exit set with fade -20
// is returned by the twentieth update after it.
int StoryBoard::update(const MenuKeys& keys) {
    ++frameCount;
    if (fade != 0) {
        fade += fade > 0 ? -1 : 1;
    }
    if (exitTo != EXIT_NONE) {
        if (fade != 0) {
            return 0;
        }
        if (exitTo != EXIT_STAGE) {
            return exitTo;
        }
        if (!selected) {
            // Nothing to play in that cell: the screen comes back instead of leaving.
            exitTo = EXIT_NONE;
            fade = 20;
            return 0;
        }
        // The constructor reads the first two values back when the mode resumes, so their order
        // must match there.
        int* stored = mServices->selection();
        stored[0] = chapter;
        stored[1] = slot;
        stored[2] = 0;
        stored[3] = 0;
        return selected->stageNumber();
    }
    if (fade != 0) {
        return 0;
    }
    return stageMode ? updateGrid(keys) : updateList(keys);
}

int StoryBoard::updateList(const MenuKeys& keys) {
    if (slide < 20) {
        ++slide;
    }
    if (slide != 20) {
        return 0;
    }
    SoundSink& sound = mServices->effects();
    if (keys.up) {
        if (chapter > 0) {
            --chapter;
            sound.playSe(Se::MENU_MOVE);
        }
        slot = 0;
    } else if (keys.down) {
        // The next chapter opens once five stages of the current one are cleared.
        if (clearedInChapter(chapter + 1) >= 5 && chapter < LAST_CHAPTER) {
            ++chapter;
            sound.playSe(Se::MENU_MOVE);
            slot = 0;
        }
    } else if (keys.back) {
        sound.playSe(Se::BACK);
        exitTo = EXIT_TITLE;
        fade = -20;
    } else if (keys.confirm) {
        sound.playSe(Se::DECIDE);
        // Takes slide off 20, and updateGrid counts it down from the next frame.
        --slide;
        stageMode = true;
        // Index 0 of viewed belongs to the prologue, so chapter 0 looks at entry 1.
        if (!mServices->saveData().viewed[chapter + 1]) {
            // The chapter's opening scene plays as the grid slides in: its pictures are read meanwhile.
            requestScenePictures(*mServices, chapter + 1);
        }
    }
    return 0;
}

int StoryBoard::updateGrid(const MenuKeys& keys) {
    if (slide > 0) {
        --slide;
    }
    const SaveData& save = mServices->saveData();
    const int lastCleared = clearedInChapter(CHAPTERS);
    int scene = 0;
    // On the way in, slide is 1 for a single update, so the opening scene is asked for once, just
    // before the grid comes to rest.
    if (slide == 1 && !save.viewed[chapter + 1]) {
        scene = -(chapter + 1);
    } else if (slide == 0 && chapter == LAST_CHAPTER && !save.viewed[7] && lastCleared == 3) {
        scene = -7;
    }
    // Comes after the tests above so that scene 8 takes the place of a chapter's opening scene due
    // in the same frame.
    if (!save.viewed[8] && lastCleared == 6) {
        scene = -8;
    }
    // This can hold together with scene 8. The scene number is returned first, and the exit set
    // here goes on fading when the board is next updated.
    if (lastCleared > 5 && !save.viewed[9]) {
        exitTo = EXIT_ILLUST_1;
        fade = -20;
    }
    // Tested last, so the second illustration wins when both are due.
    if (save.storyPercent() == 100 && !save.viewed[10]) {
        exitTo = EXIT_ILLUST_2;
        fade = -20;
    }
    // Returning here keeps the keys from overwriting an exit that was just set.
    if (scene != 0 || exitTo != EXIT_NONE) {
        return scene;
    }
    select();
    if (slide == 0) {
        handleGridKeys(keys);
    }
    return 0;
}

// Runs during the slide as well, so the thumbnail is asked for before the grid takes keys. The
// early return keeps each ensureThumbnail matched by one release, and the old entry is released
// before the pointer is replaced.
void StoryBoard::select() {
    StageEntry* entry = entryAt(chapter, slot);
    if (entry == selected) {
        return;
    }
    if (selected) {
        mServices->releaseThumbnail(*selected);
    }
    selected = entry;
    if (selected) {
        mServices->ensureThumbnail(*selected);
    }
}

void StoryBoard::handleGridKeys(const MenuKeys& keys) {
    SoundSink& sound = mServices->effects();
    const bool locked = chapter == LAST_CHAPTER && clearedInChapter(CHAPTERS) < 3;
    // The row step, applied at the end. Sideways moves that wrap to another row use it too.
    int d = 0;
    if (keys.up) {
        // Up from slot 7 would land on the centre, slot 4, which has no stage. Down from slot 1 is
        // barred below for the same reason.
        if (slot != 7) {
            d = -1;
        }
    } else if (keys.down) {
        // While the second half is locked, down from 2 or 3 would reach the shut cells 5 or 6.
        if (slot != 1 && !(locked && (slot == 2 || slot == 3))) {
            d = 1;
        }
    } else if (keys.right) {
        if (slot == 8) {
            // the last cell
        } else if (slot % 3 == 2) {
            // Right at a row's end goes to the start of the next row: 2 becomes 0 here, and the
            // step down makes it 3.
            slot -= 2;
            d = 1;
        } else if (locked && slot == 3) {
            // the cells past the centre stay shut
        } else {
            sound.playSe(Se::MENU_MOVE);
            slot = slot == 3 ? 5 : slot + 1;
        }
    } else if (keys.left) {
        if (slot == 0) {
            // the first cell
        } else if (slot % 3 == 0) {
            // The reverse wrap: 6 becomes 8 here, and the step up makes it 5.
            slot += 2;
            d = -1;
        } else {
            sound.playSe(Se::MENU_MOVE);
            slot = slot == 5 ? 3 : slot - 1;
        }
    } else if (keys.back) {
        sound.playSe(Se::BACK);
        // Takes slide off 0, and updateList counts it up to 20 before it accepts keys.
        ++slide;
        stageMode = false;
    } else if (keys.confirm) {
        sound.playSe(Se::DECIDE);
        exitTo = EXIT_STAGE;
        fade = -20;
        // Asked for as the fade-out begins, so the requests go out before the stage number is
        // returned.
        for (int picture : GAME_TEXTURES) {
            mServices->requestPicture(picture);
        }
        mServices->prepareGame();
    }
    const int row = slot / 3;
    // The row tests keep the result within 0 to 8: a step down starts from slot 5 at most.
    if (d != 0 && !(row == 0 && d == -1) && !(row == 2 && d == 1)) {
        sound.playSe(Se::MENU_MOVE);
        slot = std::min(slot + 3 * d, 8);
    }
}

} // namespace Sequence::Story
