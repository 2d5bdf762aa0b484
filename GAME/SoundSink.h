#pragma once

#include "GAME/Sounds.h"

// Where the rules send their sounds; the game's sound table implements it. Ids are named in GAME/Sounds.h.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void playSe(int id) = 0;
};
