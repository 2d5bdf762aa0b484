#pragma once

#include "Sequence/Game/View.h"

#include <memory>

class SoundPlayer;
class StateDrawer;

namespace Sequence {
class TextureBank;
}

namespace Sequence::Game {

// The game screens' picture on the game's texture table. Made with a state: it waits for the pictures of the
// game screens (reading those not yet loaded) and gives back, when it goes, the ones the next state reads
// again.
class DrawnView : public View {
public:
    // sounds: where the stage music's credit is read; null without sound.
    DrawnView(TextureBank& textures, const SoundPlayer* sounds);
    ~DrawnView() override;

    void drawReady(const State& state, int music) override;
    void drawPlay(const State& state) override;
    void drawPause(const State& state, int bestScore) override;
    void drawTimeUp(const State& state) override;
    void drawClear(const State& state) override;
    void drawViewDic(const State& state) override;

private:
    TextureBank& mTextures;
    const SoundPlayer* mSounds;
    std::unique_ptr<StateDrawer> mDrawer;
};

} // namespace Sequence::Game
