/*
 * Moves a list cursor one step, updating index, row and scroll through the caller's references.
 */
#include "GAME/ListWindow.h"

#include <algorithm>

bool ListWindow::step(int d, int count, int rows, int reach) const {
    const int last = count - 1;
    const int maxRow = count == 0 ? 0 : std::min(rows - 1, last);
    const bool atListEnd = (index == 0 && d < 0) || (index == last && d > 0);
    if ((row == 0 && d < 0) || (row == maxRow && d > 0)) {
        // With 20 items, 8 rows and scroll 0, stepping down from index 7 in row 7 keeps the row
        // and scrolls to -1.
        if (!atListEnd && count != 0 && reach == 0) {
            scroll -= d;
        }
    } else if (reach == 0 || (row > 0 && d < 0) || (row < reach - 1 && d > 0)) {
        row += d;
    }
    if (atListEnd || count == 0) {
        return false;
    }
    if (reach != 0 && !((index > 0 && d < 0) || (index < reach - 1 && d > 0))) {
        return false;
    }
    index += d;
    return true;
}
