#include "MusicCredits.h"

#include <VuroZiv/Assert.h>

namespace {

// ---------------------------------------------------------------------------------------------------------
// THE MUSIC CREDIT TABLE. One entry per music index (0 … 12): the menu tracks 0 and 1 stay empty; each stage
// track (2 … 12, files m03 … m13) is "タイトル：" + title, a line feed, "アレンジ：" + arranger. The texts
// must name the music that content/sound builds into data0.dat; keep the two in step.
// ---------------------------------------------------------------------------------------------------------
const char* const CREDITS[13] = {
    "",                                                                  // 0  select1.ogg
    "",                                                                  // 1  select2.ogg
    "タイトル：さくらさくら\nアレンジ：ヴェルモラ サウンド班",           // 2  m03.ogg
    "タイトル：歓喜の歌\nアレンジ：ヴェルモラ サウンド班",               // 3  m04.ogg
    "タイトル：きらきら星\nアレンジ：ヴェルモラ サウンド班",             // 4  m05.ogg
    "タイトル：グリーンスリーブス\nアレンジ：ヴェルモラ サウンド班",     // 5  m06.ogg
    "タイトル：聖者の行進\nアレンジ：ヴェルモラ サウンド班",             // 6  m07.ogg
    "タイトル：山の魔王の宮殿にて\nアレンジ：ヴェルモラ サウンド班",     // 7  m08.ogg
    "タイトル：ヤンキー・ドゥードゥル\nアレンジ：ヴェルモラ サウンド班", // 8  m09.ogg
    "タイトル：メヌエット ト長調\nアレンジ：ヴェルモラ サウンド班",      // 9  m10.ogg
    "タイトル：カノン\nアレンジ：ヴェルモラ サウンド班",                 // 10 m11.ogg
    "タイトル：アメイジング・グレイス\nアレンジ：ヴェルモラ サウンド班", // 11 m12.ogg
    "タイトル：蛍の光\nアレンジ：ヴェルモラ サウンド班",                 // 12 m13.ogg
};

} // namespace

const char* musicCreditText(int index) {
    VZ_ASSERT(index >= 0 && index < 13 && "musicCreditText() : no such music.");
    return CREDITS[index];
}
