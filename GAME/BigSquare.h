#pragma once

#include "GAME/Cell.h"

// Makes the n x n cells from (x, y) one big square whose origin is (x, y). cellAt(x, y) gives a cell of the
// board; the caller has checked that the square lies on it.
template <typename CellAt>
void markBigSquare(CellAt&& cellAt, int x, int y, int n) {
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            Cell& part = cellAt(x + i, y + j);
            part.jumbo = n;
            part.jumboX = x;
            part.jumboY = y;
        }
    }
}
