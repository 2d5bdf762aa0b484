#pragma once

#include "Sequence/Textures.h"

namespace Sequence::Story {

// The pictures the chapter screen draws from while story mode runs.
constexpr int BOARD_PICTURES[] = {Tex::STORY, Tex::SELECTOR, Tex::THUMBS_STORY, Tex::CLEAR_COND,
                                  Tex::PANEL, Tex::MOJI,     Tex::STORY_CHARA,  Tex::DUMMY};

// The background and partner sheet of a dialogue scene (0 ... 8); later numbers take the ending's.
struct ScenePictures {
    int background;
    int partner;
};
constexpr ScenePictures scenePictures(int scene) {
    constexpr int BACKGROUND[] = {0, 1, 2, 3, 4, 5, 6, 7, 7};
    constexpr int PARTNER[] = {1, 2, 3, 4, 5, 6, 1, 7, 1};
    const int i = scene < 0 ? 0 : scene > 8 ? 8 : scene;
    return {Tex::SCENE_BACK_0 + BACKGROUND[i], Tex::PARTNER_1 + PARTNER[i] - 1};
}

} // namespace Sequence::Story
