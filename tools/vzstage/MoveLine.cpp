/*
 * Reads one line word by word into a MoveLine that is reset first, so a blank line or comment
 * leaves NOTHING.
 */
#include "MoveLine.h"

#include <sstream>

bool parseMoveLine(const std::string& line, MoveLine* move, std::string* error) {
    *move = MoveLine();
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb) || verb[0] == '#') {
        return true;
    }
    std::string extra;
    if (verb == "undo") {
        if (in >> extra) {
            *error = "undo takes no arguments";
            return false;
        }
        move->kind = MoveLine::UNDO;
        return true;
    }
    // Too few numbers fail the extraction, and a leftover word such as the 4 in "place 1 2 3 4"
    // fails the last test.
    if (verb != "place" || !(in >> move->hand >> move->x >> move->y) || (in >> extra)) {
        *error = "not a move: \"" + line + "\" (place <hand> <x> <y> or undo)";
        return false;
    }
    move->kind = MoveLine::PLACE;
    return true;
}
