#include "Sequence/Free/ClearSentence.h"

#include "GAME/BoardCellDrawer.h"
#include "GAME/ClearType.h"

#include <VuroZiv/Moji.h>

namespace Sequence::Free {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t NUMBER_TINT = 0xFFFFEE5Eu;

class Sentence {
public:
    std::vector<SentencePiece> pieces;
    int x = 17;

    // A word picture of the clear-condition sheet at its own size.
    void word(int px, int py, int sx, int sy, int w, int h) {
        pieces.push_back({SentencePiece::CLEARCOND, px, py, sx, sy, w, h, w, h, WHITE, false});
    }

    void number(int v) {
        auto big = [&](int px, int d) {
            pieces.push_back({SentencePiece::CLEARCOND, px, 548, d < 5 ? 40 : 0, 96 + 30 * (d % 5), 40, 30,
                              40, 30, NUMBER_TINT, false});
        };
        auto small = [&](int px, int d) {
            pieces.push_back({SentencePiece::CLEARCOND, px, 548, d < 5 ? 47 : 7, 96 + 30 * (d % 5), 24, 30,
                              20, 30, NUMBER_TINT, false});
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
        for (int i = 0; i < ClearType::OBJECT_COUNT && !clear.object[i].empty(); ++i) {
            if (i > 0) {
                word(x - 3, 548, 160, 188, 40, 31);
                x += 35;
            }
            const std::string& object = clear.object[i];
            for (std::size_t k = 0; k + 1 < object.size(); k += 2) {
                const int moji = VuroZiv::Moji::code(static_cast<unsigned char>(object[k]),
                                                     static_cast<unsigned char>(object[k + 1]));
                int glyphX = 0;
                int glyphY = 0;
                BoardCells::glyphCell(moji, glyphX, glyphY);
                pieces.push_back({SentencePiece::PANEL, x, 543, 1400, 218, 40, 42, 40, 42, WHITE, true});
                pieces.push_back({SentencePiece::MOJI, x, 543, glyphX, glyphY, BoardCells::GLYPH_CELL,
                                  BoardCells::GLYPH_CELL, 40, 40, WHITE, false});
                x += 40;
            }
        }
    }

    void length(const ClearType& clear, bool typeFour) {
        if (clear.length == ClearType::SPECIAL_LENGTH) {
            word(x, 546, 240, 0, 40, 33);
            word(x + 33, 547, 240, 33, 40, 32);
            word(x + 66, 547, 240, 65, 40, 32);
            word(x + 99, 546, 240, 97, 40, 33);
            x += 133;
            return;
        }
        if (!(clear.length == 2 && clear.orMore)) {
            const int shift = typeFour ? 1 : 0;
            number(clear.length);
            word(x, 547, 200, 124, 40, 32);
            word(x + 32, 547, 200, 157, 40, 32);
            if (clear.orMore) {
                word(x + 67 + shift, 547, 200, 189, 40, 30);
                word(x + 100 + shift, 546, 200, 220, 40, 30);
                word(x + 133 + shift, 547, 120, 91, 40, 31);
                x += 162 + shift;
            } else {
                word(x + 67 + shift, 547, 120, 91, 40, 31);
                x += 97 + shift;
            }
        }
        word(x + 3, 546, 120, 122, 40, 32);
        word(x + 35, 546, 120, 154, 40, 32);
        x += 68;
    }

    void count(const ClearType& clear, bool typeThree) {
        word(x, 546, 120, 187, 40, 32);
        x += typeThree ? 35 : 33;
        number(clear.number);
        word(x, 548, 80, 0, 40, 30);
        word(x + 31, 547, 80, 30, 40, 32);
        x += 64;
        word(x, 547, 80, 62, 40, 32);
    }
};

} // namespace

std::vector<SentencePiece> clearSentence(const ClearType& clear) {
    Sentence s;
    switch (clear.type) {
    case ClearType::FILL_BOARD:
    case ClearType::FILL_STARS:
        s.word(17, 548, 200, 0, 40, 32);
        s.word(48, 548, 200, 32, 40, 31);
        s.word(81, 548, 200, 63, 40, 30);
        s.word(115, 548, 200, 93, 40, 30);
        if (clear.type == ClearType::FILL_BOARD) {
            s.word(148, 548, 160, 0, 40, 30);
            s.word(180, 548, 160, 31, 40, 30);
            s.word(210, 548, 160, 63, 40, 32);
            s.word(242, 548, 160, 95, 40, 30);
            s.word(274, 548, 160, 127, 40, 30);
            s.word(306, 548, 160, 158, 40, 30);
        } else {
            s.word(150, 545, 80, 188, 40, 33);
            s.word(185, 548, 160, 63, 40, 32);
            s.word(217, 548, 160, 95, 40, 30);
            s.word(249, 548, 160, 127, 40, 30);
            s.word(281, 548, 160, 158, 40, 30);
        }
        break;
    case ClearType::WORDS_WITH_OBJECTS:
        s.objects(clear);
        s.word(s.x, 548, 120, 0, 40, 31);
        s.word(s.x + 30, 549, 120, 31, 40, 28);
        s.word(s.x + 60, 547, 120, 59, 40, 31);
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
        s.number(clear.length);
        s.word(s.x, 548, 80, 94, 40, 31);
        s.word(s.x + 33, 548, 80, 126, 40, 31);
        s.word(s.x + 66, 548, 80, 158, 40, 31);
        s.word(s.x + 99, 547, 160, 62, 40, 31);
        s.x += 133;
        s.number(clear.number);
        s.word(s.x, 547, 40, 0, 40, 31);
        s.word(s.x + 33, 546, 40, 31, 40, 33);
        s.word(s.x + 66, 547, 40, 64, 40, 31);
        break;
    default:
        break;
    }
    return std::move(s.pieces);
}

} // namespace Sequence::Free
