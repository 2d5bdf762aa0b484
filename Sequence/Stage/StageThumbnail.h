#pragma once

#include "GAME/StageBoard.h"

#include <VuroZiv/Graphics/Texture.h>

#include <memory>

class SpriteDrawer;

namespace Sequence {

class TextureBank;

// The board preview of one stage, drawn centred in a 372 x 311 box.
class StageThumbnail {
public:
    // The box's top-left corner on the free-mode screen.
    static constexpr int BOX_X = 16;
    static constexpr int BOX_Y = 139;
    static constexpr int BOX_WIDTH = 372;
    static constexpr int BOX_HEIGHT = 311;

    // Requests its four pictures from the texture table and reads the stage's board (blocking).
    StageThumbnail(int stageNumber, TextureBank& bank);
    // A board drawn from the given texture entries (found marks, untextured shapes, tiles, glyphs).
    StageThumbnail(StageBoard board, VuroZiv::Graphics::Texture& found, VuroZiv::Graphics::Texture& dummy,
                   VuroZiv::Graphics::Texture& panel, VuroZiv::Graphics::Texture& moji);
    ~StageThumbnail();
    StageThumbnail(const StageThumbnail&) = delete;
    StageThumbnail& operator=(const StageThumbnail&) = delete;

    const StageBoard& board() const { return mBoard; }
    // 43, 28 or 19 pixels by the board's size class.
    int cellSize() const;
    // Where the board's top-left cell lands, with the box moved by (dx, dy).
    void origin(int dx, int dy, int& x, int& y) const;
    // Queues every square and draws the four layers (shadows, marks, tiles, glyphs).
    void draw(int dx = 0, int dy = 0);

private:
    StageBoard mBoard;
    std::unique_ptr<SpriteDrawer> mFound;
    std::unique_ptr<SpriteDrawer> mShadow;
    std::unique_ptr<SpriteDrawer> mPanel;
    std::unique_ptr<SpriteDrawer> mMoji;
};

// The preview of a stage for StageEntry::thumbnail.
std::shared_ptr<StageThumbnail> buildThumbnail(int stageNumber, TextureBank& bank);

} // namespace Sequence
