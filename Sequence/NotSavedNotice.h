#pragma once

#include <memory>

class SpriteDrawer;

namespace VuroZiv::Graphics {
class Texture;
}

namespace Sequence {

class ScreenText;

// What the first menu screen after a failed save tells the player, once per run: a band across the foot of
// the screen saying 「セーブできませんでした。ディスクの空きをたしかめてください。」 for its first seven
// seconds, fading out over the last of them. Drawn on its own drawer and text, made the first time it is
// shown.
class NotSavedNotice {
public:
    static constexpr unsigned SHOWN_FRAMES = 420;
    static constexpr unsigned FADE_FRAMES = 60;

    NotSavedNotice();
    ~NotSavedNotice();
    NotSavedNotice(const NotSavedNotice&) = delete;
    NotSavedNotice& operator=(const NotSavedNotice&) = delete;

    // frame: the screen's frames since it opened. picture: any picture of the screen (the band is untextured,
    // but a drawer is made on a picture).
    void draw(VuroZiv::Graphics::Texture& picture, unsigned frame);

private:
    std::unique_ptr<SpriteDrawer> mBand;
    std::unique_ptr<ScreenText> mText;
};

} // namespace Sequence
