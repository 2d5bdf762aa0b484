#pragma once

#include <VuroZiv/Graphics/Backend.h>
#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Graphics/VertexBuffer.h>

#include <memory>
#include <string>
#include <unordered_set>

namespace VuroZiv::Graphics {

class ManagerImpl {
public:
    ManagerImpl(std::unique_ptr<Backend> backend, int width, int height, bool fullScreen, bool verticalSync,
                bool antiAlias);
    // Frees every device object; textures and buffers keep their texels and vertices.
    void releaseDeviceObjects();

    void beginDraw();
    void endDraw();
    void restore();
    void setFullScreen(bool fullScreen);
    void markLost() { mValid = false; }

    void getPointerModifier(float* scale, Math::Vector2* offset) const;
    bool captureScreen(std::uint32_t* out);

    void setTexture(const Texture& texture);
    void setVertexBuffer(const VertexBuffer& buffer);
    void setBlendMode(BlendMode mode);
    void setCullMode(CullMode mode);
    void enableDepthTest(bool enable);
    void enableDepthWrite(bool enable);
    void setProjectionViewMatrix(const Math::Matrix44& matrix);
    void setWorldMatrix(const Math::Matrix34& matrix);
    void setDiffuseColor(const Math::Vector3& color);
    void setLightingMode(LightingMode mode) { mLightingMode = mode; }
    void drawPrimitive(int firstVertex, int primitiveCount, PrimitiveType type);

    void forgetTexture(Texture::Impl* texture);
    // Creates the device texture if needed and sends what changed; returns the device's name for it.
    int prepareTexture(Texture::Impl& texture);
    bool keepsTextures() const { return mBackend->keepsTextures(); }
    void forgetVertexBuffer(VertexBuffer::Impl* buffer);

    // The logical size (800 x 600 in the game) and where it lands in the back buffer.
    int mWidth;
    int mHeight;
    Rect mScreenRect;
    int mBackBufferWidth = 0;
    int mBackBufferHeight = 0;
    int mFrameId = 0;
    bool mValid = true;
    bool mFullScreen;
    Texture mWhite;
    std::string mScreenshotPath;

private:
    void applyInitialStates();
    void measureBackBuffer();
    int prepareVertexBuffer(VertexBuffer::Impl& buffer);

    std::unique_ptr<Backend> mBackend;
    bool mVerticalSync;
    bool mAntiAlias;

    // What the device was last told; a setter with an unchanged value makes no device call.
    BlendMode mBlendMode = BLEND_OPAQUE;
    CullMode mCullMode = CULL_NONE;
    bool mDepthTest = false;
    bool mDepthWrite = true;
    Texture mCurrentTexture;
    VertexBuffer mCurrentVertexBuffer;
    int mBoundTexture = 0;
    int mBoundVertexBuffer = 0;
    Math::Matrix44 mProjectionView;
    Math::Matrix34 mWorld;
    bool mMatricesChanged = true;
    float mDiffuse[4] = {1.f, 1.f, 1.f, 1.f};
    bool mLightsChanged = true;
    LightingMode mLightingMode = LIGHTING_NONE;

    std::unordered_set<Texture::Impl*> mDeviceTextures;
    std::unordered_set<VertexBuffer::Impl*> mDeviceVertexBuffers;
};

extern ManagerImpl* gManagerImpl;

} // namespace VuroZiv::Graphics
