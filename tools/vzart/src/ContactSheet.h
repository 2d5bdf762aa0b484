// Review pictures: a scaled preview of a whole picture and a contact sheet of all its catalogue cells,
// both over a checkerboard so that transparency shows.
#pragma once

#include "Canvas.h"
#include "Catalogue.h"

#include <string>
#include <vector>

namespace VzArt {

void writePreview(const Canvas& picture, const std::string& pngPath, int maxSide);
void writeContactSheet(const Canvas& picture, const std::vector<Cell>& cells, const std::string& title,
                       const std::string& pngPath);

} // namespace VzArt
