#pragma once

#include "GAME/FoundWord.h"
#include "GAME/LineCandidate.h"
#include "GAME/Position.h"

#include <string_view>
#include <vector>

class Dictionary;

// Does the k-th word counted in one drop count for the clear condition.
bool clearMatch(const ClearType& clearType, std::string_view word, bool special, int k);

// The words a character completes on a board, read top to bottom and left to right through its square, in
// the order that scores them: a word's score depends on how many were counted before it. Keeps its work lists
// between searches to spare allocations; otherwise it holds nothing.
class WordSearch {
public:
    // Appends to `found` every word that `moji` standing on (x, y) completes, scored, with its clear hit;
    // the same word at the same places is counted once. Returns how many it appended. The board is only
    // read: the square is still empty while the search runs.
    int find(const BoardView& board, const Dictionary* dictionary, const ClearType& clearType, int x, int y,
             int moji, std::vector<FoundWord>& found);

private:
    enum Direction { UP, DOWN, LEFT, RIGHT };
    using CandidateList = std::vector<LineCandidate>;

    void walk(Direction d, int x, int y, LineCandidate& candidate, bool viaBig, bool first,
              CandidateList& out);
    int score(const Dictionary* dictionary, const ClearType& clearType, std::size_t firstOfSearch,
              int counted, int& scoreSum, std::vector<FoundWord>& found);

    BoardView mBoard;
    CandidateList mBackward;
    CandidateList mForward;
    CandidateList mCombined;
};
