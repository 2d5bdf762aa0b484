#pragma once

class State;

namespace Sequence::Game {

// The picture of each game screen, drawn from the state every frame.
class View {
public:
    virtual ~View() = default;

    // music: the stage's music (its credit shows in the balloon), or -1 when none was chosen.
    virtual void drawReady(const State& state, int music) = 0;
    virtual void drawPlay(const State& state) = 0;
    virtual void drawPause(const State& state, int bestScore) = 0;
    virtual void drawTimeUp(const State& state) = 0;
    virtual void drawClear(const State& state) = 0;
    virtual void drawViewDic(const State& state) = 0;
};

} // namespace Sequence::Game
