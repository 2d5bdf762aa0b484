#pragma once

namespace Sequence::Story {

// Story mode's pictures by their index in the game's picture table.
enum Picture {
    PIC_DUMMY = 0,
    PIC_STORY = 2,
    PIC_THUMBS = 14,
    PIC_FOUND = 19,
    PIC_PANEL = 20,
    PIC_MOJI = 21,
    PIC_CLEARCOND = 23,
    PIC_SELECTOR = 25,
    PIC_PROTAGONIST = 27,
    PIC_STORYCHARA = 37,
    PIC_SCENE_TITLE = 38,
    PIC_BACKGROUND_0 = 39, // storyback0 ... storyback7 follow
    PIC_PARTNER_1 = 47,    // the sheets of speakers 1 ... 7 follow
    PIC_ILLUST_1 = 54,
    PIC_ILLUST_2 = 55,
};

// The pictures the chapter screen draws from while story mode runs.
constexpr int kBoardPictures[] = {PIC_STORY, PIC_SELECTOR, PIC_THUMBS,     PIC_CLEARCOND,
                                  PIC_PANEL, PIC_MOJI,     PIC_STORYCHARA, PIC_DUMMY};

// The background and partner sheet of a dialogue scene (0 ... 8); later numbers take the ending's.
struct ScenePictures {
    int background;
    int partner;
};
constexpr ScenePictures scenePictures(int scene) {
    constexpr int kBackground[] = {0, 1, 2, 3, 4, 5, 6, 7, 7};
    constexpr int kPartner[] = {1, 2, 3, 4, 5, 6, 1, 7, 1};
    const int i = scene < 0 ? 0 : scene > 8 ? 8 : scene;
    return {PIC_BACKGROUND_0 + kBackground[i], PIC_PARTNER_1 + kPartner[i] - 1};
}

} // namespace Sequence::Story
