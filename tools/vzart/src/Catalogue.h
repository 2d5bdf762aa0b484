// The picture catalogue: every picture vzart draws and every source cell the screens take from them.
#pragma once

#include <string>
#include <vector>

namespace VzArt {

struct Picture {
    std::string path; // under data/image/
    int width = 0;
    int height = 0;
    std::string painter;
    std::string description;
};

struct Cell {
    std::string picture;
    std::string id;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string kind;
    std::string meaning;
    std::string screens;
    std::string note;
    int line = 0; // line in the catalogue file, for messages
};

class Catalogue {
public:
    // Reads pictures.tsv and catalogue.tsv; throws std::runtime_error with "file:line: reason" on bad input.
    static Catalogue load(const std::string& picturesPath, const std::string& cellsPath);

    const std::vector<Picture>& pictures() const { return mPictures; }
    const std::vector<Cell>& cells() const { return mCells; }
    const Picture* findPicture(const std::string& path) const;
    std::vector<Cell> cellsOf(const std::string& picture) const;
    const Cell* findCell(const std::string& picture, const std::string& id) const;

private:
    std::vector<Picture> mPictures;
    std::vector<Cell> mCells;
};

// Splits one TSV line into fields.
std::vector<std::string> splitTabs(const std::string& line);

} // namespace VzArt
