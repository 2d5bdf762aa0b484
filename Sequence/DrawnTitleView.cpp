/*
 * Paints the title screen from the state of a Title, which it only reads. Each draw queues sprites
 * on one PictureDrawer, from the white ground through the flyers and the logo to the caption or
 * the menu. The flyers are the view's own animation: they move one step per draw, so their speed
 * follows the frame rate. The fade is queued last, and the not-saved notice is drawn after the
 * queue is flushed.
 */
#include "Sequence/DrawnTitleView.h"

#include "Sequence/NotSavedNotice.h"
#include "Sequence/PictureDrawer.h"
#include "Sequence/SpriteDrawer.h"
#include "Sequence/Textures.h"
#include "Sequence/TitleBadge.h"
#include "SpriteCells.h"

#include <VuroZiv/Framework.h>
#include <VuroZiv/Random.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace Sequence {

namespace {

void fill(SpriteDrawer& drawer, std::uint32_t color) {
    const VuroZiv::Framework framework = VuroZiv::Framework::instance();
    fillScreenRect(drawer, framework.width(), framework.height(), color);
}

// A small character thrown up from the bottom edge of the title, falling back under gravity.
class TitleFlyer {
public:
    // Angles are in radians and y grows downward, so a negative angle throws upward: -0.79 leans
    // right, -2.34 leans left. A flyer thrown straight up at the lowest speed, 80, peaks near
    // frame 82 at about y = 423.
    TitleFlyer(VuroZiv::Random& random, SpriteDrawer& drawer) : mDrawer(&drawer) {
        if (random.getInt(15) == 0) {
            mScale = 2.0f;
            if (random.getInt(4) == 0) {
                mScale = 2.5f;
            }
        }
        mKind = random.getInt(3);
        mSpin = random.getFloat(-50.0f, 50.0f);
        mSpeed = random.getFloat(80.0f, 200.0f);
        mLaunchAngle = -random.getFloat(0.79f, 2.34f);
    }

    // Moves one frame and draws; true once it has fallen below the screen (then nothing is drawn).
    bool advanceAndDraw() {
        ++mAge;
        const float t = static_cast<float>(mAge) / 10.0f;
        const int step = static_cast<int>(std::cos(mLaunchAngle) * mSpeed / 10.0f);
        mY = static_cast<int>(750.0f + std::sin(mLaunchAngle) * mSpeed * t + 4.9f * t * t);
        mX += mMovingRight ? step : -step;
        // step keeps one size for the whole flight, so the frame after a turn lands back where the
        // flyer came from, inside the limits, and it cannot stay flipping at the edge.
        if (mX > 700 || mX < -50) {
            mMovingRight = !mMovingRight;
        }
        if (mY > 750) {
            return true;
        }
        struct Look {
            float width, height;
            SpriteCell cell;
        };
        static constexpr Look LOOKS[] = {{100, 100, Cells::sequence_title::FLYER_0},
                                         {120, 86, Cells::sequence_title::FLYER_1},
                                         {130, 90, Cells::sequence_title::FLYER_2}};
        const Look& look = LOOKS[mKind];
        drawSprite(0, *mDrawer, mX, mY, static_cast<int>(mScale * look.width),
                   static_cast<int>(mScale * look.height), look.cell, 0xFFFFFFFFu, mSpin * t);
        return false;
    }

private:
    int mKind;
    int mX = 325;
    int mY = 750;
    bool mMovingRight = true;
    int mAge = 0;
    float mScale = 1.3f;
    float mSpin;
    float mSpeed;
    float mLaunchAngle;
    SpriteDrawer* mDrawer;
};

class DrawnTitleView : public TitleView {
public:
    explicit DrawnTitleView(ScreenServices& services)
        : mDrawer(services, Tex::TITLE),
          mRandom(
              static_cast<int>(static_cast<std::uint32_t>(VuroZiv::Framework::instance().calendarTime()))) {}

    void draw(const Title& title) override {
        fill(*mDrawer, 0xFFFFFFFFu);
        for (auto& flyer : mFlyers) {
            // A slot emptied now is refilled on the next frame, and a new flyer is first drawn the
            // frame after it is made, so the view's first frame shows none.
            if (flyer && flyer->advanceAndDraw()) {
                flyer.reset();
            } else if (!flyer) {
                flyer = std::make_unique<TitleFlyer>(mRandom, *mDrawer);
            }
        }
        drawSprite(0, *mDrawer, 115, 100, Cells::sequence_title::LOGO);
        // With the caption the frame ends here: no menu, fade or notice.
        if (title.isCaptionShown()) {
            drawSprite(0, *mDrawer, 120, 370, Cells::sequence_title::PRESS_KEY);
            mDrawer->draw();
            return;
        }
        // The bar starts 4 pixels above its label: cursor 2 gives y = 446 for the label at 450.
        // The order of LABELS must follow the cursor numbers.
        drawSprite(0, *mDrawer, 120, 346 + 50 * title.cursor(), Cells::sequence_title::CURSOR_BAR);
        drawBadge(title);
        struct Label {
            int y;
            SpriteCell cell;
        };
        static constexpr Label LABELS[] = {{350, Cells::sequence_title::MENU_STORY},
                                           {400, Cells::sequence_title::MENU_FREE},
                                           {450, Cells::sequence_title::MENU_TUTORIAL},
                                           {500, Cells::sequence_title::MENU_EXIT}};
        for (const Label& label : LABELS) {
            drawSprite(0, *mDrawer, 270, label.y, label.cell);
        }
        const int countdown = title.countdown();
        if (countdown < 20) {
            // An alpha of 256 wraps to 0 in the top byte, so the first faded frame covers nothing.
            const unsigned alpha = static_cast<unsigned>((20 - countdown) * 256 / 20);
            fill(*mDrawer, alpha << 24);
            // Countdown 10 gives alpha 128 and 1 gives 243, but at 0 the wrapped alpha would
            // uncover the menu again, so a made choice gets an opaque black fill.
            if (title.selection() >= 0 && countdown == 0) {
                fill(*mDrawer, 0xFF000000u);
            }
        }
        mDrawer->draw();
        if (title.isNotSavedShown() && title.selection() < 0) {
            mNotice.draw(mDrawer->texture(), title.frameCount());
        }
    }

private:
    void drawBadge(const Title& title) {
        const int cursor = title.cursor();
        const int percent = cursor == Title::ITEM_STORY  ? title.storyPercent()
                            : cursor == Title::ITEM_FREE ? title.freePercent()
                                                         : 0;
        if (percent <= 0) {
            return;
        }
        // The sine is itself the angle, so the badge rocks on an arc between -1 and 1 radian
        // instead of circling: dx stays within 5 to 10 and dy within -8 to 8, over about 126
        // frames. The digits add the same dx and dy to stay on the badge.
        const double a = std::sin(title.frameCount() / 20.0);
        const int dx = static_cast<int>(10 * std::cos(a));
        const int dy = static_cast<int>(10 * std::sin(a));
        const bool story = cursor == Title::ITEM_STORY;
        drawSprite(0, *mDrawer, dx + (story ? 525 : 520), dy + (story ? 305 : 355),
                   Cells::sequence_title::BADGE);
        const int y = dy + (story ? 325 : 375);
        for (const BadgeDigit& d : badgeDigits(percent, dx + (story ? 563 : 558))) {
            drawSprite(0, *mDrawer, d.x, y, Cells::sequence_title::DIGIT[d.digit]);
        }
    }

    PictureDrawer mDrawer;
    VuroZiv::Random mRandom;
    std::array<std::unique_ptr<TitleFlyer>, 10> mFlyers;
    NotSavedNotice mNotice;
};

} // namespace

std::unique_ptr<TitleView> makeDrawnTitleView(ScreenServices& services) {
    return std::make_unique<DrawnTitleView>(services);
}

} // namespace Sequence
