// The game's services on the root's shared data, the game's sound object and the framework's keyboard.
#include "GAME/KeySnapshot.h"
#include "GAME/State.h"
#include "Sequence/FrameworkKeys.h"
#include "Sequence/Game/DrawnView.h"
#include "Sequence/Game/Parent.h"
#include "Sequence/Game/Services.h"
#include "Sequence/Parent.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/Title.h"

namespace Sequence::Game {

namespace {

// Stores only the keyboard; the sound object and the root's data are looked up again on each call
// and not held in between.
class RootServices : public Services {
public:
    const KeySnapshot& keys() override { return mKeys; }

    SoundSink& effects() override { return sound(); }
    void playBgm(int index) override { sound().playBgm(index); }
    void stopBgm() override { sound().stopBgm(); }
    void stopSe() override { sound().stopSe(); }
    void setBgmVolume(int hundredthsOfDecibel) override { sound().setBgmVolume(hundredthsOfDecibel); }
    bool isBgmPlaying() const override { return sound().isBgmPlaying(); }

    const StageList& stageList() override { return root().stageList(); }
    SaveData& saveData() override { return root().saveData(); }

    std::unique_ptr<State> makeState(int stageNumber) override {
        return std::make_unique<State>(stageNumber, &root().dictionary(), &sound());
    }
    // The state goes unused here, because each draw call is given it anew.
    std::unique_ptr<View> makeView(const State&) override {
        // Without a sound object the view gets null, and sound() is not called.
        return std::make_unique<DrawnView>(root().textureBank(), hasSound() ? &sound() : nullptr);
    }

    Sequence::Child* makeMode(int mode) override {
        // The cast yields null if the screen made is not a Sequence::Child.
        return dynamic_cast<Sequence::Child*>(rootScreenServices().makeMode(mode, true));
    }
    Sequence::Child* makeTitle(int cursor) override { return new Title(cursor); }

private:
    // The root must exist before the first call that needs it, as instance() is dereferenced
    // directly.
    static Sequence::Parent& root() { return *Sequence::Parent::instance(); }

    FrameworkKeys mKeys;
};

} // namespace

// Made on the first call and kept until the program ends, so the bare pointer each Parent keeps to
// it stays valid.
Services& rootServices() {
    static RootServices services;
    return services;
}

// Only this constructor ties a game to the root; the three-argument one runs on whatever Services
// it is given.
Parent::Parent(int returnMode, int stageNumber) : Parent(returnMode, stageNumber, rootServices()) {}

} // namespace Sequence::Game
