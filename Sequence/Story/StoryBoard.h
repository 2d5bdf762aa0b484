#pragma once

#include "Sequence/MenuKeys.h"
#include "Sequence/Story/Scene.h"

#include <vector>

namespace Sequence {
class ScreenServices;
struct StageEntry;
} // namespace Sequence

namespace Sequence::Story {

// Where the chapter screen goes once its fade-out has ended.
enum Exit { EXIT_NONE = 0, EXIT_STAGE = 2, EXIT_TITLE = -100, EXIT_ILLUST_1 = -101, EXIT_ILLUST_2 = -102 };

// The dialogue player's state for the scene being shown.
struct Dialogue {
    int number = -1; // the scene loaded, -1 between scenes
    Scene scene;
    int speech = 0;
    int line = 0;
    int introCount = 0;
    int actionCount = 0;
    int outroCount = -1; // -1 while running, then 30 down to 0
    int protagonistFace = -1;
    int partnerFace = -1;

    // The line on screen, or null in a scene without lines.
    const SceneLine* currentLine() const;
    // The speaker of the line on screen (NARRATION without one).
    int currentSpeaker() const;
};

// The chapter screen's state, shared by story mode's screens: the chapter list, a chapter's 3 x 3 grid, the
// slide between them, the fades, and the dialogue player drawn over it. Free of drawing.
class StoryBoard {
public:
    static constexpr int CHAPTERS = 6;
    static constexpr int SLOTS = 9;
    static constexpr int CENTRE = 4;

    // resume: back from a story game, on the grid cell stored in the services' selection.
    StoryBoard(bool resume, ScreenServices& services);
    ~StoryBoard();
    StoryBoard(const StoryBoard&) = delete;
    StoryBoard& operator=(const StoryBoard&) = delete;

    // One frame of the chapter screen. 0: stay; a stage number to play; -1 ... -8 a scene to show; or one of
    // the title and illustration exits.
    int update(const MenuKeys& keys);

    // The stage entry in a grid slot of the chapter, null for the centre or a missing stage.
    StageEntry* entryAt(int chapter, int slot) const;
    // Slots 5 ... 8 of the last chapter stay shut until three of its stages are cleared.
    bool isSlotLocked(int slot) const;
    int clearedInChapter(int chapter) const; // chapter 1 ... 6

    unsigned repeat[4] = {};
    int chapter = 0;
    int slot = 0;
    unsigned frameCount = 0;
    int slide = 20;
    bool stageMode = false;
    int fade = 20;
    int exitTo = EXIT_NONE;
    std::vector<StageEntry*> entries; // series 10 in list order
    StageEntry* selected = nullptr;
    Dialogue dialogue;
    // The first menu screen after a failed save says that the progress is not being kept.
    bool notSavedShown = false;

    ScreenServices& services() const { return *mServices; }

private:
    int updateList(const MenuKeys& keys);
    int updateGrid(const MenuKeys& keys);
    void select();
    void handleGridKeys(const MenuKeys& keys);

    ScreenServices* mServices;
};

} // namespace Sequence::Story
