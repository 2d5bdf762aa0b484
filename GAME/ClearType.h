#pragma once

#include <string>

// The stage's clear condition. `number` is the count of hits still needed and counts down during play.
struct ClearType {
    enum {
        FILL_BOARD = 1,
        FILL_STARS = 2,
        WORDS_WITH_OBJECTS = 3,
        WORDS_OF_LENGTH = 4,
        ONE_WORD = 5,
        CHAIN = 6,
    };
    static constexpr int OBJECT_COUNT = 5;
    static constexpr int SPECIAL_LENGTH = -1; // the length keyword that asks for special words

    int type = 0;
    std::string object[OBJECT_COUNT]; // Shift-JIS bytes
    int length = 0;
    bool orMore = false;
    int number = 0;
};
