#pragma once

#include "Sequence/Base.h"

#include <memory>

class State;

namespace Sequence::Game {

class Parent;
class Services;
class View;

// A screen of the game: ready, play, pause, time-up, clear, dictionary view.
class Child : public FamilyChild<Parent> {};

// One stage being played: its state, its picture and the current game screen. Started by a mode with the
// mode to go back to (0 story, 1 free, 2 tutorial).
class Parent : public Sequence::Child {
public:
    Parent(int returnMode, int stageNumber);
    Parent(int returnMode, int stageNumber, Services& services);
    ~Parent() override;
    using Sequence::Child::update;
    Base* update(Sequence::Parent* root) override;
    const char* name() const override { return "Sequence::Game::Parent"; }
    // The same step without the root: the game reaches the shared data through its services.
    Base* step();

    // A fresh state for the stage (replacing any earlier one, with its picture) and the stage's music.
    void startStage();
    // The mode to go back to, resumed.
    Sequence::Child* makeReturnSequence();

    bool hasState() const { return mState != nullptr; }
    State& state() { return *mState; }
    View& view() { return *mView; }
    Services& services() { return *mServices; }
    int music() const { return mMusic; }
    int returnMode() const { return mReturnMode; }
    int stageNumber() const { return mStageNumber; }
    Game::Child* child() { return mChild.get(); }

    // The stage's music: the stage list's choice, else one drawn from the stage number (3 ... 11).
    static int chooseMusic(int listMusic, int stageNumber);

private:
    void traceGame() const;

    int mReturnMode;
    int mStageNumber;
    int mMusic = -1;
    std::unique_ptr<Game::Child> mChild; // (Child alone would name the base, Sequence::Child)
    std::unique_ptr<State> mState;
    std::unique_ptr<View> mView;
    Services* mServices;
    bool mStarted = false;
};

} // namespace Sequence::Game
