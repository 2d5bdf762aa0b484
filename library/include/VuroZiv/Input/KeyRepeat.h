#pragma once

namespace VuroZiv::Input {

// Cursor-key auto-repeat for menus and lists: true on the frame the key goes down, again 33 frames later and
// then every third frame while it stays held. The caller owns four counters (up, down, left, right), all 0 at
// first; holding one cursor key clears the others. key is one of KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT.
bool isKeyRepeated(int key, unsigned counters[4]);

} // namespace VuroZiv::Input
