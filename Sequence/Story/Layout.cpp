/*
 * Turns counters into pixel positions and alpha values by plain arithmetic. Nothing is kept
 * between calls, so the same frame count, slide or dialogue counter gives the same result.
 * slideRatio turns the board's slide count into the t that the panel and card functions take, and
 * the two cursor functions share cursorSwing.
 */
#include "Sequence/Story/Layout.h"

#include <cmath>
#include <cstdlib>

namespace Sequence::Story {

// The count runs against the ratio: slide 20 gives 0, 5 gives 0.75 and 0 gives 1.
double slideRatio(int slide) {
    return (20 - slide) / 20.0;
}

Point stageCardPosition(int slot, double t) {
    const int column = slot % 3;
    const int row = slot / 3;
    return {static_cast<int>(93 * column + 89 + 373 * t), 83 * row - static_cast<int>(74 * t - 185)};
}

Point detailPanelPosition(double t) {
    return {static_cast<int>(400 * t - 362), 97};
}

Point gridPanelPosition(double t) {
    return {static_cast<int>(373 * t + 74), static_cast<int>(170 - 74 * t)};
}

Point centreCellPosition(double t) {
    return {static_cast<int>(373 * t + 182), static_cast<int>(269 - 74 * t)};
}

int chapterColumnX(double t) {
    return static_cast<int>(365 * t + 450);
}

// The absolute sine keeps the swing between 0 and 18, so cursors move only one way from their rest
// corner, about once every 31 frames.
double cursorSwing(unsigned frameCount) {
    return 18.0 * std::sqrt(std::fabs(std::sin(frameCount / 10.0)));
}

Point chapterCursorPosition(int chapter, unsigned frameCount) {
    return {static_cast<int>(441 - cursorSwing(frameCount)), 150 + 51 * chapter};
}

Point stageCursorPosition(int slot, unsigned frameCount) {
    const double q = 2 * cursorSwing(frameCount) / 3;
    return {static_cast<int>(440 + 93 * (slot % 3) - q), static_cast<int>(91 + 83 * (slot / 3) - q)};
}

int characterCell(int stageNumber, bool lastChapterSecondHalf) {
    return lastChapterSecondHalf ? 7 : (stageNumber / 10) % 10;
}

TitleCard titleCard(int introCount, int scene) {
    TitleCard card{};
    card.cardsShown = introCount > 150;
    card.sceneShown = introCount < 150;
    // At 180 the title alpha is 256 - 255 = 1, and at 151 it is 248. At exactly 150 neither the
    // cards nor the scene shows, under a full veil.
    if (introCount > 150) {
        card.titleAlpha = 256 - (introCount - 150) * 255 / 30;
        card.veilAlpha = scene == 0 ? 255 : card.titleAlpha;
    } else if (introCount > 30) {
        card.titleAlpha = 255;
        card.veilAlpha = 255;
    } else {
        card.titleAlpha = introCount * 255 / 30;
        card.veilAlpha = card.titleAlpha;
    }
    return card;
}

SceneAlphas sceneAlphas(int outroCount) {
    // A negative count means the scene is not closing and gives the full 153, 204 and 255.
    const int f = outroCount < 0 ? 30 : outroCount;
    return {153 * f / 30, 204 * f / 30, 255 * f / 30};
}

Point actionOffset(int action, int a) {
    // A triangle wave of period 10 between 0 and -10: a = 59 gives -2, a = 55 gives -10.
    const int shake = std::abs(10 - 2 * ((60 - a) % 10)) - 10;
    switch (action) {
    case 1:
        return {0, a > 50 && a < 60 ? std::abs(2 * a - 110) - 10 : 0};
    case 2:
        return {0, a > 20 && a < 60 ? shake : 0};
    case 3:
        return {a > 50 && a < 60 ? 60 - a : 0, 0};
    case 4:
        return {a > 20 && a < 60 ? shake : 0, 0};
    case 5:
        return {4 * a, 0};
    case 6:
        return {-4 * a, 0};
    default:
        return {0, 0};
    }
}

} // namespace Sequence::Story
