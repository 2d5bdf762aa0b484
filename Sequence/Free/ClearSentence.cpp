/*
 * Lays out a stage's clear condition as a row of pictures and queues them for drawing.
 * clearSentence picks the parts by condition type, and a Sentence collects the pieces while its x
 * carries the pen position from one part to the next, so the parts must be called in reading
 * order. drawClearSentence then hands each piece to the drawer of its sheet.
 */
#include "Sequence/Free/ClearSentence.h"

#include "GAME/BoardCellDrawer.h"
#include "GAME/ClearType.h"
#include "Sequence/SpriteDrawer.h"

#include "SpriteCells.h"

#include <VuroZiv/Moji.h>

namespace Sequence::Free {

namespace {

namespace cc = Cells::game_clearcond;

constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t NUMBER_TINT = 0xFFFFEE5Eu;

// word places a picture without moving x, so its callers advance x themselves. The other methods
// move x past what they add, except for the last word of count, which ends the sentence.
class Sentence {
public:
    std::vector<SentencePiece> pieces;
    int x = 17;

    // A word picture of the clear-condition sheet at its own size.
    void word(int px, int py, const SpriteCell& cell) {
        pieces.push_back({SentencePiece::CLEARCOND, px, py, cell, cell.w, cell.h, WHITE, false});
    }

    // From x = 17, the number 7 goes at 17 and leaves x at 47; 42 goes at 22 and 42 and leaves 62;
    // 128 goes at 22, 42 and 64 and leaves 83. A number outside 0 to 999 adds nothing and leaves x
    // alone, so the next word closes up.
    void number(int v) {
        auto big = [&](int px, int d) {
            pieces.push_back({SentencePiece::CLEARCOND, px, 548, cc::DIGIT[d], 40, 30, NUMBER_TINT, false});
        };
        // The narrow cut of a figure, drawn narrower still.
        auto small = [&](int px, int d) {
            pieces.push_back(
                {SentencePiece::CLEARCOND, px, 548, cc::DIGIT_SMALL[d], 20, 30, NUMBER_TINT, false});
        };
        if (v < 0 || v >= 1000) {
            return; // no room for such a number
        }
        if (v <= 9) {
            big(x, v);
            x += 30;
        } else if (v <= 99) {
            small(x + 5, v / 10);
            small(x + 25, v % 10);
            x += 45;
        } else {
            small(x + 5, v / 100);
            small(x + 25, v / 10 % 10);
            small(x + 47, v % 10);
            x += 66;
        }
    }

    void objects(const ClearType& clear) {
        // The first empty entry ends the list. A two-character object from x = 17 puts tiles at 17
        // and 57; the next comma goes at 94 and the next object starts at 132.
        for (int i = 0; i < ClearType::OBJECT_COUNT && !clear.object[i].empty(); ++i) {
            if (i > 0) {
                word(x - 3, 548, cc::COMMA);
                x += 35;
            }
            const std::string& object = clear.object[i];
            // Two bytes make one character, and the bound leaves out an odd last byte.
            for (std::size_t k = 0; k + 1 < object.size(); k += 2) {
                const int moji = VuroZiv::Moji::code(static_cast<unsigned char>(object[k]),
                                                     static_cast<unsigned char>(object[k + 1]));
                pieces.push_back(
                    {SentencePiece::PANEL, x, 543, Cells::game_panel::TILE_2, 40, 42, WHITE, true});
                pieces.push_back(
                    {SentencePiece::MOJI, x, 543, BoardCells::glyphCell(moji), 40, 40, WHITE, false});
                x += 40;
            }
        }
    }

    void length(const ClearType& clear, bool typeFour) {
        if (clear.length == ClearType::SPECIAL_LENGTH) {
            word(x, 546, cc::SPECIAL_0);
            word(x + 33, 547, cc::SPECIAL_1);
            word(x + 66, 547, cc::SPECIAL_2);
            word(x + 99, 546, cc::SPECIAL_3);
            x += 133;
            return;
        }
        // Two or more goes unsaid. Otherwise, length 3 without orMore and without the shift, from
        // x = 17, puts the number at 17, its words at 47, 79 and 114 and the closing pair at 147
        // and 179, leaving x at 212.
        if (!(clear.length == 2 && clear.orMore)) {
            const int shift = typeFour ? 1 : 0;
            number(clear.length);
            word(x, 547, cc::MOJI_0);
            word(x + 32, 547, cc::MOJI_1);
            if (clear.orMore) {
                word(x + 67 + shift, 547, cc::ORMORE_0);
                word(x + 100 + shift, 546, cc::ORMORE_1);
                word(x + 133 + shift, 547, cc::NO_0);
                x += 162 + shift;
            } else {
                word(x + 67 + shift, 547, cc::NO_0);
                x += 97 + shift;
            }
        }
        word(x + 3, 546, cc::WORD_0);
        word(x + 35, 546, cc::WORD_1);
        x += 68;
    }

    void count(const ClearType& clear, bool typeThree) {
        word(x, 546, cc::WO_0);
        x += typeThree ? 35 : 33;
        number(clear.number);
        word(x, 548, cc::MAKE_0);
        word(x + 31, 547, cc::MAKE_1);
        x += 64;
        word(x, 547, cc::MAKE_2);
    }
};

} // namespace

std::vector<SentencePiece> clearSentence(const ClearType& clear) {
    Sentence s;
    switch (clear.type) {
    case ClearType::FILL_BOARD:
    case ClearType::FILL_STARS:
        s.word(17, 548, cc::ALL_0);
        s.word(48, 548, cc::ALL_1);
        s.word(81, 548, cc::ALL_2);
        s.word(115, 548, cc::ALL_3);
        if (clear.type == ClearType::FILL_BOARD) {
            s.word(148, 548, cc::FILL_0);
            s.word(180, 548, cc::FILL_1);
            s.word(210, 548, cc::FILL_2);
            s.word(242, 548, cc::FILL_3);
            s.word(274, 548, cc::FILL_4);
            s.word(306, 548, cc::FILL_5);
        } else {
            s.word(150, 545, cc::STAR);
            s.word(185, 548, cc::FILL_2);
            s.word(217, 548, cc::FILL_3);
            s.word(249, 548, cc::FILL_4);
            s.word(281, 548, cc::FILL_5);
        }
        break;
    case ClearType::WORDS_WITH_OBJECTS:
        s.objects(clear);
        s.word(s.x, 548, cc::CONTAIN_0);
        s.word(s.x + 30, 549, cc::CONTAIN_1);
        s.word(s.x + 60, 547, cc::CONTAIN_2);
        s.x += 90;
        s.length(clear, false);
        s.count(clear, true);
        break;
    case ClearType::WORDS_OF_LENGTH:
        s.length(clear, true);
        s.count(clear, false);
        break;
    case ClearType::ONE_WORD:
        s.objects(clear);
        s.count(clear, false);
        break;
    case ClearType::CHAIN:
        // Length 3 and number 2 put the figures at 17 and 180 and the closing words at 210, 243
        // and 276.
        s.number(clear.length);
        s.word(s.x, 548, cc::CHAIN_0);
        s.word(s.x + 33, 548, cc::CHAIN_1);
        s.word(s.x + 66, 548, cc::CHAIN_2);
        s.word(s.x + 99, 547, cc::WO_SHORT);
        s.x += 133;
        s.number(clear.number);
        s.word(s.x, 547, cc::ACHIEVE_0);
        s.word(s.x + 33, 546, cc::ACHIEVE_1);
        s.word(s.x + 66, 547, cc::ACHIEVE_2);
        break;
    default:
        break;
    }
    // pieces is a member of s, so a plain return would copy the vector.
    return std::move(s.pieces);
}

// The list's order holds only within one sheet. The caller must draw the panel drawer before the
// moji drawer, or the tiles cover the characters that stand on them.
void drawClearSentence(const ClearType& clear, SpriteDrawer& clearCond, SpriteDrawer& panel,
                       SpriteDrawer& moji) {
    for (const SentencePiece& piece : clearSentence(clear)) {
        SpriteDrawer& drawer = piece.sheet == SentencePiece::PANEL  ? panel
                               : piece.sheet == SentencePiece::MOJI ? moji
                                                                    : clearCond;
        drawSprite(piece.backdrop ? 0xFFFFFFFFu : 0u, drawer, piece.x, piece.y, piece.width, piece.height,
                   piece.cell, piece.color);
    }
}

} // namespace Sequence::Free
