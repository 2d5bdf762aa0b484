#pragma once

namespace Sequence {

// The menus' effects and voices by their id in the game's sound table.
enum MenuSound {
    SE_DECIDE = 1,
    SE_BACK = 2,
    SE_MENU_MOVE = 3,
    SE_VOICE_SERIES_SELECT = 39,
    SE_VOICE_STAGE_SELECT = 41,
};

// The music of the mode menus ("select2.ogg") and of story mode's chapter screen ("select1.ogg").
constexpr int kMenuMusic = 1;
constexpr int kStoryMusic = 0;

// The pictures a game needs, requested by a menu while it fades out.
constexpr int kGameTextures[] = {15, 16, 18, 19, 26, 20, 21, 22, 23, 24};

} // namespace Sequence
