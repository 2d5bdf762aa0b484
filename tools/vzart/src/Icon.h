// The application icon, drawn from the title's art.
#pragma once

#include "Palette.h"

#include <string>

namespace VzArt {

// Writes velmora-48.png, -64, -128, -256 and the scalable velmora.svg into folder.
void writeIcons(const std::string& folder, const Palette& palette);

} // namespace VzArt
