#pragma once

#include <string>

// One line of a dictionary file; all text is Shift-JIS bytes as read.
struct DictionaryEntry {
    std::string word;
    std::string kanji;
    std::string explanation;
    bool special = false;

    friend bool operator==(const DictionaryEntry&, const DictionaryEntry&) = default;
};
