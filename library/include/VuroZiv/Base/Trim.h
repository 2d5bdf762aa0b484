#pragma once

#include <string_view>

namespace VuroZiv {

// The text without the spaces, tabs and carriage returns around it (lines of hand-edited files).
inline std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && space(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace VuroZiv
