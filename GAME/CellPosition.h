/*
 * Names one board cell by column and row, compared by value.
 */
#pragma once

struct CellPosition {
    int x = 0;
    int y = 0;

    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};
