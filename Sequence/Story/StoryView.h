#pragma once

namespace Sequence::Story {

class StoryBoard;
class ClearIllust;

// The picture of story mode's screens. Drawing reads the screens' state and never changes it. This base draws
// nothing, for runs without a window; the game's own view draws through the picture table.
class StoryView {
public:
    virtual ~StoryView() = default;

    // A scene's pictures have been requested: its drawers can be made, and go before the pictures are let go.
    virtual void openScene(int) {}
    virtual void closeScene() {}
    // The same for a clear illustration (1 or 2).
    virtual void openIllust(int) {}
    virtual void closeIllust() {}

    // The chapter screen, and over it the scene being shown (-1: none).
    virtual void draw(const StoryBoard&, int) {}
    virtual void drawIllust(const ClearIllust&) {}
};

} // namespace Sequence::Story
