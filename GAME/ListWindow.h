#pragma once

// The cursor of a list seen through a window of `rows` rows: its index in the list, its row in the window and
// the window's scroll (0 or negative: minus the rows scrolled away at the top). The piece selector and the
// dictionary view both move through their lists this way.
struct ListWindow {
    int& index;
    int& row;
    int& scroll;

    // One step up (d < 0) or down (d > 0) through a list of `count` items. The cursor's row moves until it
    // reaches an edge of the window, then the window scrolls under it; the ends of the list stop it. With a
    // reach above 0 the cursor stays among the first `reach` items and the window does not scroll. True when
    // the index moved.
    bool step(int d, int count, int rows, int reach = 0) const;
};
