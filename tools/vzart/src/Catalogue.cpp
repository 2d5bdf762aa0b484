/*
 * Reads two tab-separated tables, the pictures and the cells cut from them, into memory, and gives
 * up the whole load at the first bad row. Pictures are read first, because a cell must name a
 * picture already listed. Both tables take the same path: lines become rows that remember their
 * line number, number fields are parsed strictly, and a row is stored once its checks pass.
 * Lookups afterwards scan the stored lists in file order.
 */
#include "Catalogue.h"

#include <charconv>
#include <fstream>
#include <set>
#include <stdexcept>

namespace VzArt {

// A line with n tabs gives n + 1 fields and empty ones are kept: "a", tab, tab, "b" gives "a", ""
// and "b". Even an empty line gives one field, so readRows can rely on fields[0].
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            break;
        }
        start = tab + 1;
    }
    return out;
}

namespace {

struct Row {
    std::vector<std::string> fields;
    int line;
};

// Data rows of a TSV file: '#' comment lines, blank lines and the header line (first field equal to
// `header`) are skipped.
std::vector<Row> readRows(const std::string& path, const std::string& header) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    std::vector<Row> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so messages give the line's true place in the file.
        ++number;
        // Binary mode leaves the '\r' of a CRLF ending in place; kept, it would become part of the
        // last field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Row row{splitTabs(line), number};
        if (row.fields[0] == header) {
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The whole text must be the number: "12px", " 12", "+12", an empty field and a value too large
// for int all throw. A minus sign passes, so range checks are left to the caller.
int toInt(const std::string& text, const std::string& where, const char* what) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error(where + ": " + what + " is not an integer: '" + text + "'");
    }
    return value;
}

} // namespace

Catalogue Catalogue::load(const std::string& picturesPath, const std::string& cellsPath) {
    Catalogue catalogue;
    std::set<std::string> paths;
    for (const Row& row : readRows(picturesPath, "picture")) {
        std::string where = picturesPath + ":" + std::to_string(row.line);
        if (row.fields.size() != 5) {
            throw std::runtime_error(where + ": expected 5 fields, found " +
                                     std::to_string(row.fields.size()));
        }
        Picture p{row.fields[0], toInt(row.fields[1], where, "width"), toInt(row.fields[2], where, "height"),
                  row.fields[3], row.fields[4]};
        if (p.width < 1 || p.height < 1 || p.width > 8192 || p.height > 8192) {
            throw std::runtime_error(where + ": picture size out of range");
        }
        if (!paths.insert(p.path).second) {
            throw std::runtime_error(where + ": picture listed twice: " + p.path);
        }
        catalogue.mPictures.push_back(p);
    }
    std::set<std::string> ids;
    for (const Row& row : readRows(cellsPath, "picture")) {
        std::string where = cellsPath + ":" + std::to_string(row.line);
        if (row.fields.size() != 10) {
            throw std::runtime_error(where + ": expected 10 fields, found " +
                                     std::to_string(row.fields.size()));
        }
        const auto& f = row.fields;
        Cell c{f[0],
               f[1],
               toInt(f[2], where, "x"),
               toInt(f[3], where, "y"),
               toInt(f[4], where, "w"),
               toInt(f[5], where, "h"),
               f[6],
               f[7],
               f[8],
               f[9],
               row.line};
        if (!paths.count(c.picture)) {
            throw std::runtime_error(where + ": unknown picture " + c.picture);
        }
        if (c.id.empty() || c.kind.empty()) {
            throw std::runtime_error(where + ": a cell needs an id and a kind");
        }
        if (c.w < 1 || c.h < 1) {
            throw std::runtime_error(where + ": empty cell " + c.id);
        }
        // No field can hold a tab after splitTabs, so the joined key is unambiguous. The same id
        // may be used in two different pictures.
        if (!ids.insert(c.picture + "\t" + c.id).second) {
            throw std::runtime_error(where + ": cell id used twice in " + c.picture + ": " + c.id);
        }
        catalogue.mCells.push_back(c);
    }
    return catalogue;
}

// The pointer leads into mPictures, so it lasts only as long as this Catalogue and its unchanged
// list. An unknown path gives nullptr.
const Picture* Catalogue::findPicture(const std::string& path) const {
    for (const Picture& p : mPictures) {
        if (p.path == path) {
            return &p;
        }
    }
    return nullptr;
}

// Returns copies, so the result does not depend on the catalogue's lifetime; an unknown picture
// gives an empty list.
std::vector<Cell> Catalogue::cellsOf(const std::string& picture) const {
    std::vector<Cell> out;
    for (const Cell& c : mCells) {
        if (c.picture == picture) {
            out.push_back(c);
        }
    }
    return out;
}

const Cell* Catalogue::findCell(const std::string& picture, const std::string& id) const {
    for (const Cell& c : mCells) {
        if (c.picture == picture && c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace VzArt
