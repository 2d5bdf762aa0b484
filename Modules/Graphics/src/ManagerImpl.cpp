/*
 * Turns the manager's calls into backend calls and leaves out those that would change nothing.
 * Blend, cull and depth settings go to the backend as soon as they differ, while matrices, colour,
 * texture and vertex buffer are only stored and reach it in drawPrimitive(). Textures and buffers
 * get their device side when first drawn; mDeviceTextures and mDeviceVertexBuffers list those that
 * have one, so that it can be dropped on shutdown or after a device reset. A device id of 0 means
 * there is no device side.
 */
#include "ManagerImpl.h"

#include "TextureImpl.h"
#include "VertexBufferImpl.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Graphics/PngFile.h>
#include <VuroZiv/Threading/Manager.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace VuroZiv::Graphics {

ManagerImpl* gManagerImpl = nullptr;

namespace {
// Any other value counts as additive. The setter does this before comparing, so two values that
// end up the same cause no second backend call.
BlendMode normalise(BlendMode mode) {
    return (mode == BLEND_OPAQUE || mode == BLEND_LINEAR) ? mode : BLEND_ADDITIVE;
}
CullMode normalise(CullMode mode) {
    return (mode == CULL_BACK || mode == CULL_FRONT) ? mode : CULL_NONE;
}
} // namespace

ManagerImpl::ManagerImpl(std::unique_ptr<Backend> backend, int width, int height, bool fullScreen,
                         bool verticalSync, bool antiAlias)
    : mWidth(width), mHeight(height), mFullScreen(fullScreen), mBackend(std::move(backend)),
      mVerticalSync(verticalSync), mAntiAlias(antiAlias) {
    // One white texel stands in whenever no texture is set, so an untextured draw needs no path of
    // its own.
    mWhite = Texture::create(1, 1, false);
    int pitch = 0;
    *mWhite.lock(&pitch) = 0xFFFFFFFFu;
    mWhite.unlock();
    measureBackBuffer();
    applyInitialStates();
}

// Sends the cached states without comparing, because a new or reset device may not hold them and
// the setters would skip equal values. It also drops the current texture and vertex buffer, so
// callers must set a buffer again before the next draw.
void ManagerImpl::applyInitialStates() {
    mBackend->setBlendMode(mBlendMode);
    mBackend->setCullMode(mCullMode);
    mBackend->enableDepthTest(mDepthTest);
    mBackend->enableDepthWrite(mDepthWrite);
    mCurrentTexture.release();
    mCurrentVertexBuffer.release();
    mBoundTexture = 0;
    mBoundVertexBuffer = 0;
    mMatricesChanged = true;
    mLightsChanged = true;
}

// Needs a working backend. The objects themselves live on, marked dirty and without an id, so a
// later draw would create and fill their device side afresh.
void ManagerImpl::releaseDeviceObjects() {
    for (Texture::Impl* texture : mDeviceTextures) {
        mBackend->destroyTexture(texture->mDeviceId);
        texture->mDeviceId = 0;
        texture->mDirty = true;
    }
    for (VertexBuffer::Impl* buffer : mDeviceVertexBuffers) {
        mBackend->destroyVertexBuffer(buffer->mDeviceId);
        buffer->mDeviceId = 0;
        buffer->mDirty = true;
    }
    mDeviceTextures.clear();
    mDeviceVertexBuffers.clear();
    mBoundTexture = 0;
    mBoundVertexBuffer = 0;
}

// Fits the logical screen into the back buffer at its own aspect ratio and centres it. For 640 x
// 480 in 1920 x 1080 the scales are 3 and 2.25; the smaller one gives 1440 x 1080 at x = 240, y =
// 0.
void ManagerImpl::measureBackBuffer() {
    mBackend->backBufferSize(&mBackBufferWidth, &mBackBufferHeight);
    float scaleX = float(mBackBufferWidth) / float(mWidth);
    float scaleY = float(mBackBufferHeight) / float(mHeight);
    float scale = std::min(scaleX, scaleY);
    float width = float(mWidth) * scale;
    float height = float(mHeight) * scale;
    mScreenRect.width = int(std::lround(width));
    mScreenRect.height = int(std::lround(height));
    mScreenRect.x = (scaleX > scaleY) ? int((float(mBackBufferWidth) - width) / 2.f) : 0;
    mScreenRect.y = (scaleY > scaleX) ? int((float(mBackBufferHeight) - height) / 2.f) : 0;
}

void ManagerImpl::beginDraw() {
    // Measured for each frame, since the back buffer may have changed size since the last one.
    measureBackBuffer();
    mBackend->beginFrame(mScreenRect);
    // Pictures built since the last frame go to the device now, whether or not a screen has asked yet: a
    // preloaded picture would otherwise wait in memory until its screen opens.
    Texture::Impl::takeOverDecodedPictures();
}

void ManagerImpl::endDraw() {
    // Has to happen before the present, while the finished frame can still be read back.
    if (!mScreenshotPath.empty()) {
        std::vector<std::uint32_t> picture(std::size_t(mWidth) * mHeight);
        if (captureScreen(picture.data())) {
            writePng(mScreenshotPath.c_str(), mWidth, mHeight, picture.data());
        } else {
            debugStream() << "Graphics : this device cannot take screenshots: " << mScreenshotPath << endl;
        }
        // Cleared after a failure too, or the attempt and its message would repeat every frame.
        mScreenshotPath.clear();
    }
    // On a single core the loader threads only get time if the present gives some away.
    bool singleCore = Threading::Manager::exists() && Threading::Manager::getCoreNumber() == 1;
    auto start = std::chrono::steady_clock::now();
    if (!mBackend->present()) {
        mValid = false;
    }
    // A present that took 1 ms or more has already waited, so no sleep is added.
    if (singleCore && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ++mFrameId;
}

// Does nothing while the device is valid. After STILL_LOST or FAILED mValid stays false, so the
// caller can simply try again later.
void ManagerImpl::restore() {
    if (mValid) {
        return;
    }
    switch (mBackend->reset()) {
    case ResetResult::STILL_LOST:
        return;
    case ResetResult::FAILED:
        debugStream() << "Graphics-restore() : Direct3D Device Reset Failed" << endl;
        return;
    case ResetResult::RESET:
        // The device objects went with the reset; textures and buffers are sent again when next drawn.
        for (Texture::Impl* texture : mDeviceTextures) {
            // The id is only forgotten here, not destroyed: after the reset the backend no longer
            // knows it.
            texture->mDeviceId = 0;
            texture->mDirty = true;
        }
        for (VertexBuffer::Impl* buffer : mDeviceVertexBuffers) {
            buffer->mDeviceId = 0;
            buffer->mDirty = true;
        }
        mDeviceTextures.clear();
        mDeviceVertexBuffers.clear();
        break;
    // The device objects survived, so their ids stay and nothing is uploaded again.
    case ResetResult::RESUMED:
        break;
    }
    applyInitialStates();
    mValid = true;
    debugStream() << "Graphics-restore() : Direct3D Device Reset Succeeded" << endl;
}

// A change only marks the device invalid; the switch is left to the reset that the next restore()
// asks for.
void ManagerImpl::setFullScreen(bool fullScreen) {
    if (fullScreen != mFullScreen) {
        mFullScreen = fullScreen;
        mValid = false;
    }
}

// The offset is in back buffer pixels, so it is added to the pointer position before scaling. For
// 640 x 480 in 1920 x 1080 the scale is 480 / 1080 and the offset -240, 0: a pointer at x = 240
// lands on logical x = 0.
void ManagerImpl::getPointerModifier(float* scale, Math::Vector2* offset) const {
    float ratioX = float(mWidth) / float(mBackBufferWidth);
    float ratioY = float(mHeight) / float(mBackBufferHeight);
    if (ratioY < ratioX) {
        *scale = ratioX;
        *offset = {0.f, -(float(mBackBufferHeight) - float(mHeight) / ratioX) / 2.f};
    } else {
        *scale = ratioY;
        *offset = {-(float(mBackBufferWidth) - float(mWidth) / ratioY) / 2.f, 0.f};
    }
}

bool ManagerImpl::captureScreen(std::uint32_t* out) {
    const Rect& rect = mScreenRect;
    if (rect.width <= 0 || rect.height <= 0) {
        return false;
    }
    std::vector<std::uint32_t> pixels(std::size_t(rect.width) * rect.height);
    if (!mBackend->readPixels(rect, pixels.data())) {
        return false;
    }
    // A letterboxed screen of another size is brought back to logical pixels by picking the nearest one.
    for (int y = 0; y < mHeight; ++y) {
        // Adding 0.5 samples at the middle of the logical pixel: with 1080 rows for 480, y = 0
        // reads row 1 and y = 479 reads row 1078. The min keeps rounding inside the picture.
        int sourceY = std::min(rect.height - 1, int((y + 0.5) * rect.height / mHeight));
        for (int x = 0; x < mWidth; ++x) {
            int sourceX = std::min(rect.width - 1, int((x + 0.5) * rect.width / mWidth));
            out[std::size_t(y) * mWidth + x] =
                pixels[std::size_t(sourceY) * rect.width + sourceX] | 0xFF000000u;
        }
    }
    return true;
}

void ManagerImpl::setTexture(const Texture& texture) {
    if (!(texture == mCurrentTexture)) {
        mCurrentTexture = texture;
    }
}

void ManagerImpl::setVertexBuffer(const VertexBuffer& buffer) {
    if (!(buffer == mCurrentVertexBuffer)) {
        mCurrentVertexBuffer = buffer;
    }
}

void ManagerImpl::setBlendMode(BlendMode mode) {
    mode = normalise(mode);
    if (mode != mBlendMode) {
        mBlendMode = mode;
        mBackend->setBlendMode(mode);
    }
}

void ManagerImpl::setCullMode(CullMode mode) {
    mode = normalise(mode);
    if (mode != mCullMode) {
        mCullMode = mode;
        mBackend->setCullMode(mode);
    }
}

void ManagerImpl::enableDepthTest(bool enable) {
    if (enable != mDepthTest) {
        mDepthTest = enable;
        mBackend->enableDepthTest(enable);
    }
}

void ManagerImpl::enableDepthWrite(bool enable) {
    if (enable != mDepthWrite) {
        mDepthWrite = enable;
        mBackend->enableDepthWrite(enable);
    }
}

// Only marks the product as outdated. drawPrimitive() multiplies once, however often either matrix
// changed since the last draw.
void ManagerImpl::setProjectionViewMatrix(const Math::Matrix44& matrix) {
    if (!(matrix == mProjectionView)) {
        mProjectionView = matrix;
        mMatricesChanged = true;
    }
}

void ManagerImpl::setWorldMatrix(const Math::Matrix34& matrix) {
    if (!(matrix == mWorld)) {
        mWorld = matrix;
        mMatricesChanged = true;
    }
}

void ManagerImpl::setDiffuseColor(const Math::Vector3& color) {
    mDiffuse[0] = color.x;
    mDiffuse[1] = color.y;
    mDiffuse[2] = color.z;
    mLightsChanged = true;
}

// Creates and fills the device side as needed and returns its id. A new device texture starts with
// no content, so creation also sets mDirty and all levels are sent below.
int ManagerImpl::prepareTexture(Texture::Impl& texture) {
    if (texture.mDeviceId == 0) {
        // A texture that failed to load keeps one transparent texel so that it draws as nothing.
        int levels = std::max(1, texture.levelCount());
        const bool any = texture.levelCount() > 0;
        texture.mDeviceId =
            mBackend->createTexture(any ? texture.levelWidth(0) : 1, any ? texture.levelHeight(0) : 1, levels,
                                    any ? texture.mTextureWidth : 1, any ? texture.mTextureHeight : 1);
        mDeviceTextures.insert(&texture);
        texture.mDirty = true;
    }
    if (texture.mDirty) {
        if (texture.levelCount() == 0) {
            std::uint32_t transparent = 0;
            mBackend->uploadTexture(texture.mDeviceId, 0, 1, 1, &transparent);
        }
        for (int level = 0; level < texture.levelCount(); ++level) {
            mBackend->uploadTexture(texture.mDeviceId, level, texture.levelWidth(level),
                                    texture.levelHeight(level), texture.mLevels[level].data());
        }
        texture.mDirty = false;
        // Otherwise the texels must stay in memory, because a reset marks the texture dirty and
        // the next draw uploads them again.
        if (mBackend->keepsTextures()) {
            texture.dropTexelsIfSent();
        }
    }
    return texture.mDeviceId;
}

int ManagerImpl::prepareVertexBuffer(VertexBuffer::Impl& buffer) {
    if (buffer.mDeviceId == 0) {
        buffer.mDeviceId = mBackend->createVertexBuffer();
        mDeviceVertexBuffers.insert(&buffer);
        buffer.mDirty = true;
    }
    if (buffer.mDirty) {
        // Sends just the mUsed vertices at the front, not everything mVertices may hold.
        mBackend->uploadVertices(buffer.mDeviceId, buffer.mVertices.data(), buffer.mUsed);
        buffer.mDirty = false;
    }
    return buffer.mDeviceId;
}

void ManagerImpl::drawPrimitive(int firstVertex, int primitiveCount, PrimitiveType type) {
    if (mLightsChanged) {
        mBackend->setDiffuseColor(mDiffuse);
        mLightsChanged = false;
    }
    if (mMatricesChanged) {
        mBackend->setTransform(mProjectionView * mWorld);
        mMatricesChanged = false;
    }
    VZ_ASSERT(mCurrentVertexBuffer && "VertexBuffer is not set.");
    // Preparing comes before binding, since the id may only be created here.
    int buffer = prepareVertexBuffer(*mCurrentVertexBuffer.impl());
    if (buffer != mBoundVertexBuffer) {
        mBackend->bindVertexBuffer(buffer);
        mBoundVertexBuffer = buffer;
    }
    Texture::Impl* texture = mCurrentTexture ? mCurrentTexture.impl() : mWhite.impl();
    texture->isReady();
    int textureId = prepareTexture(*texture);
    if (textureId != mBoundTexture) {
        mBackend->bindTexture(textureId);
        mBoundTexture = textureId;
    }
    int vertexCount = primitiveCount * 3;
    switch (type) {
    case PRIMITIVE_TRIANGLE:
        break;
    case PRIMITIVE_LINE:
        vertexCount = primitiveCount * 2;
        break;
    case PRIMITIVE_POINT:
        vertexCount = primitiveCount;
        break;
    default:
        VZ_HALT("0");
    }
    mBackend->draw(type, firstVertex, vertexCount);
}

// A texture that was never sent, or whose device side is already gone, is not in the set and is
// left alone.
void ManagerImpl::forgetTexture(Texture::Impl* texture) {
    if (mDeviceTextures.erase(texture) > 0) {
        mBackend->destroyTexture(texture->mDeviceId);
        // If the backend gave this id to a new texture, a stale value here would make
        // drawPrimitive() skip the bind.
        if (mBoundTexture == texture->mDeviceId) {
            mBoundTexture = 0;
        }
        texture->mDeviceId = 0;
    }
}

void ManagerImpl::forgetVertexBuffer(VertexBuffer::Impl* buffer) {
    if (mDeviceVertexBuffers.erase(buffer) > 0) {
        mBackend->destroyVertexBuffer(buffer->mDeviceId);
        if (mBoundVertexBuffer == buffer->mDeviceId) {
            mBoundVertexBuffer = 0;
        }
        buffer->mDeviceId = 0;
    }
}

} // namespace VuroZiv::Graphics
