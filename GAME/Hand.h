#pragma once

// One piece of the stage's list.
struct Hand {
    int moji = 0;
    bool used = false;     // placed and gone from the selector
    bool infinite = false; // never used up
};
