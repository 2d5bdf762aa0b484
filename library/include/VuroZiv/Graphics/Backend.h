#pragma once

#include <VuroZiv/Graphics/Enum.h>
#include <VuroZiv/Graphics/Vertex.h>
#include <VuroZiv/Math/Matrix44.h>

#include <cstdint>

namespace VuroZiv::Graphics {

// A rectangle of the back buffer in pixels, origin top-left.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

enum class ResetResult {
    STILL_LOST, // try again next frame
    RESET,      // drawing works again; every device object is gone and is sent again
    RESUMED,    // drawing works again and every device object survived
    FAILED,     // the reset itself failed; try again next frame
};

// What the graphics manager needs from a device. The manager keeps every cache; a backend only carries out
// calls. Device objects are named by ids above 0 that the backend hands out.
class Backend {
public:
    virtual ~Backend() = default;

    // The drawable's size in pixels, read at the start of every frame.
    virtual void backBufferSize(int* width, int* height) = 0;
    // Clears the whole back buffer (colour 0x00000000, depth 1, stencil 0), then limits drawing to viewport.
    virtual void beginFrame(const Rect& viewport) = 0;
    // Shows the frame; false when the device was lost.
    virtual bool present() = 0;
    // Tries to bring a lost device back (or into a new full-screen mode).
    virtual ResetResult reset() = 0;

    virtual void setBlendMode(BlendMode mode) = 0;
    virtual void setCullMode(CullMode mode) = 0;
    virtual void enableDepthTest(bool enable) = 0;
    virtual void enableDepthWrite(bool enable) = 0;
    // clip = transform * position
    virtual void setTransform(const Math::Matrix44& transform) = 0;
    // Multiplies every vertex colour (r, g, b, a).
    virtual void setDiffuseColor(const float rgba[4]) = 0;

    // Whether texture contents survive every reset: the manager then keeps no copy of a picture once sent.
    virtual bool keepsTextures() const { return false; }
    // Level 0 is width x height; texture coordinates of draws with it are measured against addressWidth x
    // addressHeight (at least as large): the device scales them to the texels it holds and samples 0 beyond
    // them, as if the texture were that large with the rest 0.
    virtual int createTexture(int width, int height, int levelCount, int addressWidth, int addressHeight) = 0;
    // Texels 0xAARRGGBB, rows top to bottom.
    virtual void uploadTexture(int id, int level, int width, int height, const std::uint32_t* texels) = 0;
    virtual void destroyTexture(int id) = 0;
    virtual void bindTexture(int id) = 0;

    virtual int createVertexBuffer() = 0;
    virtual void uploadVertices(int id, const Vertex* vertices, int count) = 0;
    virtual void destroyVertexBuffer(int id) = 0;
    virtual void bindVertexBuffer(int id) = 0;

    // vertexCount vertices from firstVertex of the bound buffer.
    virtual void draw(PrimitiveType type, int firstVertex, int vertexCount) = 0;

    // The pixels of a rectangle of the back buffer before present, 0xFFRRGGBB, rows top to bottom; false when
    // the device cannot read back.
    virtual bool readPixels(const Rect& rect, std::uint32_t* out) = 0;
};

} // namespace VuroZiv::Graphics
