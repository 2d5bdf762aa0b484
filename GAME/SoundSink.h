#pragma once

// Where the rules send their sounds; the game's sound table implements it. Ids are those of the sound table.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void playSe(int id) = 0;
};

// The ids the rules play.
namespace SoundId {
enum {
    MENU_MOVE = 3,
    TEN_SECONDS = 4,
    THIRTY_SECONDS = 5,
    COUNTDOWN = 8,
    GRAB = 9,
    RELEASE = 11,
    ROTATE = 12,
    SUPER_SCROLL = 13,
    SCORED = 14,
    CLEAR_CONDITION = 15,
    NO_PLACE = 21,
    NOT_MUCH_TIME = 22,
};
} // namespace SoundId
