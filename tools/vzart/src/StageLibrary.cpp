#include "StageLibrary.h"

#include <VuroZiv/Pxml/Document.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace VzArt {

namespace {

using VuroZiv::Pxml::Attribute;
using VuroZiv::Pxml::Element;

bool named(const char* name, const char* wanted) {
    return name && std::strcmp(name, wanted) == 0;
}

int cellType(const char* v) {
    static const std::map<std::string, int> types = {
        {"NOTHING", 0},  {"BLOCK", 1}, {"STAR", 2}, {"\x81\xA8", 3}, {"\x81\xAA", 4}, {"\x81\xA9", 5},
        {"\x81\xAB", 6}, {"R1", 7},    {"R2", 8},   {"R3", 9},       {"R4", 10},      {"L1", 11},
        {"L2", 12},      {"L3", 13},   {"L4", 14},  {"I1", 15},      {"I2", 16}};
    auto it = types.find(v ? v : "");
    return it == types.end() ? -1 : it->second;
}

// Applies one Cell element's attributes in order, as the game does: x first, the rest to cell (x, y).
void applyCell(Board& board, const Element& cell, int& x, int y) {
    for (int a = 0; a < cell.getAttributeNumber(); ++a) {
        Attribute attribute = cell.getAttribute(a);
        const char* name = attribute.getName();
        if (named(name, "x")) {
            x = attribute.getIntValue();
            continue;
        }
        if (x < 0 || y < 0 || x >= board.width || y >= board.height) {
            continue; // outside the board: the game does not allow it, and there is nothing to draw
        }
        BoardCell& target = board.at(x, y);
        const char* value = attribute.getValue();
        if (named(name, "type")) {
            int t = cellType(value);
            if (t >= 0) {
                target.type = t;
            }
        } else if (named(name, "moji")) {
            target.moji = value && value[0] && value[1] ? static_cast<unsigned char>(value[0]) * 256 +
                                                              static_cast<unsigned char>(value[1])
                                                        : 0;
        } else if (named(name, "color")) {
            target.colour = static_cast<uint32_t>(std::strtoul(value ? value : "0", nullptr, 16));
        } else if (named(name, "jumbo")) {
            int size = attribute.getIntValue();
            for (int j = 0; j < size; ++j) {
                for (int i = 0; i < size; ++i) {
                    if (x + i < board.width && y + j < board.height) {
                        BoardCell& part = board.at(x + i, y + j);
                        part.jumbo = size;
                        part.originX = x;
                        part.originY = y;
                    }
                }
            }
        }
    }
}

} // namespace

Board parseStage(const std::string& bytes, int numberFromName) {
    auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
    if (document.getChildNumber() != 1) {
        throw std::runtime_error("a stage file has exactly one top-level element");
    }
    Element stage = document.getChild(0);
    Board board;
    board.number = numberFromName;
    int x = -1, y = -1;
    for (int c = 0; c < stage.getChildNumber(); ++c) {
        Element child = stage.getChild(c);
        if (named(child.getName(), "StageInfo")) {
            for (int a = 0; a < child.getAttributeNumber(); ++a) {
                Attribute attribute = child.getAttribute(a);
                if (named(attribute.getName(), "width")) {
                    board.width = attribute.getIntValue();
                } else if (named(attribute.getName(), "height")) {
                    board.height = attribute.getIntValue();
                }
            }
            if (board.width < 1 || board.height < 1 || board.width > 64 || board.height > 64) {
                throw std::runtime_error("stage size is unknown or out of range");
            }
            board.cells.assign(static_cast<size_t>(board.width) * board.height, BoardCell{});
        } else if (named(child.getName(), "State")) {
            if (board.cells.empty()) {
                throw std::runtime_error("State comes before StageInfo");
            }
            if (child.getChildNumber() != board.height) {
                throw std::runtime_error("stage height doesn't match the rows");
            }
            for (int r = 0; r < child.getChildNumber(); ++r) {
                Element row = child.getChild(r);
                if (!named(row.getName(), "Row")) {
                    continue;
                }
                if (row.getAttributeNumber() > 0 && named(row.getAttribute(0).getName(), "y")) {
                    y = row.getAttribute(0).getIntValue();
                }
                if (row.getChildNumber() != board.width) {
                    throw std::runtime_error("stage width doesn't match the cells of a row");
                }
                for (int k = 0; k < row.getChildNumber(); ++k) {
                    if (named(row.getChild(k).getName(), "Cell")) {
                        applyCell(board, row.getChild(k), x, y);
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
