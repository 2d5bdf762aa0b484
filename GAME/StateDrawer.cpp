// The game screens' pictures: the layers every screen shares, then each screen's own.
#include "GAME/StateDrawer.h"
#include "GAME/StateDrawerParts.h"

#include "GAME/BoardCellDrawer.h"
#include "GAME/ExplanationLines.h"
#include "GAME/GameText.h"
#include "GAME/State.h"
#include "Sequence/SpriteDrawer.h"
#include "SpriteCells.h"

#include <VuroZiv/Moji.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t GREY = 0xFF999999u;
constexpr std::uint32_t BLACK = 0xFF000000u;
constexpr std::uint32_t BALLOON_INK = 0xFF033547u;
// Black at an opacity of 0x99 out of 0xFF, or 60 percent, so the game still shows through.
constexpr std::uint32_t VEIL = 0x99000000u;
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int FACE_SIZE = 260;
// These are indices into the FACE pictures; the ready and the clear screen share one.
constexpr int FACE_STUCK = 17;
constexpr int FACE_READY = 16;
constexpr int FACE_TIME_UP = 15;
constexpr int FACE_CLEAR = 16;

// Fixed lines of the character, Shift-JIS.
struct Lines {
    std::string stuck = VuroZiv::Moji::toCp932("もう置けません！\nＸで少し戻して、\n置き直しましょう！");
    std::string timeUp = VuroZiv::Moji::toCp932("残念。時間切れです…\nあきらめずにもう一度挑戦しましょう！");
    std::string clear = VuroZiv::Moji::toCp932("やりました！\nこの調子でいきましょう！");
    // Set around the kanji of an entry, they give it a line of its own between the word and the
    // explanation.
    std::string open = VuroZiv::Moji::toCp932("\n【");
    std::string close = VuroZiv::Moji::toCp932("】\n");
};

// Built at the first call and kept, so the conversion to CP932 runs once and not per frame.
const Lines& lines() {
    static const Lines l;
    return l;
}

// The arrow's sway: up to 18 pixels to the left.
int sway(int frame, double period) {
    // The absolute value keeps the root defined when the sine is negative, and gives one sway per
    // half wave: with a period of 10, about every 31 frames.
    return static_cast<int>(18.0 * std::sqrt(std::abs(std::sin(frame / period))));
}

} // namespace

// Takes over both texts. mText belongs to the game picture and is drawn with it; mOverlayText
// holds what lies on the panels above and is drawn later.
StateDrawer::StateDrawer(const GamePictures& pictures, std::unique_ptr<GameText> text,
                         std::unique_ptr<GameText> overlayText)
    : mDrawers(std::make_unique<Drawers>(pictures)), mText(std::move(text)),
      mOverlayText(std::move(overlayText)) {}

// Defined here, where Drawers is a complete type, because the unique_ptr has to be able to delete
// it.
StateDrawer::~StateDrawer() = default;

// One less than the number of digits: 7 gives 0 and 345 gives 2. Callers use it to shift a number
// left as it grows.
int StateDrawer::digitsBelow(int value) {
    int d = 0;
    for (long long v = value; v >= 10; v /= 10) {
        ++d;
    }
    return d;
}

std::string StateDrawer::splitExplanation(const std::string& explanation, int firstLineBytes) {
    return breakExplanation(explanation, firstLineBytes);
}

// ---- shared layers ----

void StateDrawer::queueGameScreen(const State& state, bool animateBoard, bool greyHolder) {
    queueStatic();
    queueBoard(state, animateBoard);
    queuePieceList(state);
    queueHolder(state, greyHolder);
    queueClearCondition(state);
    queueTime(state);
    queueScore(state);
}

void StateDrawer::queueStatic() {
    Drawers& d = *mDrawers;
    drawSprite(0, d.wall, 0, 0, Cells::game_wall_wall1::WALL);
    drawSprite(0, d.background, 0, 0, Cells::game_background::BACKGROUND);
    // Both lie at the same place, but the tiles of the piece list are drawn between them: over
    // holderBg and under holder.
    drawSprite(0, d.holderBg, 31, 20, Cells::game_holderbg::HOLDERBG);
    drawSprite(0, d.holder, 31, 20, Cells::game_holder::HOLDER);
}

void StateDrawer::queueBoard(const State& state, bool animate) {
    Drawers& d = *mDrawers;
    const int cs = BoardCells::cellSize(state.mSizeClass);
    const BoardCells::Origin origin = BoardCells::boardOrigin(state.mWidth, state.mHeight, cs);
    const BoardCells::Drawers still{&d.shadow, &d.found1, &d.panel1, &d.moji1};
    // flushCommon draws this set after the still one, so squares in motion pass over those that
    // stand.
    const BoardCells::Drawers moving{&d.shadow, &d.found2, &d.panel2, &d.moji2};

    // A move takes precedence: while its queue holds squares, no word is highlighted. Of several
    // waiting words just the front one is lit.
    const bool moves = animate && !state.mMoveQueue.empty();
    const bool words = animate && !moves && !state.mFoundQueue.empty();
    const FoundWord* head = words ? &state.mFoundQueue.front() : nullptr;
    // Runs from 0, with the timer at 40, up to 40 when the timer reaches 0.
    const int progress = State::MOVE_FRAMES - state.mMoveTimer;

    for (int y = 0; y < state.mHeight; ++y) {
        for (int x = 0; x < state.mWidth; ++x) {
            const Cell& cell = state.cell(x, y);
            const int X = origin.x + cs * x;
            const int Y = origin.y + cs * y;
            if (moves && std::find(state.mMoveQueue.begin(), state.mMoveQueue.end(), CellPosition{x, y}) !=
                             state.mMoveQueue.end()) {
                // A slide covers the full side of the square, so a big square travels by its own
                // size and not by one cell.
                const int h = BoardCells::squareSide(cell, cs);
                const int kind = state.mMoveKind;
                if (isSlideType(kind)) {
                    static constexpr int DX[] = {1, 0, -1, 0};
                    static constexpr int DY[] = {0, -1, 0, 1};
                    // Relies on the four arrow types being numbered in a row as right, up, left,
                    // down, the order of DX and DY.
                    const int i = kind - CELL_RIGHT;
                    // Multiplies before dividing, or the whole-number quotient would stay 0 until
                    // the last frame. A side of 60 at progress 10 is moved by 60 * 10 / 40 = 15
                    // pixels.
                    BoardCells::drawSquare(moving, state.mSizeClass, cell, x, y,
                                           X + DX[i] * h * progress / State::MOVE_FRAMES,
                                           Y + DY[i] * h * progress / State::MOVE_FRAMES, cs);
                } else {
                    double theta = progress * std::numbers::pi / 80.0;
                    if (kind >= CELL_L1 && kind <= CELL_L4) {
                        theta = -theta;
                    } else if (kind >= CELL_I1) {
                        theta = progress * std::numbers::pi / 40.0;
                    }
                    // Clockwise on the screen (y grows downwards) for a positive angle.
                    const double ox = x - state.mMoveCenterX;
                    const double oy = y - state.mMoveCenterY;
                    // Rotates the offset from the centre. After a full R turn an offset of (1, 0)
                    // has become (0, 1): the square right of the centre ends below it.
                    const double rx = state.mMoveCenterX + ox * std::cos(theta) - oy * std::sin(theta);
                    const double ry = state.mMoveCenterY + ox * std::sin(theta) + oy * std::cos(theta);
                    BoardCells::drawSquare(moving, state.mSizeClass, cell, x, y,
                                           static_cast<int>(origin.x + cs * rx),
                                           static_cast<int>(origin.y + cs * ry), cs, false, -1,
                                           -theta * 180.0 / std::numbers::pi);
                }
                // Keeps a moving square from also being drawn at its old place.
                continue;
            }
            bool highlighted = false;
            int bounce = -1;
            if (head) {
                for (std::size_t j = 0; j < head->positions.size(); ++j) {
                    if (head->positions[j] == CellPosition{x, y}) {
                        highlighted = true;
                        // Starts the bounce two frames later for each further character: the
                        // fourth, j = 3, has -6 at timer 60 and reaches 0 at timer 54. Squares
                        // outside the word keep -1.
                        bounce = State::WORD_FRAMES - 2 * static_cast<int>(j) - state.mWordTimer;
                        break;
                    }
                }
            }
            BoardCells::drawSquare(still, state.mSizeClass, cell, x, y, X, Y, cs, highlighted, bounce);
        }
    }
}

void StateDrawer::queuePieceList(const State& state) {
    Drawers& d = *mDrawers;
    int p = 0;
    for (int i = 0; i < state.mHands.size(); ++i) {
        const Hand& hand = state.mHands[i];
        if (hand.used) {
            continue;
        }
        // Counts unused pieces just as State::handOfSlot does. It must advance before the tests
        // below, or a piece that is not drawn would pull the later ones up.
        const int slot = p++;
        // A negative scroll moves the list up: slot 10 with a scroll of -5 stands in row 5.
        const int row = slot + state.mHolderScroll;
        if (row < -1 || row > 8) {
            continue;
        }
        const bool selected = slot == state.mHolder.index;
        // An infinite piece stays in the list even while it is held.
        if (selected && state.mHolder.held != 0 && !hand.infinite) {
            continue; // in the hand, over the board
        }
        const int x = selected ? 35 : 38;
        const int y = selected ? 74 + 40 * row : 77 + 40 * row;
        // A tokoroten of 3 leaves slots 0 to 2 bright and dims those from 3 on; 0 dims none.
        // Infinite pieces have a red backdrop, darker when locked.
        const bool locked = state.mTokoroten > 0 && slot >= state.mTokoroten;
        const std::uint32_t backdrop =
            locked ? (hand.infinite ? 0xFF990000u : GREY) : (hand.infinite ? 0xFFFF0000u : WHITE);
        drawSprite(backdrop, d.panel1, x, y, Cells::game_panel::TILE_2, WHITE);
        drawSprite(0, d.moji1, x, y, 40, 40, BoardCells::glyphCell(hand.moji), locked ? GREY : WHITE);
    }
}

// Grey means that the square under the cursor cannot take a piece now. White does not promise a
// drop, since placeAt also needs a word to be made.
bool StateDrawer::holderIsGrey(const State& state) const {
    if (!state.mFoundQueue.empty() || !state.mMoveQueue.empty()) {
        return true;
    }
    const int cx = state.mHolder.cursorX;
    const int cy = state.mHolder.cursorY;
    // Must come before cell(), which indexes the board without a check.
    if (!state.isOnBoard(cx, cy)) {
        return true;
    }
    return state.cell(cx, cy).type == CELL_NOTHING || state.mojiAt(cx, cy) != 0;
}

void StateDrawer::queueHolder(const State& state, bool grey) {
    Drawers& d = *mDrawers;
    const std::uint32_t color = grey ? GREY : WHITE;
    // Zero stands for an empty hand: the arrow then points at the current row of the list and
    // nothing is drawn over the board.
    if (state.mHolder.held == 0) {
        drawSprite(0, d.holderSelector, 3, 77 + 40 * state.mHolder.row, 40, 28, Cells::game_selector::ARROW,
                   color);
        return;
    }
    const int cs = BoardCells::cellSize(state.mSizeClass);
    const BoardCells::Origin origin = BoardCells::boardOrigin(state.mWidth, state.mHeight, cs);
    // The held piece is shown 8 pixels left of and 7 above its square, which leaves an edge of the
    // square visible.
    const int hx = origin.x - 8 + cs * state.mHolder.cursorX;
    const int hy = origin.y - 7 + cs * state.mHolder.cursorY;
    struct Pointer {
        int dx, dy, width, height;
    };
    static constexpr Pointer POINTERS[3] = {{-57, -49, 70, 62}, {-28, -24, 36, 32}, {-31, -27, 36, 32}};
    // The clamp keeps the index inside the table even for size class 0, the value before a board
    // is set up.
    const Pointer& pointer = POINTERS[std::clamp(state.mSizeClass, 1, 3) - 1];
    drawSprite(0, d.holderSelector, hx + pointer.dx, hy + pointer.dy, pointer.width, pointer.height,
               Cells::game_selector::POINTER, color);
    drawSprite(WHITE, d.holderPanel, hx, hy, cs, cs + 2, BoardCells::tile(state.mSizeClass, 1), color);
    drawSprite(0, d.holderMoji, hx, hy, cs, cs, BoardCells::glyphCell(state.mHolder.held), color);
}

// Puts the popup beside the word's box: below or above a box at least as wide as it is tall,
// otherwise right or left of it, on the side with more room.
void StateDrawer::popupPosition(int minX, int minY, int maxX, int maxY, int& x, int& y) {
    if (maxX - minX >= maxY - minY) {
        x = minX;
        // A word from y 100 to 140 has 280 below against 80 above, so the popup goes to 160. One
        // from 400 to 440 has -20 against 380, so it goes to 400 - 129 = 271.
        y = 420 - maxY >= minY - 20 ? maxY + 20 : minY - 129;
    } else {
        y = minY;
        x = 640 - maxX >= minX - 110 ? maxX + 20 : minX - 261;
    }
    // Limits the place on the screen last, whichever side was chosen.
    x = std::clamp(x, 110, 399);
    y = std::clamp(y, 20, 311);
}

void StateDrawer::queuePopup(const State& state) {
    if (state.mFoundQueue.empty()) {
        return;
    }
    Drawers& d = *mDrawers;
    const FoundWord& word = state.mFoundQueue.front();
    const int cs = BoardCells::cellSize(state.mSizeClass);
    const BoardCells::Origin origin = BoardCells::boardOrigin(state.mWidth, state.mHeight, cs);
    // Start values beyond the screen's range, so that the first square replaces all four.
    int minX = 1 << 30;
    int minY = 1 << 30;
    int maxX = -(1 << 30);
    int maxY = -(1 << 30);
    for (const CellPosition& p : word.positions) {
        const Cell& cell = state.cell(p.x, p.y);
        // A big square reaches jumbo cells right and down from its position, so the box has to
        // take in its full side.
        const int size = cs * (cell.jumbo >= 2 ? cell.jumbo : 1);
        const int X = origin.x + cs * p.x;
        const int Y = origin.y + cs * p.y;
        minX = std::min(minX, X);
        minY = std::min(minY, Y);
        maxX = std::max(maxX, X + size);
        maxY = std::max(maxY, Y + size);
    }
    int x = 0;
    int y = 0;
    popupPosition(minX, minY, maxX, maxY, x, y);
    drawSprite(0, d.dic1, x, y, Cells::game_dic::POPUP);
    if (word.entry.special) {
        drawSprite(0, d.dic1, x + 206, y + 4, Cells::game_dic::POPUP_STAR);
    }
    const std::string text = word.entry.word + lines().open + word.entry.kanji + lines().close +
                             splitExplanation(word.entry.explanation, POPUP_LINE_BYTES) + "\n";
    mText->add(GameText::FONT_17, x + 14, y + 8, text, BLACK);
}

void StateDrawer::queueChain(const State& state) {
    // Looks at mChain itself, not at the raised number below, so a chain of 1 shows nothing even
    // on a word's first frame.
    if (state.mChain < 2) {
        return;
    }
    Drawers& d = *mDrawers;
    // While the timer still stands at its full value, the number shown is one above mChain: 3
    // reads as 4.
    const int n = state.mChain + (state.mWordTimer == State::WORD_FRAMES ? 1 : 0);
    drawSprite(0, d.balloon, 73, 512, Cells::game_balloon::CHAIN_LABEL);
    const int timer = state.mWordTimer;
    // Begins with the last digit and goes left. For 12 the 2 stands at x = 40 and the 1 at 21.
    int x = 30 + 10 * digitsBelow(n);
    for (int rest = n; rest > 0; rest /= 10, x -= 19) {
        const int digit = rest % 10;
        if (timer > 30) {
            // Shrinks the digit from double to normal size while the timer falls from 60 to 30. At
            // 60, q is 1: the digit is 38 x 46 and moved 9 left and 11 up, so it shrinks towards
            // its middle.
            const double q = timer / 30.0 - 1.0;
            drawSprite(0, d.balloon, x - static_cast<int>(9.5 * q), 508 - static_cast<int>(11.5 * q),
                       19 * timer / 30, 23 * timer / 30, Cells::game_balloon::CHAIN_DIGIT[digit]);
        } else {
            drawSprite(0, d.balloon, x, 508, Cells::game_balloon::CHAIN_DIGIT[digit]);
        }
    }
}

// The digit has to be 0 to 9, as it indexes the pictures unchecked. The width may squeeze the
// picture; its height stays.
void StateDrawer::queueSmallDigit(int digit, int x, int y, int width, std::uint32_t color) {
    drawSprite(0, mDrawers->clearCond, x, y, width, Cells::game_clearcond::DIGIT_SMALL[digit].h,
               Cells::game_clearcond::DIGIT_SMALL[digit], color);
}

void StateDrawer::queueBigDigit(int digit, int x, int y, std::uint32_t color) {
    drawSprite(0, mDrawers->clearCond, x, y, Cells::game_clearcond::DIGIT[digit], color);
}

void StateDrawer::queueTime(const State& state) {
    const int t = state.mTimeLimit;
    // A negative limit means no limit and gets the infinity sign. From 1000 up nothing is drawn.
    if (t < 0) {
        drawSprite(0, mDrawers->clearCond, 704, 29, Cells::game_clearcond::INFINITE);
    } else if (t < 10) {
        queueBigDigit(t, 709, 29, WHITE);
    } else if (t < 100) {
        queueSmallDigit(t / 10, 709, 29, 20, WHITE);
        queueSmallDigit(t % 10, 729, 29, 20, WHITE);
    } else if (t < 1000) {
        // Three digits begin 10 pixels further left than two, which keeps the number centred on
        // the same spot.
        queueSmallDigit(t / 100, 699, 29, 20, WHITE);
        queueSmallDigit(t / 10 % 10, 719, 29, 20, WHITE);
        queueSmallDigit(t % 10, 739, 29, 20, WHITE);
    }
}

void StateDrawer::queueScore(const State& state) {
    const int score = std::max(0, state.mDisplayedScore);
    const int k = digitsBelow(score);
    // Seven digits and more squeeze into the room of six.
    const int width = k + 1 >= 7 ? static_cast<int>(20.0 - (k - 5) * 20.0 / (k + 1)) : 20;
    int x = 114;
    int rest = score;
    // The loop runs at least once, so a score of 0 shows its digit. The last digit stays at x =
    // 114 and the others grow to the left.
    do {
        queueSmallDigit(rest % 10, x, 550, width, WHITE);
        rest /= 10;
        x -= width;
    } while (rest > 0);
}

void StateDrawer::flushCommon(bool withPopup) {
    Drawers& d = *mDrawers;
    // The order is from back to front and decides what covers what. The veil, pause, selector and
    // dic2 drawers are not in it, as the screens that use them draw them later.
    for (SpriteDrawer* drawer : {&d.wall, &d.background, &d.holderBg, &d.shadow, &d.found1, &d.panel1,
                                 &d.moji1, &d.found2, &d.panel2, &d.moji2, &d.holder, &d.clearCond,
                                 &d.portrait, &d.holderPanel, &d.holderMoji, &d.holderSelector}) {
        drawer->draw();
    }
    if (withPopup) {
        d.dic1.draw();
    }
    // The balloon comes after the popup; the text on both is drawn by the caller afterwards, or
    // they would hide it.
    d.balloon.draw();
}

void StateDrawer::queueCharacter(int face, int x, int y, const std::string& text, bool withBalloon) {
    Drawers& d = *mDrawers;
    drawSprite(0, d.portrait, x, y, FACE_SIZE, FACE_SIZE, Cells::chara_rinme::FACE[face]);
    if (withBalloon) {
        drawSprite(0, d.balloon, 136, 454, Cells::game_balloon::BALLOON);
        mText->add(GameText::FONT_23, 160, 485, text + "\n", BALLOON_INK);
    }
}

void StateDrawer::queueSwingingCharacter(const State& state, bool stuckShows) {
    // Each of the three lines stays for 400 frames and then they start again: frame 900 gives
    // index 2 and frame 1200 gives 0.
    const int i = state.mFrameCount / 400 % 3;
    // A pendulum of pi / 8 to either side of the upright. The picture moves about 9 pixels left
    // and right of x = 590 and sinks from 345 to 350 at the ends; one full swing takes about 157
    // frames.
    const double s = std::sin(state.mFrameCount / 25.0) * std::numbers::pi / 8.0 + std::numbers::pi / 2.0;
    const int x = static_cast<int>(590.0 + 25.0 * std::cos(s));
    const int y = static_cast<int>(420.0 - 75.0 * std::sin(s));
    // The stuck line replaces the stage's own lines in play; under the veil the caller passes
    // false and they go on.
    if (stuckShows && state.mStuck) {
        queueCharacter(FACE_STUCK, x, y, lines().stuck, true);
    } else {
        queueCharacter(state.mFaces[i], x, y, state.mSerifs[i], true);
    }
}

void StateDrawer::queueArrow(int x, int y, int width, int height) {
    drawSprite(0, mDrawers->selector, x, y, width, height, Cells::game_selector::ARROW);
}

// ---- the screens ----

void StateDrawer::drawPlay(const State& state) {
    queueGameScreen(state, true, holderIsGrey(state));
    queueSwingingCharacter(state, true);
    queuePopup(state);
    queueChain(state);
    flushCommon(true);
    mText->draw();
}

void StateDrawer::drawReady(const State& state, const std::string* credit) {
    Drawers& d = *mDrawers;
    // Play has not begun yet, so the board stands still and the pointer is grey.
    queueGameScreen(state, false, true);
    queueCharacter(FACE_READY, 570, 350, credit ? *credit : std::string(), credit != nullptr);
    const int n = state.mScreenFrame;
    // The sign slides in from x = -383 to 215 over 20 frames, since 598 = 383 + 215. It stands
    // until frame 60, GO takes its place until 100 and then leaves to the right, at 465 on frame
    // 110. From 120 on there is no sign.
    if (n < 20) {
        drawSprite(0, d.pause, n * 598 / 20 - 383, 215, Cells::game_pause::READY);
    } else if (n < 60) {
        drawSprite(0, d.pause, 215, 215, Cells::game_pause::READY);
    } else if (n < 100) {
        drawSprite(0, d.pause, 215, 215, Cells::game_pause::GO);
    } else if (n < 120) {
        drawSprite(0, d.pause, (n - 100) * 500 / 20 + 215, 215, Cells::game_pause::GO);
    }
    flushCommon(false);
    d.pause.draw();
    mText->draw();
}

// Draws the running game with its text but only queues the veil. The caller has to draw the veil
// drawer next, before its own panels, so that it darkens the game and not them.
void StateDrawer::drawVeiledGame(const State& state) {
    queueGameScreen(state, true, holderIsGrey(state));
    queueSwingingCharacter(state, false);
    flushCommon(false);
    mText->draw();
    fillScreenRect(mDrawers->veil, SCREEN_WIDTH, SCREEN_HEIGHT, VEIL);
}

void StateDrawer::drawPause(const State& state, int bestScore) {
    Drawers& d = *mDrawers;
    drawVeiledGame(state);
    drawSprite(0, d.pause, 219, 96, Cells::game_pause::PAUSE_PANEL);
    // The menu items are 43 pixels apart, and the sway moves the arrow left from its resting
    // place.
    queueArrow(212 - sway(state.mScreenFrame, 10.0), 134 + 43 * state.mMenuIndex, 55, 39);
    // Starting 20 pixels further left per extra digit keeps the end of the number in place: 4500
    // starts at 360 - 60 = 300.
    mOverlayText->add(GameText::FONT_28, 360 - 20 * digitsBelow(state.mScore), 370,
                      std::to_string(state.mScore), WHITE);
    mOverlayText->add(GameText::FONT_28, 520 - 20 * digitsBelow(bestScore), 370, std::to_string(bestScore),
                      WHITE);
    // From back to front: the veil over the game, the panel, the arrow, and the numbers on the
    // panel.
    d.veil.draw();
    d.pause.draw();
    d.selector.draw();
    mOverlayText->draw();
}

void StateDrawer::drawTimeUp(const State& state) {
    Drawers& d = *mDrawers;
    queueGameScreen(state, true, holderIsGrey(state));
    // The same swing as in queueSwingingCharacter, with one fixed face and line in place of the
    // stage's three.
    const double s = std::sin(state.mFrameCount / 25.0) * std::numbers::pi / 8.0 + std::numbers::pi / 2.0;
    queueCharacter(FACE_TIME_UP, static_cast<int>(590.0 + 25.0 * std::cos(s)),
                   static_cast<int>(420.0 - 75.0 * std::sin(s)), lines().timeUp, true);
    flushCommon(false);
    mText->draw();

    static constexpr int ITEM_X[] = {0, 293, 556};
    drawSprite(0, d.pause, 155, 170, Cells::game_pause::TIMEUP_TITLE);
    drawSprite(0, d.pause, 30, 300, Cells::game_pause::TIMEUP_MENU);
    // The offsets follow the uneven spacing of the items in the menu picture; the clamp keeps the
    // index inside the table of three.
    queueArrow(38 + ITEM_X[std::clamp(state.mTimeUpIndex, 0, 2)] - sway(state.mScreenFrame, 10.0), 300, 55,
               39);
    d.pause.draw();
    d.selector.draw();
    mOverlayText->draw();
}

void StateDrawer::drawClear(const State& state) {
    Drawers& d = *mDrawers;
    queueGameScreen(state, true, holderIsGrey(state));
    const int f = state.mScreenFrame;
    // Bounces up to 50 pixels above y = 355 and touches down about every 47 frames, where the sine
    // crosses zero.
    queueCharacter(FACE_CLEAR, 590, 355 - static_cast<int>(50.0 * std::sqrt(std::abs(std::sin(f / 15.0)))),
                   lines().clear, true);
    flushCommon(false);
    mText->draw();

    static constexpr int DEST_X[] = {79, 167, 255, 339, 426, 513, 593, 680};
    for (int k = 0; k < 8; ++k) {
        // A wave runs through the letters: each lags its neighbour by 1 / pi, about 0.32 radians,
        // and moves 15 pixels up and down in about 126 frames.
        const int y = 170 + static_cast<int>(15.0 * std::sin(f / 20.0 + k / std::numbers::pi));
        drawSprite(0, d.pause, DEST_X[k], y, Cells::game_pause::CLEAR_LETTER[k]);
    }
    drawSprite(0, d.pause, 215, 282, Cells::game_pause::CLEAR_PANEL);
    drawSprite(0, d.pause, 165, 390, Cells::game_pause::CLEAR_MENU);
    // The two menu items are 316 pixels apart.
    queueArrow(175 + 316 * state.mMenuIndex - sway(f, 10.0), 390, 55, 39);
    // In ink: the clear panel is light.
    mOverlayText->add(GameText::FONT_28, 480 - 20 * digitsBelow(state.mScore), 328,
                      std::to_string(state.mScore), BALLOON_INK);
    d.pause.draw();
    d.selector.draw();
    mOverlayText->draw();
}

void StateDrawer::drawViewDic(const State& state) {
    Drawers& d = *mDrawers;
    drawVeiledGame(state);
    drawSprite(0, d.dic1, 167, 50, Cells::game_dic::FRAME);
    // Frame rows: header and footer above the list text, the body under it.
    struct Row {
        SpriteDrawer* drawer;
        int y;
        SpriteCell left, middle, right;
    };
    const Row rows[] = {
        {&d.dic2, 280, Cells::game_dic::LIST_TOP_LEFT, Cells::game_dic::LIST_TOP_MIDDLE,
         Cells::game_dic::LIST_TOP_RIGHT},
        {&d.dic1, 305, Cells::game_dic::LIST_BODY_LEFT, Cells::game_dic::LIST_BODY_MIDDLE,
         Cells::game_dic::LIST_BODY_RIGHT},
        {&d.dic2, 567, Cells::game_dic::LIST_BOTTOM_LEFT, Cells::game_dic::LIST_BOTTOM_MIDDLE,
         Cells::game_dic::LIST_BOTTOM_RIGHT},
    };
    for (const Row& row : rows) {
        drawSprite(0, *row.drawer, 100, row.y, row.left);
        drawSprite(0, *row.drawer, 340, row.y, row.middle);
        // The right piece is squeezed by five pixels into the frame's width.
        drawSprite(0, *row.drawer, 460, row.y, 240, row.right.h, row.right);
    }
    const int n = static_cast<int>(state.mFoundEntries.size());
    const int firstRow = state.mDicScroll < 0 ? -1 : 0;
    for (int i = 0; i < n; ++i) {
        // The scroll counts rows: at -3, entry 3 stands in row 0 at y = 320. Rows -1 and 8 are
        // still drawn, so that rows at the edges of the list show in part.
        const int j = state.mDicScroll + i;
        if (j < firstRow || j > 8) {
            continue;
        }
        const DictionaryEntry& entry = state.mFoundEntries[i];
        const int y = 320 + 29 * j;
        drawSprite(0, d.dic1, 104, y,
                   entry.special ? Cells::game_dic::ICON_SPECIAL : Cells::game_dic::ICON_NORMAL);
        drawSprite(0, d.dic1, 164, y, Cells::game_dic::ROW_LEFT);
        drawSprite(0, d.dic1, 346, y, Cells::game_dic::ROW_MIDDLE);
        drawSprite(0, d.dic1, 514, y, Cells::game_dic::ROW_RIGHT);
        mOverlayText->add(GameText::FONT_20, 170, y + 5, entry.word, BLACK);
    }
    // With nothing found, or an index outside the list, the upper frame stays blank.
    if (n > 0 && state.mDicIndex >= 0 && state.mDicIndex < n) {
        const DictionaryEntry& entry = state.mFoundEntries[state.mDicIndex];
        mOverlayText->add(GameText::FONT_28, 200, 70,
                          entry.word + lines().open + entry.kanji + lines().close +
                              splitExplanation(entry.explanation, DICTIONARY_LINE_BYTES),
                          BALLOON_INK);
    }
    // Follows mDicRow, the row within the window, while the text above follows mDicIndex, the
    // entry in the whole list.
    queueArrow(70 - sway(state.mScreenFrame, 20.0), 320 + 29 * state.mDicRow, 40, 28);
    d.veil.draw();
    d.dic1.draw();
    mOverlayText->draw();
    // Has to come after the text: row -1 at y = 291 and row 8 at y = 552 reach under the header
    // and footer, which cover them.
    d.dic2.draw();
    d.selector.draw();
}
