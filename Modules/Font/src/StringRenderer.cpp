/*
 * Collects strings during a frame and draws them together as textured rectangles. add stores each
 * string with the font current at that moment; draw lays the requests out into a flat array of
 * characters, sorts it by depth and texture, and queues one rectangle per character on a
 * PrimitiveRenderer. Characters point at textures owned by the fonts, so each request holds its
 * font until the queue has been drawn. The request and character storage is kept for the next
 * frame.
 */
#include <VuroZiv/Scene/StringRenderer.h>

#include <VuroZiv/Assert.h>
#include <VuroZiv/Base/Array.h>
#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Scene/PrimitiveRenderer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace VuroZiv::Scene {

using Graphics::Manager;

namespace {

// One add call, with positions in pixels. The font is held here so that a later setFont does not
// change strings already added.
struct Request {
    float x = 0.f;
    float y = 0.f;
    float depth = 0.f;
    std::string text;
    std::uint32_t color = 0;
    Font font;
    bool wrap = false;
};

// A laid-out character, ready to sort and draw; its texture pointer is borrowed from the font's
// implementation.
struct Character {
    float x;
    float y;
    float depth;
    Math::Vector2 uvTopLeft;
    Math::Vector2 uvBottomRight;
    float width;
    float height;
    const Graphics::Texture* texture; // null: a character the font lacks, drawn as a box
    std::uint32_t color;
    int sequence; // keeps the order of ties the same from frame to frame
};

// Compares textures by their shared implementation, so separate handles to one texture fall into
// the same run; boxes get the null key.
const void* textureKey(const Graphics::Texture* texture) {
    return texture ? static_cast<const void*>(texture->impl()) : nullptr;
}

} // namespace

class StringRenderer::Impl : public ReferenceType {
public:
    // Each character is a rectangle of two triangles, hence twice the capacity. The previous frame
    // id starts one behind the current one, so a draw in the very frame of creation passes the
    // once-per-frame assertion.
    Impl(int characterCapacity, int stringCapacity)
        : mCharacterCapacity(std::max(characterCapacity, 0)),
          mRenderer(PrimitiveRenderer::create(2 * std::max(characterCapacity, 1), characterCapacity + 4)),
          mPreviousFrameId((Manager::exists() ? Manager::frameId() : 0) - 1) {
        mRequests.reserve(std::size_t(std::max(stringCapacity, 1)));
        mCharacters.setSize(mCharacterCapacity);
    }

    void add(int x, int y, std::string_view text, std::uint32_t color, bool wrap, float depth) {
        VZ_ASSERT(mCurrentFont && "Font hasn't been set.");
        // Slots are reused from frame to frame so that their strings keep their storage.
        if (mRequestCount == int(mRequests.size())) {
            // stringCapacity is only a first reservation; the list grows when a frame adds more
            // strings.
            mRequests.emplace_back();
        }
        Request& r = mRequests[std::size_t(mRequestCount++)];
        r.x = float(x);
        r.y = float(y);
        r.depth = depth;
        r.text.assign(text.data(), text.size());
        r.color = color;
        r.font = mCurrentFont;
        r.wrap = wrap;
    }

    void draw();

    // Lays out one string, appending its characters from `count` on; returns the new count.
    int layout(const Request& request, float screenWidth, float screenHeight, int count);

    int mCharacterCapacity;
    std::vector<Request> mRequests; // a stack: the last added is laid out first
    int mRequestCount = 0;
    PrimitiveRenderer mRenderer;
    Font mCurrentFont;
    int mPreviousFrameId;
    Array<Character> mCharacters;
};

// Walks the bytes as Shift-JIS, moving a pen from the request's position. It stops early once the
// text leaves the screen, so such characters take no room in the array.
int StringRenderer::Impl::layout(const Request& request, float screenWidth, float screenHeight, int count) {
    Font::Impl& font = *request.font.impl();
    const float lineHeight = float(font.charHeight());
    float penX = request.x;
    float penY = request.y;
    const auto* text = reinterpret_cast<const unsigned char*>(request.text.data());
    const std::size_t length = request.text.size();
    for (std::size_t i = 0; i < length;) {
        int code = text[i];
        // A lead byte at the very end has no partner and is looked up as a one-byte code, which
        // keeps the read inside the text.
        if (Moji::isLeadByte(text[i]) && i + 1 < length) {
            code = Moji::code(text[i], text[i + 1]);
            i += 2;
        } else {
            i += 1;
        }
        // A line feed returns the pen to the string's own left edge, not the screen's.
        if (code == 10) {
            penX = request.x;
            penY += lineHeight;
            continue;
        }
        const Graphics::Texture* texture = nullptr;
        Math::Vector2 uvTopLeft;
        Math::Vector2 uvBottomRight;
        // A character the font lacks takes a square as large as the line height.
        float width = lineHeight;
        float height = lineHeight;
        if (font.getChar(code, &texture, &uvTopLeft, &uvBottomRight) && texture) {
            // Cells are whole texels; rounding keeps float noise of odd page sizes off the screen.
            width = std::round((uvBottomRight.x - uvTopLeft.x) * float(texture->textureWidth()));
            height = std::round((uvBottomRight.y - uvTopLeft.y) * float(texture->textureHeight()));
        } else {
            texture = nullptr;
        }
        if (request.wrap) {
            // On a screen 640 wide, a character of 16 at 630 would end at 646, so it goes to the
            // next line. Without wrap, characters crossing the edge are still kept, and layout
            // stops at the first that starts beyond it.
            if (penX + width > screenWidth) {
                penX = request.x;
                penY += lineHeight;
            }
        } else if (penX > screenWidth) {
            break;
        }
        if (penY > screenHeight) {
            break;
        }
        Character& c = mCharacters[count]; // past the capacity: the array's range assertion
        c.x = penX;
        c.y = penY;
        c.depth = request.depth;
        c.uvTopLeft = uvTopLeft;
        c.uvBottomRight = uvBottomRight;
        c.width = width;
        c.height = height;
        c.texture = texture;
        c.color = request.color;
        c.sequence = count;
        ++count;
        penX += width;
    }
    return count;
}

// Runs layout, sort, queue and release in that order. With the depth test off, the order of
// queueing alone decides what covers what.
void StringRenderer::Impl::draw() {
    const int fid = Manager::frameId();
    VZ_ASSERT(mPreviousFrameId != fid && "StringRenderer::draw() : you can't draw() twice in a frame!");
    // Recorded before the early return, so a draw with nothing to show also counts as the frame's
    // one draw.
    mPreviousFrameId = fid;
    if (mRequestCount == 0) {
        return;
    }
    mRenderer.setBlendMode(Graphics::BLEND_LINEAR);
    mRenderer.setCullMode(Graphics::CULL_NONE);
    mRenderer.enableDepthTest(false);
    mRenderer.enableDepthWrite(false);
    int screenWidth = 800;
    int screenHeight = 600;
    Manager::getViewport(nullptr, nullptr, &screenWidth, &screenHeight);

    int count = 0;
    // Going backwards gives strings added later the lower sequence numbers. At equal depth and
    // texture the string added first is therefore drawn last, on top.
    for (int r = mRequestCount - 1; r >= 0; --r) {
        count = layout(mRequests[std::size_t(r)], float(screenWidth), float(screenHeight), count);
    }

    // Deeper strings first; within a depth, one run per texture keeps the batches few.
    std::sort(mCharacters.begin(), mCharacters.begin() + count, [](const Character& a, const Character& b) {
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        const void* ka = textureKey(a.texture);
        const void* kb = textureKey(b.texture);
        if (ka != kb) {
            // std::less gives a consistent order even for unrelated pointers, where the built-in
            // comparison does not promise one.
            return std::less<const void*>()(ka, kb);
        }
        return a.sequence < b.sequence;
    });

    const void* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        const Character& c = mCharacters[i];
        const void* key = textureKey(c.texture);
        // The test for the first character is needed because a box has a null key, equal to the
        // starting value of previous; without it no texture would be set for a leading box.
        if (i == 0 || key != previous) {
            mRenderer.setTexture(c.texture ? *c.texture : Graphics::Texture());
            previous = key;
        }
        const Math::Vector2 topLeft(c.x, c.y);
        const Math::Vector2 bottomRight(c.x + c.width, c.y + c.height);
        if (c.texture) {
            mRenderer.addRectangle(topLeft, bottomRight, c.uvTopLeft, c.uvBottomRight, c.color, 0.f);
        } else {
            mRenderer.addRectangle(topLeft, bottomRight, c.color, 0.f);
        }
        // The pointer is dropped here because the font that owns the texture may go away once the
        // requests release it.
        mCharacters[i].texture = nullptr;
    }
    mRenderer.draw();
    // The requests held their fonts (and so the glyph pages) until the characters were queued.
    for (int r = 0; r < mRequestCount; ++r) {
        // Only the font is released; the slot and its string storage wait for the next frame's
        // add.
        mRequests[std::size_t(r)].font.release();
    }
    mRequestCount = 0;
}

StringRenderer StringRenderer::create(int characterCapacity, int stringCapacity) {
    StringRenderer renderer;
    renderer.mImpl = Reference<Impl>(new Impl(characterCapacity, stringCapacity));
    return renderer;
}

StringRenderer::StringRenderer() = default;
StringRenderer::StringRenderer(const StringRenderer& other) = default;
StringRenderer::StringRenderer(StringRenderer&& other) noexcept = default;
StringRenderer& StringRenderer::operator=(const StringRenderer& other) = default;
StringRenderer& StringRenderer::operator=(StringRenderer&& other) noexcept = default;
StringRenderer::~StringRenderer() = default;

void StringRenderer::setFont(const Font& font) {
    mImpl->mCurrentFont = font;
}

void StringRenderer::add(int x, int y, std::string_view text, std::uint32_t color, bool wrap, float depth) {
    mImpl->add(x, y, text, color, wrap, depth);
}

void StringRenderer::draw() {
    mImpl->draw();
}

} // namespace VuroZiv::Scene
