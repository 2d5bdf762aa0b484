#pragma once

#include "Sequence/Free/SeriesSelect.h"

namespace Sequence::Free {

// The series and stage select drawn on the free-mode, selector, thumbnail, character and clear-condition
// pictures of the table.
std::unique_ptr<SeriesSelectView> makeDrawnSeriesSelectView(ScreenServices& services,
                                                            const SeriesSelect& screen);

} // namespace Sequence::Free
