#pragma once

#include <cstdint>
#include <memory>
#include <string>

class GameText;
class SpriteDrawer;
class State;

namespace VuroZiv::Graphics {
class Texture;
}

// The pictures the game screens draw, as entries of the texture table (drawers draw whatever an entry holds).
struct GamePictures {
    VuroZiv::Graphics::Texture* wall;
    VuroZiv::Graphics::Texture* background;
    VuroZiv::Graphics::Texture* holderBg;
    VuroZiv::Graphics::Texture* dummy; // untextured shapes: shadows and the veil
    VuroZiv::Graphics::Texture* found;
    VuroZiv::Graphics::Texture* panel;
    VuroZiv::Graphics::Texture* moji;
    VuroZiv::Graphics::Texture* holder;
    VuroZiv::Graphics::Texture* clearCond;
    VuroZiv::Graphics::Texture* portrait;
    VuroZiv::Graphics::Texture* dic;
    VuroZiv::Graphics::Texture* balloon;
    VuroZiv::Graphics::Texture* pause;
    VuroZiv::Graphics::Texture* selector;
};

// Draws every game screen from a state it only reads. Each picture has its drawers and the order in which
// they are flushed is the screen's layer order. Text goes to two layers: the screen's own (under the veils
// and panels of the overlays) and the overlays' (over them).
class StateDrawer {
public:
    StateDrawer(const GamePictures& pictures, std::unique_ptr<GameText> text,
                std::unique_ptr<GameText> overlayText);
    StateDrawer(const StateDrawer&) = delete;
    StateDrawer& operator=(const StateDrawer&) = delete;
    ~StateDrawer();

    // credit: the stage music's credit (Shift-JIS), or null when no stage music was chosen.
    void drawReady(const State& state, const std::string* credit);
    void drawPlay(const State& state);
    void drawPause(const State& state, int bestScore);
    void drawTimeUp(const State& state);
    void drawClear(const State& state);
    void drawViewDic(const State& state);

    // Pieces of the pictures, for the screens above and their tests.
    void queueBoard(const State& state, bool animate);
    void queuePieceList(const State& state);
    void queueHolder(const State& state, bool grey);
    void queuePopup(const State& state);
    void queueChain(const State& state);
    void queueTime(const State& state);
    void queueScore(const State& state);
    void queueClearCondition(const State& state);
    void queueStatic();
    // Everything of the game screen but the character and the word display: the base of every screen of a
    // running game.
    void queueGameScreen(const State& state, bool animateBoard, bool greyHolder);
    // The screen's layers from the back up to the character's balloon and the screen's text.
    void flushCommon(bool withPopup);

    // Popup position for the word's character boxes (union minX, minY, maxX, maxY), clamped to the board.
    static void popupPosition(int minX, int minY, int maxX, int maxY, int& x, int& y);
    // The explanation on two lines when it is longer than `firstLineBytes` (see breakExplanation).
    static std::string splitExplanation(const std::string& explanation, int firstLineBytes);
    // Integer part of the decimal logarithm; 0 for 0 and below.
    static int digitsBelow(int value);

private:
    struct Drawers;
    bool holderIsGrey(const State& state) const;
    void queueCharacter(int face, int x, int y, const std::string& text, bool withBalloon);
    void queueSwingingCharacter(const State& state, bool stuckShows);
    // The game screen under an overlay menu: drawn, then darkened.
    void drawVeiledGame(const State& state);
    void queueArrow(int x, int y, int width, int height);
    void queueSmallDigit(int digit, int x, int y, int width, std::uint32_t color);
    void queueBigDigit(int digit, int x, int y, std::uint32_t color);
    void queueNumber(int value, int y, const int* xsFor1, const int* xsFor2, const int* xsFor3, int shift);
    void queueObjectTiles(const std::string& object, int x, int y, int step, int& lastY);

    std::unique_ptr<Drawers> mDrawers;
    std::unique_ptr<GameText> mText;
    std::unique_ptr<GameText> mOverlayText;
};
