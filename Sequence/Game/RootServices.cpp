// The game's services on the root's shared data, the game's sound object and the framework's keyboard.
#include "GAME/KeySnapshot.h"
#include "GAME/State.h"
#include "Sequence/Game/DrawnView.h"
#include "Sequence/Game/Parent.h"
#include "Sequence/Game/Services.h"
#include "Sequence/ModeParents.h"
#include "Sequence/Parent.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/Title.h"

#include <VuroZiv/Input/Manager.h>

namespace Sequence::Game {

namespace {

class FrameworkKeys : public KeySnapshot {
public:
    bool isOn(int key) const override { return VuroZiv::Input::Manager::keyboard().isOn(key); }
    bool isTriggered(int key) const override { return VuroZiv::Input::Manager::keyboard().isTriggered(key); }
};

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
    std::unique_ptr<View> makeView(const State&) override {
        return std::make_unique<DrawnView>(root().textureBank());
    }

    Sequence::Child* makeMode(int mode) override {
        switch (mode) {
        case 0:
            return new Story::Parent(true);
        case 1:
            return new Free::Parent(true);
        case 2:
            return new Tutorial::Parent(true);
        default:
            return nullptr;
        }
    }
    Sequence::Child* makeTitle(int cursor) override { return new Title(cursor); }

private:
    static Sequence::Parent& root() { return *Sequence::Parent::instance(); }

    FrameworkKeys mKeys;
};

} // namespace

Services& rootServices() {
    static RootServices services;
    return services;
}

Parent::Parent(int returnMode, int stageNumber) : Parent(returnMode, stageNumber, rootServices()) {}

} // namespace Sequence::Game
