#include <VuroZiv/Graphics/NullBackend.h>

namespace VuroZiv::Graphics {

std::unique_ptr<NullBackend> NullBackend::create(int backBufferWidth, int backBufferHeight) {
    return std::make_unique<NullBackend>(backBufferWidth, backBufferHeight);
}

NullBackend::NullBackend(int backBufferWidth, int backBufferHeight)
    : mWidth(backBufferWidth), mHeight(backBufferHeight) {
    mState.blendMode = BLEND_OPAQUE;
    mState.cullMode = CULL_NONE;
    mState.depthWrite = true;
    for (float& channel : mState.diffuse) {
        channel = 1.f;
    }
    mState.type = PRIMITIVE_TRIANGLE;
}

void NullBackend::setBackBufferSize(int width, int height) {
    mWidth = width;
    mHeight = height;
}

const std::vector<std::uint32_t>& NullBackend::textureLevel(int id, int level) const {
    static const std::vector<std::uint32_t> kNone;
    auto found = mTextures.find(id);
    if (found == mTextures.end() || level < 0 || level >= int(found->second.size())) {
        return kNone;
    }
    return found->second[std::size_t(level)];
}

void NullBackend::backBufferSize(int* width, int* height) {
    *width = mWidth;
    *height = mHeight;
}

void NullBackend::beginFrame(const Rect& viewport) {
    mViewport = viewport;
}

bool NullBackend::present() {
    ++mPresents;
    bool lost = mLoseOnPresent;
    mLoseOnPresent = false;
    return !lost;
}

ResetResult NullBackend::reset() {
    if (mStillLost) {
        return ResetResult::STILL_LOST;
    }
    ++mResets;
    mTextures.clear();
    mBuffers.clear();
    return ResetResult::RESET;
}

void NullBackend::setBlendMode(BlendMode mode) {
    mState.blendMode = mode;
    ++mStateCalls;
}

void NullBackend::setCullMode(CullMode mode) {
    mState.cullMode = mode;
    ++mStateCalls;
}

void NullBackend::enableDepthTest(bool enable) {
    mState.depthTest = enable;
    ++mStateCalls;
}

void NullBackend::enableDepthWrite(bool enable) {
    mState.depthWrite = enable;
    ++mStateCalls;
}

void NullBackend::setTransform(const Math::Matrix44& transform) {
    mState.transform = transform;
}

void NullBackend::setDiffuseColor(const float rgba[4]) {
    for (int i = 0; i < 4; ++i) {
        mState.diffuse[i] = rgba[i];
    }
}

int NullBackend::createTexture(int /*width*/, int /*height*/, int levelCount) {
    int id = mNextId++;
    mTextures[id].resize(std::size_t(levelCount));
    return id;
}

void NullBackend::uploadTexture(int id, int level, int width, int height, const std::uint32_t* texels) {
    auto& levels = mTextures[id];
    if (level >= int(levels.size())) {
        levels.resize(std::size_t(level) + 1);
    }
    levels[std::size_t(level)].assign(texels, texels + std::size_t(width) * height);
}

void NullBackend::destroyTexture(int id) {
    mTextures.erase(id);
}
void NullBackend::bindTexture(int id) {
    mState.texture = id;
}

int NullBackend::createVertexBuffer() {
    int id = mNextId++;
    mBuffers[id];
    return id;
}

void NullBackend::uploadVertices(int id, const Vertex* vertices, int count) {
    mBuffers[id].assign(vertices, vertices + count);
}

void NullBackend::destroyVertexBuffer(int id) {
    mBuffers.erase(id);
}
void NullBackend::bindVertexBuffer(int id) {
    mBoundBuffer = id;
}

void NullBackend::draw(PrimitiveType type, int firstVertex, int vertexCount) {
    DrawCall call = mState;
    call.type = type;
    const std::vector<Vertex>& buffer = mBuffers[mBoundBuffer];
    for (int i = firstVertex; i < firstVertex + vertexCount && i < int(buffer.size()); ++i) {
        call.vertices.push_back(buffer[std::size_t(i)]);
    }
    mDrawCalls.push_back(std::move(call));
}

bool NullBackend::readPixels(const Rect& /*rect*/, std::uint32_t* /*out*/) {
    return false;
}

} // namespace VuroZiv::Graphics
