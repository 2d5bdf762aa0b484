#include "StageLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace VzArt {

namespace {

struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
};

bool isLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isSeparator(unsigned char b) {
    return b == ' ' || b == '\t' || b == '\r' || b == '\n';
}
bool isNameByte(unsigned char b) {
    return !isSeparator(b) && b != '<' && b != '>' && b != '/' && b != '=' && b != '"' && b != '\'' &&
           b != '?' && b != '!' && b > 0x20;
}

// The begin and empty-element tags of a document, in order (end tags, comments and declarations skipped).
std::vector<Tag> scanTags(const std::string& s) {
    std::vector<Tag> tags;
    size_t i = 0, n = s.size();
    auto skipName = [&](size_t& k) {
        size_t start = k;
        while (k < n && (isNameByte(static_cast<unsigned char>(s[k])))) {
            k += isLead(static_cast<unsigned char>(s[k])) ? 2 : 1;
        }
        return s.substr(start, std::min(k, n) - start);
    };
    while (i < n) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        ++i;
        if (i < n && s[i] == '!') {
            size_t end = s.find("-->", i);
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        if (i < n && s[i] == '?') {
            size_t end = s.find("?>", i);
            i = end == std::string::npos ? n : end + 2;
            continue;
        }
        bool endTag = i < n && s[i] == '/';
        Tag tag;
        tag.name = skipName(i);
        while (i < n && s[i] != '>') {
            unsigned char b = static_cast<unsigned char>(s[i]);
            if (!isNameByte(b)) {
                ++i;
                continue;
            }
            std::string name = skipName(i);
            while (i < n && isSeparator(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            if (i >= n || s[i] != '=') {
                continue;
            }
            ++i;
            while (i < n && isSeparator(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            std::string value;
            if (i < n && (s[i] == '"' || s[i] == '\'')) {
                char quote = s[i++];
                size_t end = s.find(quote, i);
                if (end == std::string::npos) {
                    break; // unfinished value: dropped
                }
                value = s.substr(i, end - i);
                i = end + 1;
            } else {
                value = skipName(i);
            }
            tag.attributes.emplace_back(name, value);
        }
        ++i;
        if (!endTag) {
            tags.push_back(std::move(tag));
        }
    }
    return tags;
}

int leadingInt(const std::string& v) {
    size_t k = 0;
    while (k < v.size() && isSeparator(static_cast<unsigned char>(v[k]))) {
        ++k;
    }
    bool negative = k < v.size() && v[k] == '-';
    if (negative || (k < v.size() && v[k] == '+')) {
        ++k;
    }
    long value = 0;
    while (k < v.size() && v[k] >= '0' && v[k] <= '9' && value < 100000000) {
        value = value * 10 + (v[k++] - '0');
    }
    return static_cast<int>(negative ? -value : value);
}

int cellType(const std::string& v) {
    static const std::map<std::string, int> types = {
        {"NOTHING", 0},  {"BLOCK", 1}, {"STAR", 2}, {"\x81\xA8", 3}, {"\x81\xAA", 4}, {"\x81\xA9", 5},
        {"\x81\xAB", 6}, {"R1", 7},    {"R2", 8},   {"R3", 9},       {"R4", 10},      {"L1", 11},
        {"L2", 12},      {"L3", 13},   {"L4", 14},  {"I1", 15},      {"I2", 16}};
    auto it = types.find(v);
    return it == types.end() ? -1 : it->second;
}

} // namespace

Board parseStage(const std::string& bytes, int numberFromName) {
    Board board;
    board.number = numberFromName;
    int x = -1, y = -1;
    for (const Tag& tag : scanTags(bytes)) {
        if (tag.name == "StageInfo") {
            for (const auto& [name, value] : tag.attributes) {
                if (name == "width") {
                    board.width = leadingInt(value);
                } else if (name == "height") {
                    board.height = leadingInt(value);
                }
            }
            if (board.width < 1 || board.height < 1 || board.width > 64 || board.height > 64) {
                throw std::runtime_error("stage size is unknown or out of range");
            }
            board.cells.assign(static_cast<size_t>(board.width) * board.height, BoardCell{});
        } else if (tag.name == "Row" && !tag.attributes.empty() && tag.attributes[0].first == "y") {
            y = leadingInt(tag.attributes[0].second);
        } else if (tag.name == "Cell") {
            if (board.cells.empty()) {
                throw std::runtime_error("a Cell comes before StageInfo");
            }
            for (const auto& [name, value] : tag.attributes) {
                if (name == "x") {
                    x = leadingInt(value);
                    continue;
                }
                if (x < 0 || y < 0 || x >= board.width || y >= board.height) {
                    continue; // outside the board: nothing to draw
                }
                BoardCell& cell = board.at(x, y);
                if (name == "type") {
                    int t = cellType(value);
                    if (t >= 0) {
                        cell.type = t;
                    }
                } else if (name == "moji") {
                    cell.moji = value.size() >= 2 ? static_cast<unsigned char>(value[0]) * 256 +
                                                        static_cast<unsigned char>(value[1])
                                                  : 0;
                } else if (name == "color") {
                    cell.colour = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
                } else if (name == "jumbo") {
                    int size = leadingInt(value);
                    for (int j = 0; j < size; ++j) {
                        for (int i = 0; i < size; ++i) {
                            if (x + i < board.width && y + j < board.height) {
                                board.at(x + i, y + j).jumbo = size;
                                board.at(x + i, y + j).originX = x;
                                board.at(x + i, y + j).originY = y;
                            }
                        }
                    }
                }
            }
        }
    }
    if (board.cells.empty()) {
        throw std::runtime_error("no StageInfo with a board size");
    }
    return board;
}

StageLibrary StageLibrary::load(const std::string& folder) {
    StageLibrary library;
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return library;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string name = path.filename().string();
        if (name.size() < 8 || name.rfind("stg", 0) != 0 || path.extension() != ".txt") {
            continue;
        }
        std::string digits = name.substr(3, name.size() - 7);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 6) {
            continue;
        }
        int number = std::stoi(digits);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        library.mInputs.push_back(path.string());
        try {
            library.mBoards[number] = parseStage(bytes, number);
        } catch (const std::exception& e) {
            std::cerr << "vzart: " << path.string() << ": " << e.what() << " (no miniature)\n";
        }
    }
    return library;
}

const Board* StageLibrary::find(int number) const {
    auto it = mBoards.find(number);
    return it == mBoards.end() ? nullptr : &it->second;
}

} // namespace VzArt
