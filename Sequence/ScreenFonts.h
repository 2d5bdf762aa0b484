#pragma once

#include <VuroZiv/Scene/Font.h>

namespace Sequence {

// The menus' one face at the sizes their screens write in, shared by the text of every screen: making a face
// and clearing its first glyph page costs the thread that does it several milliseconds, too much for the
// frame in which a screen opens.
// - prepareScreenFonts starts making the sizes the menus use on a thread of its own (once the graphics device
//   exists; nothing happens when they are made or being made);
// - screenFont gives the font of a size, waiting for the prepared set if it is still being made (a fault met
//   making it is met here), or making one now at a size not prepared. Main thread only;
// - dropScreenFonts lets them go (waiting for a set being made), before the graphics device.
void prepareScreenFonts();
VuroZiv::Scene::Font screenFont(int size);
void dropScreenFonts();

} // namespace Sequence
