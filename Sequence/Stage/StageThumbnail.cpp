/*
 * Draws a stage's board as a small picture centred in a fixed box. The size class sets the cell
 * size, which with the board's width and height gives the top-left corner; draw then queues every
 * square from there and flushes the four layers.
 */
#include "Sequence/Stage/StageThumbnail.h"

#include "GAME/BoardCellDrawer.h"
#include "Sequence/SpriteDrawer.h"

namespace Sequence {

StageThumbnail::StageThumbnail(StageBoard board, VuroZiv::Graphics::Texture& found,
                               VuroZiv::Graphics::Texture& dummy, VuroZiv::Graphics::Texture& panel,
                               VuroZiv::Graphics::Texture& moji)
    : mBoard(std::move(board)), mFound(std::make_unique<SpriteDrawer>(found)),
      mShadow(std::make_unique<SpriteDrawer>(dummy)), mPanel(std::make_unique<SpriteDrawer>(panel)),
      mMoji(std::make_unique<SpriteDrawer>(moji)) {}

// Defined here because the header only forward-declares SpriteDrawer, and destroying the
// unique_ptr members needs the full type.
StageThumbnail::~StageThumbnail() = default;

int StageThumbnail::cellSize() const {
    static constexpr int SIZES[3] = {43, 28, 19};
    return SIZES[mBoard.sizeClass() - 1];
}

// With cells of 43 pixels, a 6 x 5 board is 258 x 215, so with no offset it starts at x = 16 + 57
// = 73 and y = 139 + 48 = 187.
void StageThumbnail::origin(int dx, int dy, int& x, int& y) const {
    const int s = cellSize();
    x = BOX_X + dx + (BOX_WIDTH - mBoard.width * s) / 2;
    y = BOX_Y + dy + (BOX_HEIGHT - mBoard.height * s) / 2;
}

void StageThumbnail::draw(int dx, int dy) {
    const int s = cellSize();
    const int sizeClass = mBoard.sizeClass();
    int x0 = 0;
    int y0 = 0;
    origin(dx, dy, x0, y0);
    const BoardCells::Drawers drawers{mShadow.get(), mFound.get(), mPanel.get(), mMoji.get()};
    for (int row = 0; row < mBoard.height; ++row) {
        for (int column = 0; column < mBoard.width; ++column) {
            BoardCells::drawSquare(drawers, sizeClass, mBoard.at(column, row), column, row, x0 + column * s,
                                   y0 + row * s, s);
        }
    }
    // Whole layers are drawn in turn, so no square's shadow can cover a neighbour's tile or glyph.
    mShadow->draw();
    mFound->draw();
    mPanel->draw();
    mMoji->draw();
}

} // namespace Sequence
