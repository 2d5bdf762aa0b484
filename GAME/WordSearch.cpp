// The word search and the clear condition of a word. The order in which candidates and substrings are tried
// is part of the rules: a word's score depends on how many words were counted before it.
#include "GAME/WordSearch.h"

#include "GAME/Dictionary.h"
#include "GAME/Wrapping.h"

#include <algorithm>
#include <cstring>

namespace {

// The numbers are the values of UP and LEFT in WordSearch::Direction. Reordering that enum would
// break this test and the step tables in walk.
bool isBackward(int d) {
    return d == 0 || d == 2;
} // up or left

// Text is kept in reading order but positions in walking order. Walking up from A over B and then
// C gives the text C B A, an offset of 4 bytes, and the positions A, B, C. That is why find
// reverses the positions of a backward candidate. A full candidate is left unchanged and false is
// returned.
bool addCharacter(bool backward, LineCandidate& candidate, int moji, CellPosition position) {
    if (candidate.isFull()) {
        return false;
    }
    const char first = static_cast<char>((moji >> 8) & 0xFF);
    const char second = static_cast<char>(moji & 0xFF);
    const int bytes = 2 * candidate.count;
    if (backward) {
        std::memmove(candidate.text + 2, candidate.text, bytes);
        candidate.text[0] = first;
        candidate.text[1] = second;
        candidate.offset += 2;
    } else {
        candidate.text[bytes] = first;
        candidate.text[bytes + 1] = second;
    }
    candidate.positions[candidate.count++] = position;
    return true;
}

} // namespace

bool BoardView::isEmptySquare(int x, int y) const {
    const Cell& c = cell(x, y);
    if (c.jumbo >= 2) {
        // The type of a big square's cell is not looked at: the square is empty while its origin is.
        return cell(c.jumboX, c.jumboY).moji == 0;
    }
    return c.type != CELL_NOTHING && c.moji == 0;
}

bool BoardView::hasEmptySquare() const {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isEmptySquare(x, y)) {
                return true;
            }
        }
    }
    return false;
}

bool BoardView::meets(const ClearType& clearType) const {
    switch (clearType.type) {
    case ClearType::FILL_BOARD:
        return !hasEmptySquare();
    case ClearType::FILL_STARS:
        // A star counts as filled once any character stands on it. A board without stars meets the
        // condition at once.
        for (int i = 0; i < width * height; ++i) {
            if (cells[i].type == CELL_STAR && cells[i].moji == 0) {
                return false;
            }
        }
        return true;
    default:
        // Hits are subtracted from the number as words are scored, so the goal is reached at 0 or
        // below.
        return clearType.number < 1;
    }
}

// Follows one direction from square to square until an empty square, a CELL_NOTHING square, the
// board edge or a full candidate, and puts each finished run in out. The start square adds no
// character, because find decides which side carries it. At a big square the walk splits into one
// lane for each of its rows or columns, so one call can yield several candidates.
void WordSearch::walk(Direction d, int x, int y, LineCandidate& candidate, bool viaBig, bool first,
                      CandidateList& out) {
    static constexpr int STEP_X[] = {0, 0, -1, 1};
    static constexpr int STEP_Y[] = {-1, 1, 0, 0};
    const bool backward = isBackward(d);
    const Cell& q = mBoard.cell(x, y);

    if (q.jumbo >= 1) {
        const int ox = q.jumboX;
        const int oy = q.jumboY;
        const int n = q.jumbo;
        // The far side of the big square, beyond its last row or column in direction d.
        int farX = 0;
        int farY = 0;
        bool farOnBoard = false;
        switch (d) {
        case UP:
            farY = oy - 1;
            farOnBoard = farY >= 0;
            break;
        case DOWN:
            farY = oy + n;
            farOnBoard = farY < mBoard.height;
            break;
        case LEFT:
            farX = ox - 1;
            farOnBoard = farX >= 0;
            break;
        case RIGHT:
            farX = ox + n;
            farOnBoard = farX < mBoard.width;
            break;
        }
        if (!first) {
            const int moji = mBoard.cell(ox, oy).moji;
            if (moji == 0) {
                // An empty square reached through a lane reports nothing. The big square that
                // opened the lanes adds the run itself, once, instead of once per lane.
                if (!viaBig && candidate.count > 0) {
                    out.push_back(candidate);
                }
                return;
            }
            if (!addCharacter(backward, candidate, moji, {ox, oy}) || !farOnBoard) {
                out.push_back(candidate);
                return;
            }
        }
        if (farOnBoard) {
            // Comparing the size before and after the lanes shows whether any of them carried the
            // run further. If none did, the run ends at the big square.
            const std::size_t before = out.size();
            for (int k = 0; k < n; ++k) {
                const bool vertical = d == UP || d == DOWN;
                const int laneX = vertical ? ox + k : farX;
                const int laneY = vertical ? farY : oy + k;
                // Lanes lie beyond q. A big square moved by a slide keeps its old origin, and then a lane
                // could lead back to q; such a lane is left out so that every walk ends.
                const bool beyond = (d == UP && laneY < y) || (d == DOWN && laneY > y) ||
                                    (d == LEFT && laneX < x) || (d == RIGHT && laneX > x);
                if (!mBoard.isOnBoard(laneX, laneY) || !beyond) {
                    continue;
                }
                // Each lane needs its own copy, since walk appends to the candidate it is given
                // and the lanes would otherwise mix their characters.
                LineCandidate lane = candidate;
                walk(d, laneX, laneY, lane, true, false, out);
            }
            if (out.size() == before) {
                out.push_back(candidate);
            }
            return;
        }
        // Reached only from the start square, when the board ends right behind it. Backward, the
        // placed character alone is still a candidate that forward runs can extend; forward, there
        // is nothing to add.
        if (backward) {
            out.push_back(candidate);
        }
        return;
    }

    const int nextX = x + STEP_X[d];
    const int nextY = y + STEP_Y[d];
    const bool nextOnBoard = mBoard.isOnBoard(nextX, nextY);
    if (!first) {
        if (q.type != CELL_NOTHING && q.moji != 0) {
            if (!addCharacter(backward, candidate, q.moji, {x, y}) || !nextOnBoard) {
                out.push_back(candidate);
                return;
            }
        } else {
            if (!viaBig && candidate.count > 0) {
                out.push_back(candidate);
            }
            return;
        }
    }
    if (nextOnBoard) {
        walk(d, nextX, nextY, candidate, false, false, out);
        return;
    }
    // As with a big square, only the start square at the edge gets here; later squares return
    // above when there is no next one.
    if (backward) {
        out.push_back(candidate);
    }
}

// Makes a vertical pass, then a horizontal one. Each collects the runs before and after the placed
// character, joins every pair and scores the result. The count and the score sum carry over, so
// the first horizontal word is numbered after the last vertical one.
int WordSearch::find(const BoardView& board, const Dictionary* dictionary, const ClearType& clearType, int x,
                     int y, int moji, std::vector<FoundWord>& found) {
    mBoard = board;
    const std::size_t firstOfSearch = found.size();
    const CellPosition placed = board.slotOf(x, y);
    int counted = 0;
    int scoreSum = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const Direction backward = pass == 0 ? UP : LEFT;
        const Direction forward = pass == 0 ? DOWN : RIGHT;
        mBackward.clear();
        mForward.clear();
        mCombined.clear();

        LineCandidate start;
        start.text[0] = static_cast<char>((moji >> 8) & 0xFF);
        start.text[1] = static_cast<char>(moji & 0xFF);
        start.positions[0] = placed;
        start.count = 1;
        walk(backward, x, y, start, false, true, mBackward);
        // The forward candidate starts empty because the placed character is already in the
        // backward one; otherwise the join would hold it twice.
        LineCandidate after;
        walk(forward, x, y, after, false, true, mForward);

        if (mBackward.empty()) {
            mCombined = mForward;
        }
        for (const LineCandidate& b : mBackward) {
            LineCandidate head = b;
            // Puts the positions in the same order as the text, with the placed character last.
            // Its index is then offset / 2, which score relies on.
            std::reverse(head.positions, head.positions + head.count);
            if (mForward.empty()) {
                mCombined.push_back(head);
                continue;
            }
            for (const LineCandidate& f : mForward) {
                LineCandidate& k = mCombined.emplace_back(head);
                // The forward part is cut to the room left, so a joined line never exceeds
                // MAX_CHARACTERS.
                const int take = std::min(f.count, LineCandidate::MAX_CHARACTERS - k.count);
                std::memcpy(k.text + 2 * k.count, f.text, 2 * take);
                std::copy(f.positions, f.positions + take, k.positions + k.count);
                k.count += take;
            }
        }
        counted = score(dictionary, clearType, firstOfSearch, counted, scoreSum, found);
    }
    return counted;
}

// Tries each substring that contains the placed character, which has index p. With 4 characters
// and p = 2, the start runs from 0 to 2 and the end from 3 to 4, giving 6 lookups: earliest start
// first and, for each start, shortest first.
int WordSearch::score(const Dictionary* dictionary, const ClearType& clearType, std::size_t firstOfSearch,
                      int counted, int& scoreSum, std::vector<FoundWord>& found) {
    if (!dictionary) {
        return counted;
    }
    for (const LineCandidate& k : mCombined) {
        const int n = k.count;
        const int p = k.offset / 2;
        for (int s = 0; s <= p; ++s) {
            for (int e = p + 1; e <= n; ++e) {
                const DictionaryEntry* entry =
                    dictionary->lookup(std::string_view(k.text + 2 * s, 2 * (e - s)));
                if (!entry) {
                    continue;
                }
                // Lanes through big squares can give several lines that share a stretch, so the
                // same word may turn up again. Positions are compared too, so the same word on
                // other squares still counts. Words found before this search are not considered.
                const bool seen = std::any_of(found.begin() + static_cast<std::ptrdiff_t>(firstOfSearch),
                                              found.end(), [&](const FoundWord& w) {
                                                  return w.entry.word == entry->word &&
                                                         std::equal(w.positions.begin(), w.positions.end(),
                                                                    k.positions + s, k.positions + e);
                                              });
                if (seen) {
                    continue;
                }
                const int index = ++counted;
                const int length = e - s;
                const double multiplier = entry->special ? 1.5 : 1.0;
                long long points = 0;
                if (index == 1) {
                    points = static_cast<long long>(10 * multiplier) << (length - 1);
                } else {
                    // Later words start from a base of 10 times their number and also get the
                    // average of the scores before them. A plain word of 3 characters scores 10 <<
                    // 2 = 40. A second of 2 characters scores (20 << 1) + 40 = 80. A special third
                    // of 2 scores (45 << 1) + 120 / 2 = 150.
                    points = (static_cast<long long>(index * 10 * multiplier) << (length - 1)) +
                             static_cast<unsigned>(scoreSum) / static_cast<unsigned>(index - 1);
                }
                FoundWord& word = found.emplace_back();
                word.entry = *entry;
                word.positions.assign(k.positions + s, k.positions + e);
                word.score = static_cast<int>(points);
                word.clearHit = clearMatch(clearType, entry->word, entry->special, index) ? 1 : 0;
                scoreSum = wrappingAdd(scoreSum, word.score);
            }
        }
    }
    return counted;
}

bool clearMatch(const ClearType& clearType, std::string_view word, bool special, int k) {
    const int length = clearType.length;
    // A character takes two bytes, so a word of 6 bytes has length 3.
    const int w = static_cast<int>(word.size() / 2);
    const bool lengthHolds = w == length || (clearType.orMore && w > length);
    auto objectsOccur = [&] {
        for (const std::string& object : clearType.object) {
            // The first empty object ends the list. With no objects at all the test holds.
            if (object.empty()) {
                break;
            }
            if (word.find(object) == std::string_view::npos) {
                return false;
            }
        }
        return true;
    };
    switch (clearType.type) {
    case ClearType::WORDS_WITH_OBJECTS:
        if (length == ClearType::SPECIAL_LENGTH) {
            return objectsOccur() && special;
        }
        return lengthHolds && objectsOccur();
    case ClearType::WORDS_OF_LENGTH:
        return length == ClearType::SPECIAL_LENGTH ? special : lengthHolds;
    case ClearType::ONE_WORD:
        return word == clearType.object[0];
    case ClearType::CHAIN:
        // Only the word with exactly this number hits. With length 3, a drop that makes five words
        // gives one hit, on the third.
        return k == length;
    default:
        return false;
    }
}
