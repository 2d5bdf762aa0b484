/*
 * Turns one frame of menu keys into a single action: a cursor key takes precedence over back, and
 * back over confirm.
 */
#include "GAME/MenuCursor.h"

MenuCursor::Action MenuCursor::step(int& cursor, const MenuKeys& keys) const {
    const bool vertical = axis == Axis::VERTICAL;
    const bool previous = vertical ? keys.up : keys.left;
    const bool next = vertical ? keys.down : keys.right;
    if (previous || next) {
        return move(cursor, previous ? -1 : 1) ? Action::MOVED : Action::STAYED;
    }
    if (keys.back) {
        return Action::BACK;
    }
    return keys.confirm ? Action::CONFIRM : Action::NONE;
}

bool MenuCursor::move(int& cursor, int d) const {
    const int last = count - 1;
    int moved = cursor + d;
    if (moved < 0 || moved > last) {
        if (ends == Ends::STOP || count <= 0) {
            return false;
        }
        moved = moved < 0 ? last : 0;
    }
    // With a single item, wrapping lands on the same index, so this is false and step reports
    // STAYED.
    const bool changed = moved != cursor;
    cursor = moved;
    return changed;
}
