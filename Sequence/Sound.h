#pragma once

class SoundPlayer;

namespace Sequence {

// The game's one sound object, made in the first frame after the root and destroyed after it.
SoundPlayer& sound();
bool hasSound();

} // namespace Sequence
