// Drops, the squares that move their whole colour group (arrows slide it by one cell, turning squares turn
// it) and taking a drop back, as functions of a position.
#include "GAME/Rules.h"

#include "GAME/WordSearch.h"
#include "GAME/Wrapping.h"

#include <algorithm>

namespace Rules {

namespace {

// The one-cell step of a slide. y grows downward, so CELL_DOWN gives (0, 1); a kind that is no
// arrow gives (0, 0).
void slideStep(int kind, int& dx, int& dy) {
    dx = kind == CELL_RIGHT ? 1 : kind == CELL_LEFT ? -1 : 0;
    dy = kind == CELL_DOWN ? 1 : kind == CELL_UP ? -1 : 0;
}

// The type a turning square takes when its group turns with it.
int turnedType(int moveKind, int type) {
    // Both tables are indexed from CELL_R1 and each undoes the other (7 becomes 8 clockwise, 8
    // becomes 7 the other way), so a quarter turn taken back restores the types. A change to one
    // needs the matching change in the other.
    static constexpr int CLOCKWISE[] = {8, 9, 10, 7, 14, 11, 12, 13, 16, 15};
    static constexpr int COUNTER_CLOCKWISE[] = {10, 7, 8, 9, 12, 13, 14, 11, 16, 15};
    if (!isTurnType(type)) {
        return type;
    }
    const bool clockwise = moveKind >= CELL_R1 && moveKind <= CELL_R4;
    return (clockwise ? CLOCKWISE : COUNTER_CLOCKWISE)[type - CELL_R1];
}

// Truncated toward zero; a centre so far off (or not a number) that the result has no int lands off the
// board.
int toCell(float v) {
    // Converting a float outside the range of int is undefined, so such values are caught first.
    // The test is written as a negation because every comparison with NaN is false.
    constexpr float LIMIT = 1.0e9f;
    if (!(v > -LIMIT && v < LIMIT)) {
        return -1;
    }
    return static_cast<int>(v);
}

// Turns (x, y) about the centre; the branches rely on the R kinds being numbered before the L
// kinds and those before the half turns. With centre (2, 2), the square (3, 2) goes to (2, 3) for
// an R kind, to (2, 1) for an L kind and to (1, 2) for a half turn.
void turnPosition(int kind, float cx, float cy, int& x, int& y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    float nx = 0.0f;
    float ny = 0.0f;
    if (kind <= CELL_R4) {
        nx = cy - fy + cx;
        ny = fx - cx + cy;
    } else if (kind <= CELL_L4) {
        nx = fy - cy + cx;
        ny = cx - fx + cy;
    } else {
        nx = 2 * cx - fx;
        ny = 2 * cy - fy;
    }
    x = toCell(nx);
    y = toCell(ny);
}

} // namespace

// Collects the group without changing the board; makeMove carries the slide out. Each early return
// hands back kind 0 and no cells, which makeMove takes as nothing to do, so callers need not test
// for a blocked way first.
Move slideOf(const BoardView& board, int x, int y, bool reverse) {
    Move move;
    if (!board.isOnBoard(x, y)) {
        return move; // the square was turned off the board
    }
    int k = board.cell(x, y).type;
    if (!isSlideType(k)) {
        return move;
    }
    if (reverse) {
        // Indexed by the kinds in their numeric order right, up, left, down.
        static constexpr int OPPOSITE[] = {CELL_LEFT, CELL_DOWN, CELL_RIGHT, CELL_UP};
        k = OPPOSITE[k - CELL_RIGHT];
    }
    int dx = 0;
    int dy = 0;
    slideStep(k, dx, dy);
    // The group is every cell of the board with this colour, whether or not the cells touch.
    const int g = board.cell(x, y).color;
    // The far cells first, so that every cell moves into a hole or a place already vacated.
    const bool fromFar = k == CELL_RIGHT || k == CELL_DOWN;
    for (int i = 0; i < board.width; ++i) {
        const int cx = fromFar ? board.width - 1 - i : i;
        for (int j = 0; j < board.height; ++j) {
            const int cy = fromFar ? board.height - 1 - j : j;
            if (board.cell(cx, cy).color != g) {
                continue;
            }
            const int nx = cx + dx;
            const int ny = cy + dy;
            // A cell may enter a hole or a place held by its own group, since that neighbour moves
            // as well. One blocked cell discards all those collected so far, so a group is never
            // torn apart.
            if (!board.isOnBoard(nx, ny) ||
                (board.cell(nx, ny).type != CELL_NOTHING && board.cell(nx, ny).color != g)) {
                return Move();
            }
            move.cells.push_back({cx, cy});
        }
    }
    move.kind = k;
    return move;
}

// Unlike slideOf, this looks at no destination: the group is listed even if some of its cells will
// land off the board or on other cells.
Move turnOf(const BoardView& board, int x, int y, bool reverse) {
    Move move;
    if (!board.isOnBoard(x, y)) {
        return move;
    }
    int k = board.cell(x, y).type;
    if (!isTurnType(k)) {
        return move;
    }
    // Any kind of the opposite direction will do, because turnPosition and turnedType look only at
    // the range a kind lies in. A half turn stays as it is: 2 * c - x applied twice gives x again.
    if (reverse) {
        if (k <= CELL_R4) {
            k = CELL_L1;
        } else if (k <= CELL_L4) {
            k = CELL_R1;
        }
    }
    move.kind = k;
    // makeMove carries the centre along unchanged inside the cell, so a reverse turn asked for at
    // the new square still finds the same centre.
    move.centerX = board.cell(x, y).centerX;
    move.centerY = board.cell(x, y).centerY;
    const int g = board.cell(x, y).color;
    for (int cy = 0; cy < board.height; ++cy) {
        for (int cx = 0; cx < board.width; ++cx) {
            if (board.cell(cx, cy).color == g) {
                move.cells.push_back({cx, cy});
            }
        }
    }
    return move;
}

// Expects a move worked out on these same cells: the positions listed, and the targets of a slide,
// are indexed without a bounds check.
void makeMove(const Move& move, std::vector<Cell>& cells, int width, int height, int& x, int& y) {
    auto at = [&](int cx, int cy) -> Cell& { return cells[static_cast<std::size_t>(cx + cy * width)]; };
    if (move.slides()) {
        int dx = 0;
        int dy = 0;
        slideStep(move.kind, dx, dy);
        // Each swap puts the hole where the cell was, ready for the next cell. Sliding columns 1
        // and 2 right into a hole at 3 swaps 2 with 3, then 1 with 2, and leaves the hole at 1. In
        // the opposite order the hole would not reach the cells behind.
        for (const CellPosition& p : move.cells) {
            std::swap(at(p.x, p.y), at(p.x + dx, p.y + dy));
        }
        x += dx;
        y += dy;
        return;
    }
    if (!isTurnType(move.kind)) {
        return;
    }
    // The whole group is lifted before any cell is set down, because the destination of one member
    // may be the present place of another that would otherwise be overwritten.
    std::vector<Cell> lifted;
    lifted.reserve(move.cells.size());
    for (const CellPosition& p : move.cells) {
        lifted.push_back(at(p.x, p.y));
        at(p.x, p.y) = Cell();
    }
    for (std::size_t i = 0; i < lifted.size(); ++i) {
        int nx = move.cells[i].x;
        int ny = move.cells[i].y;
        turnPosition(move.kind, move.centerX, move.centerY, nx, ny);
        // A member that lands outside the board is dropped, and whatever stood at a destination is
        // replaced.
        if (nx >= 0 && nx < width && ny >= 0 && ny < height) {
            Cell turned = lifted[i];
            turned.type = turnedType(move.kind, turned.type);
            at(nx, ny) = turned;
        }
    }
    // The followed square takes the same turn and may end off the board, so callers must test it
    // before using it as an index.
    turnPosition(move.kind, move.centerX, move.centerY, x, y);
}

bool isPickable(const Position& position, int hand) {
    if (hand < 0 || hand >= static_cast<int>(position.hands.size())) {
        return false;
    }
    const Hand& piece = position.hands[static_cast<std::size_t>(hand)];
    if (piece.used || piece.moji == 0) {
        return false;
    }
    // The place counts only unused pieces in front, so the window moves on as pieces are spent.
    // With tokoroten 2 and piece 0 used, pieces 1 and 2 have places 0 and 1 and can be picked;
    // piece 3 has place 2 and cannot.
    if (position.tokoroten > 0) {
        int place = 0;
        for (int i = 0; i < hand; ++i) {
            place += position.hands[static_cast<std::size_t>(i)].used ? 0 : 1;
        }
        return place < position.tokoroten;
    }
    return true;
}

// Works on a copy, so a refusal costs nothing. The tokoroten window is not tested here; legalDrops
// applies it through isPickable.
DropResult drop(const Position& before, const Dictionary* dictionary, const Drop& d, WordSearch* search) {
    DropResult result;
    if (!before.isOnBoard(d.x, d.y) || d.hand < 0 || d.hand >= static_cast<int>(before.hands.size()) ||
        before.hands[static_cast<std::size_t>(d.hand)].used) {
        result.after = before;
        return result;
    }
    const BoardView board = before.board();
    // Any cell of a big square may be named, but its character is kept at the origin, so both the
    // occupied test and the placing go through the slot.
    const CellPosition slot = board.slotOf(d.x, d.y);
    if (board.cell(d.x, d.y).type == CELL_NOTHING || board.cell(slot.x, slot.y).moji != 0) {
        result.after = before;
        return result;
    }
    WordSearch own;
    WordSearch& searching = search ? *search : own;
    // The character is not on the board yet; the search receives it as an argument, and the board
    // it reads is still that of `before`.
    if (searching.find(board, dictionary, before.clearType, d.x, d.y, d.moji, result.words) == 0) {
        result.after = before;
        return result;
    }
    result.accepted = true;
    result.after = before;
    Position& p = result.after;
    p.cell(slot.x, slot.y).moji = d.moji;
    PlacementRecord record{d.hand, slot.x, slot.y, 0, 0, false};
    // Copied now, while it names the square as dropped; `record` goes on to gather points and to
    // follow the move.
    result.placement = record;
    Hand& piece = p.hands[static_cast<std::size_t>(d.hand)];
    // An infinite piece is neither used up nor counted off, and takeBack makes the same exception.
    if (!piece.infinite) {
        piece.used = true;
        --p.remainingHands;
    }
    for (const FoundWord& w : result.words) {
        p.score = wrappingAdd(p.score, w.score);
        record.points = wrappingAdd(record.points, w.score);
        record.clearHits += w.clearHit;
        p.clearType.number = std::max(0, wrappingSub(p.clearType.number, w.clearHit));
    }

    // The words have been shown: the placed square's group moves, and the game may be stuck (judged before
    // the move).
    result.move = slideOf(p.board(), record.x, record.y, false);
    // Set only for a slide that has room; takeBack slides the group back only when it is set.
    record.arrowMoved = !result.move.cells.empty();
    if (result.move.cells.empty()) {
        result.move = turnOf(p.board(), record.x, record.y, false);
    }
    const bool cleared = p.isCleared();
    if (!cleared && (p.remainingHands == 0 || !p.board().hasEmptySquare())) {
        p.stuck = true;
    }
    if (!result.move.cells.empty()) {
        if (cleared) {
            record.arrowMoved = false; // the move never comes: nothing to slide back
        } else {
            // Passing the record's own x and y makes the history name the square where the
            // character ends up.
            makeMove(result.move, p.cells, p.width, p.height, record.x, record.y);
            result.moveMade = true;
        }
    }
    p.history.push_back(record);
    return result;
}

Position takeBack(const Position& before) {
    Position p = before;
    p.stuck = false;
    // With nothing to take back, the only change is that stuck is cleared.
    if (p.history.empty()) {
        return p;
    }
    const PlacementRecord record = p.history.back();
    p.history.pop_back();
    // Pieces are marked used and never removed from the list, so the recorded index still names
    // the same piece.
    Hand& piece = p.hands[static_cast<std::size_t>(record.hand)];
    if (!piece.infinite) {
        piece.used = false;
        ++p.remainingHands;
    }
    if (p.isOnBoard(record.x, record.y)) { // a turn may have carried the character off the board
        // This must come before the group moves back, because the record names the square as it
        // was after the move.
        p.cell(record.x, record.y).moji = 0;
    }
    p.score = wrappingSub(p.score, record.points);
    p.clearType.number = wrappingAdd(p.clearType.number, record.clearHits);
    int x = record.x;
    int y = record.y;
    if (record.arrowMoved) {
        // Back at once, without animation; if the way back is blocked the group stays.
        makeMove(slideOf(p.board(), record.x, record.y, true), p.cells, p.width, p.height, x, y);
    }
    const Move turn = turnOf(p.board(), record.x, record.y, true);
    if (!turn.cells.empty()) {
        x = record.x;
        y = record.y;
        makeMove(turn, p.cells, p.width, p.height, x, y);
    }
    return p;
}

// Settles first which pieces are worth trying, then tries each of them on every free slot with the
// same word search that drop uses.
std::vector<LegalDrop> legalDrops(const Position& position, const Dictionary* dictionary, bool distinct,
                                  WordSearch* search) {
    std::vector<LegalDrop> drops;
    std::vector<int> hands;
    for (int h = 0; h < static_cast<int>(position.hands.size()); ++h) {
        if (!isPickable(position, h)) {
            continue;
        }
        const Hand& piece = position.hands[static_cast<std::size_t>(h)];
        // Under tokoroten, two equal pieces at different places leave different windows behind, so
        // both are kept. Otherwise the first of them stands for the rest.
        const bool same =
            distinct && position.tokoroten == 0 && std::any_of(hands.begin(), hands.end(), [&](int other) {
                const Hand& o = position.hands[static_cast<std::size_t>(other)];
                return o.moji == piece.moji && o.infinite == piece.infinite;
            });
        if (!same) {
            hands.push_back(h);
        }
    }
    WordSearch own;
    WordSearch& searching = search ? *search : own;
    const BoardView board = position.board();
    std::vector<FoundWord> words;
    // All cells of a big square share one slot, so only the first cell met is tried. On a board 5
    // wide, a slot at (1, 1) is entry 1 + 1 * 5 = 6 for each of them.
    std::vector<bool> slotSeen(static_cast<std::size_t>(position.width * position.height), false);
    for (int y = 0; y < position.height; ++y) {
        for (int x = 0; x < position.width; ++x) {
            if (board.cell(x, y).type == CELL_NOTHING) {
                continue;
            }
            const CellPosition slot = board.slotOf(x, y);
            // Guards the index and the cell read that follow against an origin outside the board.
            if (!board.isOnBoard(slot.x, slot.y)) {
                continue;
            }
            const std::size_t index = static_cast<std::size_t>(slot.x + slot.y * position.width);
            if (slotSeen[index] || board.cell(slot.x, slot.y).moji != 0) {
                continue;
            }
            slotSeen[index] = true;
            for (int h : hands) {
                words.clear();
                const int moji = position.hands[static_cast<std::size_t>(h)].moji;
                if (searching.find(board, dictionary, position.clearType, x, y, moji, words) == 0) {
                    continue;
                }
                LegalDrop legal{h, x, y, static_cast<int>(words.size()), 0, 0};
                for (const FoundWord& w : words) {
                    legal.hits += w.clearHit;
                    // A character takes two units of the stored string, so a size of 6 counts as
                    // 3.
                    legal.longest = std::max(legal.longest, static_cast<int>(w.entry.word.size() / 2));
                }
                drops.push_back(legal);
            }
        }
    }
    return drops;
}

} // namespace Rules
