/*
 * Ties each picture number to the path it is read from, at compile time. The enum hands out the
 * numbers, TEXTURE_PATHS repeats each one beside its path, and two static_asserts compare them, so
 * a row that is missing, surplus or out of place stops the build. At run time the row position is
 * what counts: TextureBank looks a path up by position and sizes its entries by COUNT.
 */
#pragma once

#include <cstddef>
#include <string_view>

namespace Sequence {

// Every picture of the start-up texture table by its index. The indexes are the rows of TEXTURE_PATHS below,
// which carry them so that a static_assert keeps names and paths in step.
namespace Tex {
// The numbers run from 0 without gaps, and the first name of a family reserves a block: THUMBS_1
// is 5, so its ten sheets take 5 ... 14 and BACKGROUND is 15. The other members are reached by
// adding to the first name, so a longer family needs the offset of the name after it raised as
// well as new rows in the table.
enum : int {
    DUMMY,
    TITLE,
    STORY,
    FREE,
    TUTORIAL,
    THUMBS_1, // the thumbnail sheets of series 1 ... 10 follow
    BACKGROUND = THUMBS_1 + 10,
    BALLOON,
    HOLDER,
    HOLDER_BG,
    FOUND,
    PANEL,
    MOJI,
    DIC,
    CLEAR_COND,
    PAUSE,
    SELECTOR,
    WALL,
    PORTRAIT,
    FREE_CHARA_1, // the characters of free-mode series 1 ... 8 follow
    // 28 + 8 = 36. It has the same path as DUMMY but an entry of its own, loaded and released
    // separately.
    SPARE_DUMMY = FREE_CHARA_1 + 8,
    STORY_CHARA,
    SCENE_TITLE,
    SCENE_BACK_0,                 // the dialogue backgrounds 0 ... 7 follow
    // 39 + 8 = 47. Backgrounds count from 0 and speakers from 1: background n is SCENE_BACK_0 + n,
    // but speaker n is PARTNER_1 + n - 1.
    PARTNER_1 = SCENE_BACK_0 + 8, // the sheets of story speakers 1 ... 7 follow
    ILLUST_1 = PARTNER_1 + 7,
    ILLUST_2,
    LOADING, // the loading screen's own small picture: its first frame draws only that
    // One more than the last picture, 57 here, so a new picture goes above this line.
    COUNT,
    // A second name for 5 + 9 = 14, not another picture. With its explicit value after COUNT it
    // leaves COUNT alone; a name added below it without a value would become 15, the number of
    // BACKGROUND.
    THUMBS_STORY = THUMBS_1 + 9, // story mode's stages are series 10
};
} // namespace Tex

struct TexturePath {
    int index;
    // Must view a string literal to its end, since TextureBank::path() passes on data() as a C
    // string.
    std::string_view path;
};

// One row per number in enum order, the +n rows of a family included; inline makes all source
// files share a single table.
inline constexpr TexturePath TEXTURE_PATHS[] = {
    {Tex::DUMMY, "data/image/dummy.dds"},
    {Tex::TITLE, "data/image/sequence/title.dds"},
    {Tex::STORY, "data/image/sequence/story.dds"},
    {Tex::FREE, "data/image/sequence/free.dds"},
    {Tex::TUTORIAL, "data/image/sequence/tutorial.dds"},
    {Tex::THUMBS_1, "data/image/sequence/thumbs/1.dds"},
    {Tex::THUMBS_1 + 1, "data/image/sequence/thumbs/2.dds"},
    {Tex::THUMBS_1 + 2, "data/image/sequence/thumbs/3.dds"},
    {Tex::THUMBS_1 + 3, "data/image/sequence/thumbs/4.dds"},
    {Tex::THUMBS_1 + 4, "data/image/sequence/thumbs/5.dds"},
    {Tex::THUMBS_1 + 5, "data/image/sequence/thumbs/6.dds"},
    {Tex::THUMBS_1 + 6, "data/image/sequence/thumbs/7.dds"},
    {Tex::THUMBS_1 + 7, "data/image/sequence/thumbs/8.dds"},
    {Tex::THUMBS_1 + 8, "data/image/sequence/thumbs/9.dds"},
    {Tex::THUMBS_1 + 9, "data/image/sequence/thumbs/10.dds"},
    {Tex::BACKGROUND, "data/image/game/background.dds"},
    {Tex::BALLOON, "data/image/game/balloon.dds"},
    {Tex::HOLDER, "data/image/game/holder.dds"},
    {Tex::HOLDER_BG, "data/image/game/holderbg.dds"},
    {Tex::FOUND, "data/image/game/found.dds"},
    {Tex::PANEL, "data/image/game/panel.dds"},
    {Tex::MOJI, "data/image/game/moji.dds"},
    {Tex::DIC, "data/image/game/dic.dds"},
    {Tex::CLEAR_COND, "data/image/game/clearcond.dds"},
    {Tex::PAUSE, "data/image/game/pause.dds"},
    {Tex::SELECTOR, "data/image/game/selector.dds"},
    {Tex::WALL, "data/image/game/wall/wall1.dds"},
    {Tex::PORTRAIT, "data/image/chara/rinme.dds"},
    {Tex::FREE_CHARA_1, "data/image/chara/free1.dds"},
    {Tex::FREE_CHARA_1 + 1, "data/image/chara/free2.dds"},
    {Tex::FREE_CHARA_1 + 2, "data/image/chara/free3.dds"},
    {Tex::FREE_CHARA_1 + 3, "data/image/chara/free4.dds"},
    {Tex::FREE_CHARA_1 + 4, "data/image/chara/free5.dds"},
    {Tex::FREE_CHARA_1 + 5, "data/image/chara/free6.dds"},
    {Tex::FREE_CHARA_1 + 6, "data/image/chara/free7.dds"},
    {Tex::FREE_CHARA_1 + 7, "data/image/chara/free8.dds"},
    {Tex::SPARE_DUMMY, "data/image/dummy.dds"},
    {Tex::STORY_CHARA, "data/image/chara/storychara.dds"},
    {Tex::SCENE_TITLE, "data/image/sequence/storyback/storytitle.dds"},
    {Tex::SCENE_BACK_0, "data/image/sequence/storyback/storyback0.dds"},
    {Tex::SCENE_BACK_0 + 1, "data/image/sequence/storyback/storyback1.dds"},
    {Tex::SCENE_BACK_0 + 2, "data/image/sequence/storyback/storyback2.dds"},
    {Tex::SCENE_BACK_0 + 3, "data/image/sequence/storyback/storyback3.dds"},
    {Tex::SCENE_BACK_0 + 4, "data/image/sequence/storyback/storyback4.dds"},
    {Tex::SCENE_BACK_0 + 5, "data/image/sequence/storyback/storyback5.dds"},
    {Tex::SCENE_BACK_0 + 6, "data/image/sequence/storyback/storyback6.dds"},
    {Tex::SCENE_BACK_0 + 7, "data/image/sequence/storyback/storyback7.dds"},
    {Tex::PARTNER_1, "data/image/chara/01sobe.dds"},
    {Tex::PARTNER_1 + 1, "data/image/chara/02karuno.dds"},
    {Tex::PARTNER_1 + 2, "data/image/chara/03yuchika.dds"},
    {Tex::PARTNER_1 + 3, "data/image/chara/04tamikaze.dds"},
    {Tex::PARTNER_1 + 4, "data/image/chara/05horone.dds"},
    {Tex::PARTNER_1 + 5, "data/image/chara/06penji.dds"},
    {Tex::PARTNER_1 + 6, "data/image/chara/07rokube.dds"},
    {Tex::ILLUST_1, "data/image/sequence/clearillust1.dds"},
    {Tex::ILLUST_2, "data/image/sequence/clearillust2.dds"},
    {Tex::LOADING, "data/image/sequence/loading.dds"},
};

// The pictures a game needs, requested by a menu while it fades out.
constexpr int GAME_TEXTURES[] = {Tex::BACKGROUND, Tex::BALLOON, Tex::HOLDER_BG, Tex::FOUND,
                                 Tex::WALL,       Tex::PANEL,   Tex::MOJI,      Tex::DIC,
                                 Tex::CLEAR_COND, Tex::PAUSE,   Tex::HOLDER,    Tex::PORTRAIT};

namespace TextureTableCheck {
// Compares each row's index with its position. With FOUND (19) and PANEL (20) swapped, row 19
// would carry 20 and the result would be false.
constexpr bool indexesFollowTheRows() {
    for (std::size_t i = 0; i < std::size(TEXTURE_PATHS); ++i) {
        if (TEXTURE_PATHS[i].index != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
} // namespace TextureTableCheck

// Catches a row missing at the end, which the order check alone would pass because the remaining
// rows still match.
static_assert(std::size(TEXTURE_PATHS) == Tex::COUNT, "every picture index needs its path in TEXTURE_PATHS");
// Catches swapped rows, which leave the count right.
static_assert(TextureTableCheck::indexesFollowTheRows(), "TEXTURE_PATHS rows must be in index order");

} // namespace Sequence
