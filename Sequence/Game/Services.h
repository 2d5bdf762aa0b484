#pragma once

#include <memory>

class KeySnapshot;
class SoundSink;
class State;

namespace Sequence {
class Child;
class SaveData;
class StageList;
} // namespace Sequence

namespace Sequence::Game {

class View;

// What a game reaches outside itself: keys, sounds, the shared progress and stage list, how a stage and its
// picture are made, and the screens it leaves to. The game itself uses the root's; tests give their own.
class Services {
public:
    virtual ~Services() = default;

    // This frame's keyboard.
    virtual const KeySnapshot& keys() = 0;

    virtual SoundSink& effects() = 0;
    virtual void playBgm(int index) = 0;
    virtual void stopBgm() = 0;
    virtual void stopSe() = 0;
    virtual void setBgmVolume(int hundredthsOfDecibel) = 0;
    virtual bool isBgmPlaying() const = 0;

    virtual const StageList& stageList() = 0;
    virtual SaveData& saveData() = 0;

    // A stage's rules, loaded from its file; sounds go to effects().
    virtual std::unique_ptr<State> makeState(int stageNumber) = 0;
    // The picture of the game screens for that state: takes the game's pictures when it is made and gives
    // them back when it goes.
    virtual std::unique_ptr<View> makeView(const State& state) = 0;

    // Top-level screens a game leaves to: a mode (0 story, 1 free, 2 tutorial; resumed), or the title menu.
    virtual Sequence::Child* makeMode(int mode) = 0;
    virtual Sequence::Child* makeTitle(int cursor) = 0;
};

// The services of the running game: the root's shared data, the game's sound object and the framework's
// keyboard.
Services& rootServices();

} // namespace Sequence::Game
