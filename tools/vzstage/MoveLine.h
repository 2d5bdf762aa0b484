#pragma once

#include <string>

// One line of a solution or move file: "place <hand> <x> <y>", "undo", or nothing to play (a blank line or
// a comment starting with '#').
struct MoveLine {
    enum Kind { NOTHING, PLACE, UNDO };
    Kind kind = NOTHING;
    int hand = 0;
    int x = 0;
    int y = 0;
};

// False with a one-line reason in *error for a line that is none of these.
bool parseMoveLine(const std::string& line, MoveLine* move, std::string* error);
