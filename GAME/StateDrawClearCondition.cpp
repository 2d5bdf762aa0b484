// The clear-condition panel at the right edge of the game screens: what the stage asks for and how many hits
// are still needed, built from labels and digits of the clear-condition picture.
#include "GAME/BoardCellDrawer.h"
#include "GAME/State.h"
#include "GAME/StateDrawer.h"
#include "GAME/StateDrawerParts.h"
#include "SpriteCells.h"

#include <VuroZiv/Moji.h>

#include <vector>

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t DIGIT_TINT = 0xFFFFEE5Eu;

// Moji codes of a Shift-JIS string, one per double-byte character.
std::vector<int> characters(const std::string& bytes) {
    std::vector<int> out;
    // Stepping by two requires double-byte characters throughout, as a single-byte one would shift
    // the pairs after it. An odd last byte is left out.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out.push_back(VuroZiv::Moji::code(bytes.data() + i));
    }
    return out;
}

} // namespace

// Picks the list of x positions by the number of digits and moves the number left by shift. A null
// list leaves numbers of that length undrawn, as are negative ones and those from 1000 up. One
// digit uses the big picture, two or three the small one.
void StateDrawer::queueNumber(int value, int y, const int* xsFor1, const int* xsFor2, const int* xsFor3,
                              int shift) {
    if (value < 0) {
        return;
    }
    if (value < 10) {
        queueBigDigit(value, xsFor1[0] - shift, y, DIGIT_TINT);
    } else if (value < 100) {
        if (xsFor2) {
            queueSmallDigit(value / 10, xsFor2[0] - shift, y, 20, DIGIT_TINT);
            queueSmallDigit(value % 10, xsFor2[1] - shift, y, 20, DIGIT_TINT);
        }
    } else if (value < 1000) {
        if (xsFor3) {
            // 345 splits into 345 / 100 = 3, 34 % 10 = 4 and 345 % 10 = 5.
            queueSmallDigit(value / 100, xsFor3[0] - shift, y, 20, DIGIT_TINT);
            queueSmallDigit(value / 10 % 10, xsFor3[1] - shift, y, 20, DIGIT_TINT);
            queueSmallDigit(value % 10, xsFor3[2] - shift, y, 20, DIGIT_TINT);
        }
    }
}

// Places the characters downwards, step pixels apart. lastY receives the y of the last tile and
// keeps its old value for an empty string. The tile and its character go to different drawers, and
// flushCommon draws panel1 before moji1.
void StateDrawer::queueObjectTiles(const std::string& object, int x, int y, int step, int& lastY) {
    for (int moji : characters(object)) {
        drawSprite(WHITE, mDrawers->panel1, x, y, Cells::game_panel::TILE_2, WHITE);
        drawSprite(0, mDrawers->moji1, x, y, 40, 40, BoardCells::glyphCell(moji), WHITE);
        lastY = y;
        y += step;
    }
}

void StateDrawer::queueClearCondition(const State& state) {
    SpriteDrawer& panel = mDrawers->clearCond;
    namespace C = Cells::game_clearcond;
    auto label = [&panel](int x, int y, const SpriteCell& cell) { drawSprite(0, panel, x, y, cell); };
    const ClearType& clear = state.mClearType;
    switch (clear.type) {
    case ClearType::FILL_BOARD:
        label(730, 75, C::COL_ALL);
        label(690, 105, C::COL_FILL);
        break;
    case ClearType::FILL_STARS:
        label(730, 75, C::COL_ALL);
        label(690, 105, C::COL_STAR);
        label(690, 138, C::COL_FILL_TAIL);
        break;
    case ClearType::WORDS_WITH_OBJECTS: {
        int y = 75;
        // Starts at the top, so the label below has a place even if no object is set.
        int lastY = y;
        bool first = true;
        for (const std::string& object : clear.object) {
            if (object.empty()) {
                continue;
            }
            if (!first) {
                // With objects of one and two characters the tiles stand at 75, 152 and 192, the
                // comma at 115 and the closing label at 192 + 80 = 272.
                label(750, y, C::COMMA);
                y += 37;
            }
            first = false;
            queueObjectTiles(object, 750, y, 40, lastY);
            // queueObjectTiles works on its own copy of y, so the column has to be advanced here
            // too.
            y += 40 * static_cast<int>(characters(object).size());
        }
        label(750, lastY + 80, C::COL_CONTAIN);
        // Tested first because SPECIAL_LENGTH is a marker, not a number to draw. Two or more has
        // one label of its own in place of digit and suffix.
        if (clear.length == ClearType::SPECIAL_LENGTH) {
            label(705, 108, C::COL_SPECIAL);
            label(705, 238, C::COL_WO_2);
        } else if (clear.length == 2 && clear.orMore) {
            label(705, 108, C::COL_WORD_WO);
        } else {
            // Keeps the index into the digit pictures within 0 to 9; a longer length gets no digit
            // here.
            if (clear.length >= 0 && clear.length < 10) {
                queueBigDigit(clear.length, 705, 108, DIGIT_TINT);
            }
            label(705, 140, C::COL_MOJI);
            if (clear.orMore) {
                label(705, 205, C::COL_ORMORE);
            }
            // With the or-more label in between, the last label moves down by 63 pixels.
            label(705, clear.orMore ? 268 : 205, C::COL_NO_WORD_WO);
        }
        static constexpr int ONE[] = {665};
        static constexpr int TWO[] = {665, 685};
        // Without a list for three digits, a count from 100 up is not drawn in this layout.
        queueNumber(clear.number, 138, ONE, TWO, nullptr, 0);
        label(665, 170, C::COL_MAKE);
        break;
    }
    case ClearType::WORDS_OF_LENGTH: {
        if (clear.length == ClearType::SPECIAL_LENGTH) {
            label(730, 78, C::COL_SPECIAL);
            label(730, 208, C::COL_WO_2);
        } else if (clear.length == 2 && clear.orMore) {
            label(730, 78, C::COL_WORD_WO);
        } else {
            static constexpr int ONE[] = {730};
            static constexpr int TWO[] = {730, 750};
            queueNumber(clear.length, 78, ONE, TWO, nullptr, 0);
            label(730, 110, C::COL_MOJI);
            if (clear.orMore) {
                label(730, 175, C::COL_ORMORE);
            }
            label(730, clear.orMore ? 240 : 175, C::COL_NO_WORD_WO);
        }
        static constexpr int ONE[] = {685};
        static constexpr int TWO[] = {685, 705};
        static constexpr int THREE[] = {675, 695, 715};
        queueNumber(clear.number, 108, ONE, TWO, THREE, 0);
        label(685, 140, C::COL_MAKE);
        break;
    }
    case ClearType::ONE_WORD: {
        const std::vector<int> word = characters(clear.object[0]);
        const int n = static_cast<int>(word.size());
        // From seven characters on, the word moves 10 pixels right and the columns beside it move
        // left, which makes room for a second column.
        const int f = n <= 6 ? 0 : 10;
        for (int k = 0; k < n; ++k) {
            // From the eighth character on, a second column to the left.
            const int x = 740 + f - (k >= 7 ? 40 : 0);
            // The eighth character, k = 7, comes to 75 + 280 - 280 = 75, level with the first.
            const int y = 75 + 40 * k - (k >= 7 ? 280 : 0);
            int lastY = 0;
            // Passes one double-byte character at a time, since the column can change between
            // them; the returned lastY is not needed.
            queueObjectTiles(clear.object[0].substr(2 * k, 2), x, y, 40, lastY);
        }
        // Follows the last character: six give y = 320 in the first column. Seven fill that
        // column, so the label starts the second at x = 710, y = 80; with eight it stands at 120,
        // under the eighth character.
        label(740 - 3 * f, 40 * n - 28 * f + 80, C::COL_WO);
        static constexpr int ONE[] = {685};
        static constexpr int TWO[] = {685, 705};
        static constexpr int THREE[] = {675, 695, 715};
        queueNumber(clear.number, 108, ONE, TWO, THREE, 2 * f);
        label(685 - 2 * f, 140, C::COL_MAKE);
        break;
    }
    case ClearType::CHAIN: {
        static constexpr int LENGTH_ONE[] = {730};
        static constexpr int LENGTH_TWO[] = {730, 750};
        static constexpr int LENGTH_THREE[] = {720, 740, 760};
        // In this type the length is the chain to reach and the number below is how often.
        queueNumber(clear.length, 78, LENGTH_ONE, LENGTH_TWO, LENGTH_THREE, 0);
        label(730, 110, C::COL_CHAIN);
        label(730, 205, C::COL_WO);
        static constexpr int ONE[] = {690};
        static constexpr int TWO[] = {690, 710};
        static constexpr int THREE[] = {680, 700, 720};
        queueNumber(clear.number, 108, ONE, TWO, THREE, 0);
        label(690, 140, C::COL_ACHIEVE);
        break;
    }
    default:
        break;
    }
}
