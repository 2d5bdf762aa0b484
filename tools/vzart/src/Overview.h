// A review sheet gathering cells of several pictures (the whole cast's faces, every scene picture), each
// scaled to fit one tile, with its caption, over a checkerboard.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace VzArt {

class Overview {
public:
    Overview(int columns, int tileWidth, int tileHeight);
    ~Overview();
    Overview(const Overview&) = delete;
    Overview& operator=(const Overview&) = delete;

    // Keeps the picture's pixels alive until the sheet is written.
    void add(const Canvas& picture, const Rect& source, const std::string& caption);
    bool empty() const { return mPieces.empty(); }
    void write(const std::string& title, const std::string& pngPath) const;

private:
    struct Piece {
        cairo_surface_t* surface;
        Rect source;
        std::string caption;
    };
    int mColumns;
    int mTileWidth;
    int mTileHeight;
    std::vector<Piece> mPieces;
};

} // namespace VzArt
