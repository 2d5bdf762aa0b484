#pragma once

#include <VuroZiv/Graphics/Backend.h>
#include <VuroZiv/Graphics/Enum.h>
#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Graphics/VertexBuffer.h>
#include <VuroZiv/Math/Matrix34.h>
#include <VuroZiv/Math/Matrix44.h>
#include <VuroZiv/Math/Vector2.h>
#include <VuroZiv/Math/Vector3.h>

#include <memory>

namespace VuroZiv::Graphics {

// The process-wide drawing device. The logical screen (width x height as created, 800 x 600 in the game) is
// fitted into the real back buffer with a uniform scale, centred, with black bars.
class Manager {
public:
    // The backend draws on the current context (see OpenGLBackend.h and NullBackend.h). A second manager is
    // the "!gManagerImpl" assertion.
    static void create(std::unique_ptr<Backend> backend, int width, int height, bool fullScreen,
                       bool verticalSync, bool antiAlias);
    static void destroy();
    static bool exists();
    // Both forms reach the one manager: Manager::beginDraw() or Manager::instance().beginDraw().
    static Manager instance() { return Manager(); }

    static void beginDraw();
    static void endDraw();
    static bool isValid();
    static void restore();
    static void setFullScreen(bool fullScreen);
    // The device was lost (context reset): the frame driver then calls restore() until it succeeds.
    static void markLost();
    static int frameId();

    static void getViewport(int* x, int* y, int* width, int* height);
    // Client-area pixels to logical pixels: logical = (client + offset) * scale.
    static void getPointerModifier(float* scale, Math::Vector2* offset);
    // Where the logical screen lands in the back buffer this frame.
    static Rect screenRect();

    static void setTexture(const Texture& texture);
    static void setVertexBuffer(const VertexBuffer& buffer);
    static void setBlendMode(BlendMode mode);
    static void setCullMode(CullMode mode);
    static void enableDepthTest(bool enable);
    static void enableDepthWrite(bool enable);
    static void setProjectionViewMatrix(const Math::Matrix44& matrix);
    static void setWorldMatrix(const Math::Matrix34& matrix);
    static void setDiffuseColor(const Math::Vector3& color);
    static void setLightingMode(LightingMode mode);
    static void drawPrimitive(int firstVertex, int primitiveCount, PrimitiveType type);

    // The 1 x 1 white texture drawn when no texture is set.
    static Texture whiteTexture();

    // Saves the logical screen of the current frame as a PNG when endDraw() has drawn it (before present).
    static void requestScreenshot(const char* path);
    // Reads the logical screen of the frame being drawn into width x height texels (0xFFRRGGBB, top row
    // first); false when the device cannot read back.
    static bool captureScreen(std::uint32_t* out);
};

} // namespace VuroZiv::Graphics
