#pragma once

// The controls of a game pad as key scripts and test pads name them. Buttons follow the standard pad layout
// by position (A is the bottom face button whatever its label says); the stick values mean the left stick
// pushed all the way.
namespace VuroZiv::Input {

enum PadControl {
    PAD_NONE = -1,
    PAD_A = 0, // south
    PAD_B,     // east
    PAD_X,     // west
    PAD_Y,     // north
    PAD_BACK,
    PAD_GUIDE,
    PAD_START,
    PAD_LEFT_STICK_CLICK,
    PAD_RIGHT_STICK_CLICK,
    PAD_LEFT_SHOULDER,
    PAD_RIGHT_SHOULDER,
    PAD_UP, // the d-pad
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT,
    PAD_BUTTON_COUNT,
    PAD_STICK_UP = 32,
    PAD_STICK_DOWN,
    PAD_STICK_LEFT,
    PAD_STICK_RIGHT,
};

} // namespace VuroZiv::Input
