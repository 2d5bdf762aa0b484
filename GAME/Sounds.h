#pragma once

#include <cstddef>
#include <string_view>

// Every effect and voice by its id in the game's sound table. The ids are the order of SOUND_NAMES below,
// which the static_assert keeps in step, so an id can be read off one line and never spelled as a number.
namespace Se {
enum : int {
    TITLE_VOICE,
    DECIDE,
    BACK,
    MENU_MOVE,
    TEN_SECONDS,
    THIRTY_SECONDS,
    BACK_MOVE,
    CANNOT_PUT,
    COUNTDOWN,
    GRAB,
    MOVE,
    RELEASE,
    ROTATE,
    SUPER_SCROLL,
    SCORED,
    CLEAR_CONDITION,
    STAGE_CLEAR,
    TIME_UP,
    VOICE_GAME_OVER,
    VOICE_HIGH_SCORE,
    VOICE_KAKUNI,
    VOICE_NO_PLACE,
    VOICE_NOT_MUCH_TIME,
    VOICE_READY,
    VOICE_CHAIN_BAYOEEEN,
    VOICE_CHAIN_MANY1,
    VOICE_CHAIN_MANY2,
    VOICE_CHAIN_MANY3,
    VOICE_CHAIN2,
    VOICE_CHAIN4,
    VOICE_CHAIN6,
    VOICE_CHAIN8,
    VOICE_CHAIN10,
    VOICE_CHAIN15,
    VOICE_CHAIN20,
    VOICE_CHAIN30,
    VOICE_CHAIN50,
    VOICE_CHAIN100,
    VOICE_CHAIN200,
    VOICE_SERIES_SELECT,
    VOICE_STAGE_CLEAR,
    VOICE_STAGE_SELECT,
    VOICE_STORY_MODE,
    VOICE_FREE_MODE,
    VOICE_TUTORIAL,
    COUNT
};
} // namespace Se

// The music tracks by index: the two menu tracks, then the stage tracks, whose stage music number n plays
// index n - 1.
namespace Bgm {
enum : int {
    STORY_MENU,
    MENU,
    FIRST_STAGE_TRACK,
    COUNT = 13,
};
constexpr int forStageMusic(int musicNumber) {
    return musicNumber - 1;
}
} // namespace Bgm

struct SoundName {
    int id;
    std::string_view file; // under "data/sound/se/"
};

// The one table of effect and voice files, indexed by id.
inline constexpr SoundName SOUND_NAMES[] = {
    {Se::TITLE_VOICE, "voice/title.ogg"},
    {Se::DECIDE, "decide.ogg"},
    {Se::BACK, "back.ogg"},
    {Se::MENU_MOVE, "menumove.ogg"},
    {Se::TEN_SECONDS, "10sec.ogg"},
    {Se::THIRTY_SECONDS, "30sec.ogg"},
    {Se::BACK_MOVE, "backmove.ogg"},
    {Se::CANNOT_PUT, "cannotput.ogg"},
    {Se::COUNTDOWN, "countdown.ogg"},
    {Se::GRAB, "grab.ogg"},
    {Se::MOVE, "move.ogg"},
    {Se::RELEASE, "release.ogg"},
    {Se::ROTATE, "rotate.ogg"},
    {Se::SUPER_SCROLL, "superscroll.ogg"},
    {Se::SCORED, "scored.ogg"},
    {Se::CLEAR_CONDITION, "clearcond.ogg"},
    {Se::STAGE_CLEAR, "stageclear.ogg"},
    {Se::TIME_UP, "timeup.ogg"},
    {Se::VOICE_GAME_OVER, "voice/gameover.ogg"},
    {Se::VOICE_HIGH_SCORE, "voice/hiscore.ogg"},
    {Se::VOICE_KAKUNI, "voice/kakuni.ogg"},
    {Se::VOICE_NO_PLACE, "voice/noplace.ogg"},
    {Se::VOICE_NOT_MUCH_TIME, "voice/notime.ogg"},
    {Se::VOICE_READY, "voice/ready.ogg"},
    {Se::VOICE_CHAIN_BAYOEEEN, "voice/rensa_bayoeeen.ogg"},
    {Se::VOICE_CHAIN_MANY1, "voice/rensa_many1.ogg"},
    {Se::VOICE_CHAIN_MANY2, "voice/rensa_many2.ogg"},
    {Se::VOICE_CHAIN_MANY3, "voice/rensa_many3.ogg"},
    {Se::VOICE_CHAIN2, "voice/rensa2.ogg"},
    {Se::VOICE_CHAIN4, "voice/rensa4.ogg"},
    {Se::VOICE_CHAIN6, "voice/rensa6.ogg"},
    {Se::VOICE_CHAIN8, "voice/rensa8.ogg"},
    {Se::VOICE_CHAIN10, "voice/rensa10.ogg"},
    {Se::VOICE_CHAIN15, "voice/rensa15.ogg"},
    {Se::VOICE_CHAIN20, "voice/rensa20.ogg"},
    {Se::VOICE_CHAIN30, "voice/rensa30.ogg"},
    {Se::VOICE_CHAIN50, "voice/rensa50.ogg"},
    {Se::VOICE_CHAIN100, "voice/rensa100.ogg"},
    {Se::VOICE_CHAIN200, "voice/rensa200.ogg"},
    {Se::VOICE_SERIES_SELECT, "voice/seriesselect.ogg"},
    {Se::VOICE_STAGE_CLEAR, "voice/stageclear.ogg"},
    {Se::VOICE_STAGE_SELECT, "voice/stageselect.ogg"},
    {Se::VOICE_STORY_MODE, "voice/storymode.ogg"},
    {Se::VOICE_FREE_MODE, "voice/tokotonmode.ogg"},
    {Se::VOICE_TUTORIAL, "voice/tutorial.ogg"},
};

// The music files, indexed by track.
inline constexpr std::string_view MUSIC_FILES[] = {
    "data/sound/bgm/select1.ogg", "data/sound/bgm/select2.ogg", "data/sound/bgm/m03.ogg",
    "data/sound/bgm/m04.ogg",     "data/sound/bgm/m05.ogg",     "data/sound/bgm/m06.ogg",
    "data/sound/bgm/m07.ogg",     "data/sound/bgm/m08.ogg",     "data/sound/bgm/m09.ogg",
    "data/sound/bgm/m10.ogg",     "data/sound/bgm/m11.ogg",     "data/sound/bgm/m12.ogg",
    "data/sound/bgm/m13.ogg",
};

namespace SoundTableCheck {
constexpr bool idsFollowTheRows() {
    for (std::size_t i = 0; i < std::size(SOUND_NAMES); ++i) {
        if (SOUND_NAMES[i].id != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
} // namespace SoundTableCheck

static_assert(std::size(SOUND_NAMES) == Se::COUNT, "every effect id needs its file in SOUND_NAMES");
static_assert(SoundTableCheck::idsFollowTheRows(), "SOUND_NAMES rows must be in id order");
static_assert(std::size(MUSIC_FILES) == Bgm::COUNT, "every track needs its file in MUSIC_FILES");
static_assert(Bgm::forStageMusic(3) == Bgm::FIRST_STAGE_TRACK);
