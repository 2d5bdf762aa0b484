#pragma once

namespace Sequence::Story {

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

// The chapter screen's moving pieces, with the grid slid in by t (0 in the chapter list, 1 in a grid).
double slideRatio(int slide);
Point stageCardPosition(int slot, double t);
Point detailPanelPosition(double t);
Point gridPanelPosition(double t);
Point centreCellPosition(double t);
int chapterColumnX(
    double t); // the story picture; the chapter rows, marks and glow lie at fixed offsets from it
// The cursors' swing, unrounded, and the cursors' corners at rest.
double cursorSwing(unsigned frameCount);
Point chapterCursorPosition(int chapter, unsigned frameCount);
Point stageCursorPosition(int slot, unsigned frameCount);
// The character beside a stage: the number of its cell in the story's character sheet. The last chapter's
// second half, after its turn, has a partner of its own.
int characterCell(int stageNumber, bool lastChapterSecondHalf);

// A scene's title card and what lies behind it, by the intro counter (180 down to 0). Alphas 0 ... 255.
struct TitleCard {
    int titleAlpha;
    int veilAlpha;   // black over the chapter screen (or the scene, from frame 30 on)
    bool cardsShown; // the chapter screen's stage cards still show under the veil
    bool sceneShown; // the scene's own pieces are drawn
};
TitleCard titleCard(int introCount, int scene);

// The scene's fade factor (30 while running, the outro count while closing) as its pieces' alphas.
struct SceneAlphas {
    int veil;
    int background;
    int pieces;
};
SceneAlphas sceneAlphas(int outroCount);

// The speaker's offset for an action, by the line's action counter.
Point actionOffset(int action, int actionCount);

} // namespace Sequence::Story
