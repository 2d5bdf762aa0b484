/*
 * Gives the rest of the program a static interface to the one ManagerImpl that gManagerImpl points
 * to. Calls are passed on through impl(), which asserts that the manager exists; only create(),
 * destroy() and exists() may be used without one. A frame runs from beginDraw() to endDraw(), and
 * once isValid() turns false, restore() has to be called until it is true again.
 */
#include "ManagerImpl.h"

#include <VuroZiv/Assert.h>

namespace VuroZiv::Graphics {

namespace {
ManagerImpl& impl() {
    VZ_ASSERT(gManagerImpl && "Graphics::Manager is not created.");
    return *gManagerImpl;
}
} // namespace

void Manager::create(std::unique_ptr<Backend> backend, int width, int height, bool fullScreen,
                     bool verticalSync, bool antiAlias) {
    VZ_ASSERT(!gManagerImpl);
    VZ_ASSERT(backend && "Graphics::Manager needs a backend.");
    // gManagerImpl is still null while the constructor runs, so nothing in there may go through
    // impl().
    gManagerImpl = new ManagerImpl(std::move(backend), width, height, fullScreen, verticalSync, antiAlias);
}

void Manager::destroy() {
    ManagerImpl* manager = gManagerImpl;
    if (!manager) {
        return;
    }
    // Must come first, while the backend that owns the device objects is still alive.
    manager->releaseDeviceObjects();
    // Objects released from here on find no manager and have no device side left.
    gManagerImpl = nullptr;
    delete manager;
}

bool Manager::exists() {
    return gManagerImpl != nullptr;
}

void Manager::beginDraw() {
    impl().beginDraw();
}
void Manager::endDraw() {
    impl().endDraw();
}
bool Manager::isValid() {
    return impl().mValid;
}
void Manager::restore() {
    impl().restore();
}
void Manager::setFullScreen(bool fullScreen) {
    impl().setFullScreen(fullScreen);
}
void Manager::markLost() {
    impl().markLost();
}
int Manager::frameId() {
    return impl().mFrameId;
}

// Reports the logical screen, whose origin is always 0, 0; screenRect() tells where it lies in the
// back buffer. Pass null for values you don't need.
void Manager::getViewport(int* x, int* y, int* width, int* height) {
    ManagerImpl& manager = impl();
    if (x) {
        *x = 0;
    }
    if (y) {
        *y = 0;
    }
    if (width) {
        *width = manager.mWidth;
    }
    if (height) {
        *height = manager.mHeight;
    }
}

void Manager::getPointerModifier(float* scale, Math::Vector2* offset) {
    impl().getPointerModifier(scale, offset);
}
Rect Manager::screenRect() {
    return impl().mScreenRect;
}

void Manager::setTexture(const Texture& texture) {
    impl().setTexture(texture);
}
void Manager::setVertexBuffer(const VertexBuffer& buffer) {
    impl().setVertexBuffer(buffer);
}
void Manager::setBlendMode(BlendMode mode) {
    impl().setBlendMode(mode);
}
void Manager::setCullMode(CullMode mode) {
    impl().setCullMode(mode);
}
void Manager::enableDepthTest(bool enable) {
    impl().enableDepthTest(enable);
}
void Manager::enableDepthWrite(bool enable) {
    impl().enableDepthWrite(enable);
}
void Manager::setProjectionViewMatrix(const Math::Matrix44& matrix) {
    impl().setProjectionViewMatrix(matrix);
}
void Manager::setWorldMatrix(const Math::Matrix34& matrix) {
    impl().setWorldMatrix(matrix);
}
void Manager::setDiffuseColor(const Math::Vector3& color) {
    impl().setDiffuseColor(color);
}
void Manager::setLightingMode(LightingMode mode) {
    impl().setLightingMode(mode);
}
void Manager::drawPrimitive(int firstVertex, int primitiveCount, PrimitiveType type) {
    impl().drawPrimitive(firstVertex, primitiveCount, type);
}

Texture Manager::whiteTexture() {
    return impl().mWhite;
}

// Only notes the path. The picture is taken in the next endDraw(), and a second request before
// then replaces the first.
void Manager::requestScreenshot(const char* path) {
    impl().mScreenshotPath = path;
}
// The buffer must have room for logical width x height texels, whatever the size of the back
// buffer.
bool Manager::captureScreen(std::uint32_t* out) {
    return impl().captureScreen(out);
}

} // namespace VuroZiv::Graphics
