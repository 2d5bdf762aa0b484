#pragma once

#include "GAME/FoundWord.h"
#include "GAME/Position.h"

#include <vector>

class Dictionary;
class WordSearch;

// The rules of a stage as functions of a position: which drops are legal, what a drop does and how the last
// one is taken back. No timers, no sounds, no files; the play screen's State shows what they decide.
namespace Rules {

// A piece dropped on a square. `moji` is the character it carries (the piece's own, except for the
// generator's piece that may carry any).
struct Drop {
    int hand = 0;
    int moji = 0;
    int x = 0;
    int y = 0;
};

// A colour group that slides by one cell or turns about a centre; `cells` in the order they are moved.
struct Move {
    int kind = 0; // the type of the square that moves it (3 ... 16), reversed when taken back
    float centerX = 0.0f;
    float centerY = 0.0f;
    std::vector<CellPosition> cells;

    bool slides() const { return isSlideType(kind); }
};

// What a drop did, in the order it is shown: the words, then the slide or turn of the placed square's group.
struct DropResult {
    bool accepted = false;
    PlacementRecord placement;    // as dropped: its slot, before any move
    std::vector<FoundWord> words; // each with its score and clear hit, in the order they count
    Move move;                    // none when its cells are empty
    // The move is made only when the stage is not cleared by the words; otherwise it stays pending and the
    // drop is filed as it stands.
    bool moveMade = false;
    Position after; // everything shown; `before` unchanged when the drop is refused
};

// A drop the rules accept now, with what it would make.
struct LegalDrop {
    int hand = 0;
    int x = 0;
    int y = 0;
    int words = 0;   // words it completes
    int hits = 0;    // of them, the ones the clear condition counts
    int longest = 0; // characters of its longest word
};

// The slide of the group of the square (x, y): the whole group moves one cell or none of it does. Empty
// cells when the square is no arrow or the way is blocked (reverse: the way back).
Move slideOf(const BoardView& board, int x, int y, bool reverse);
// The turn of the group of a turning square (x, y); empty cells when it is none. No room is needed.
Move turnOf(const BoardView& board, int x, int y, bool reverse);
// Moves the group on the cells; (x, y) follows the square it names.
void makeMove(const Move& move, std::vector<Cell>& cells, int width, int height, int& x, int& y);

// What the keyboard could pick: an unused piece with a character, within the first N when tokoroten is N.
bool isPickable(const Position& position, int hand);
// The drop, or a refusal when the square is taken, no square, or no word is made. `search` keeps work lists
// between calls (may be null).
DropResult drop(const Position& before, const Dictionary* dictionary, const Drop& d,
                WordSearch* search = nullptr);
// Takes back the newest filed drop: its piece returns, its character goes, its score and hits are given back
// and its group slides or turns back at once if it can. Also clears stuck.
Position takeBack(const Position& before);
// Every drop accepted now, one per square slot, squares in reading order and pieces in list order; with
// `distinct`, pieces that cannot lead to different games (same character, no tokoroten) are tried once.
std::vector<LegalDrop> legalDrops(const Position& position, const Dictionary* dictionary, bool distinct,
                                  WordSearch* search = nullptr);

} // namespace Rules
