#pragma once

// One placement as kept for undo. x, y follow the character when its group moves.
struct PlacementRecord {
    int hand = 0;
    int x = 0;
    int y = 0;
    int points = 0;
    int clearHits = 0;
    bool arrowMoved = false;

    friend bool operator==(const PlacementRecord&, const PlacementRecord&) = default;
};
