/*
 * Implements a rendering backend that draws nothing and keeps what it is given in memory instead.
 * Setters write into one running state, mState, and draw() stores a copy of it with the vertices
 * it covers in mDrawCalls. With Recording::SIZES_ONLY, texels, vertices and draw calls are
 * dropped, while texture sizes, ids and call counters are still kept. Textures and vertex buffers
 * take their ids from the same counter, and a device loss can be played through present() and
 * reset().
 */
#include <VuroZiv/Graphics/NullBackend.h>

#include <algorithm>

namespace VuroZiv::Graphics {

std::unique_ptr<NullBackend> NullBackend::create(int backBufferWidth, int backBufferHeight,
                                                 Recording recording) {
    return std::make_unique<NullBackend>(backBufferWidth, backBufferHeight, recording);
}

NullBackend::NullBackend(int backBufferWidth, int backBufferHeight, Recording recording)
    : mRecording(recording), mWidth(backBufferWidth), mHeight(backBufferHeight) {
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

// Unknown ids and levels out of range give one shared empty vector, so the reference is valid
// either way. A level that was created but not uploaded is empty too. Don't hold the reference
// past destroyTexture() or a reset() that clears the textures.
const std::vector<std::uint32_t>& NullBackend::textureLevel(int id, int level) const {
    static const std::vector<std::uint32_t> NO_PIXELS;
    auto found = mTextures.find(id);
    if (found == mTextures.end() || level < 0 || level >= int(found->second.levels.size())) {
        return NO_PIXELS;
    }
    return found->second.levels[std::size_t(level)];
}

// For an unknown id the three outputs are left untouched, so check the result before reading them.
bool NullBackend::textureSize(int id, int* width, int* height, int* levelCount) const {
    auto found = mTextures.find(id);
    if (found == mTextures.end()) {
        return false;
    }
    *width = found->second.width;
    *height = found->second.height;
    *levelCount = int(found->second.levels.size());
    return true;
}

std::size_t NullBackend::textureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, texture] : mTextures) {
        for (std::size_t level = 0; level < texture.levels.size(); ++level) {
            // Sizes come from the recorded width and height, not from stored texels, so SIZES_ONLY
            // gives a total too. A 4 x 2 texture with three levels counts 8, 2 and 1 texels, 44
            // bytes; the shift would reach 0 for the last height without the max.
            const std::size_t width = std::max(1, texture.width >> level);
            const std::size_t height = std::max(1, texture.height >> level);
            bytes += width * height * 4;
        }
    }
    return bytes;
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
    // A requested loss hits one present only: the flag is cleared as it is read.
    bool lost = mLoseOnPresent;
    mLoseOnPresent = false;
    return !lost;
}

ResetResult NullBackend::reset() {
    if (mStillLost) {
        return ResetResult::STILL_LOST;
    }
    ++mResets;
    if (mRecording == Recording::SIZES_ONLY) {
        return ResetResult::RESUMED;
    }
    // mNextId is not rewound, so ids from before the reset are not handed out again.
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

int NullBackend::createTexture(int width, int height, int levelCount) {
    int id = mNextId++;
    TextureRecord& texture = mTextures[id];
    texture.width = width;
    texture.height = height;
    texture.levels.resize(std::size_t(levelCount));
    return id;
}

void NullBackend::uploadTexture(int id, int level, int width, int height, const std::uint32_t* texels) {
    if (mRecording == Recording::SIZES_ONLY) {
        return;
    }
    auto& levels = mTextures[id].levels;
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
    if (mRecording == Recording::SIZES_ONLY) {
        return;
    }
    mBuffers[id].assign(vertices, vertices + count);
}

void NullBackend::destroyVertexBuffer(int id) {
    mBuffers.erase(id);
}
void NullBackend::bindVertexBuffer(int id) {
    mBoundBuffer = id;
}

void NullBackend::draw(PrimitiveType type, int firstVertex, int vertexCount) {
    if (mRecording == Recording::SIZES_ONLY) {
        return;
    }
    DrawCall call = mState;
    call.type = type;
    const std::vector<Vertex>& buffer = mBuffers[mBoundBuffer];
    // The range is cut at the end of the buffer: with 6 vertices, a draw of 6 from vertex 3
    // records vertices 3 to 5. A bound id without a buffer records a call with no vertices.
    for (int i = firstVertex; i < firstVertex + vertexCount && i < int(buffer.size()); ++i) {
        call.vertices.push_back(buffer[std::size_t(i)]);
    }
    mDrawCalls.push_back(std::move(call));
}

bool NullBackend::readPixels(const Rect& /*rect*/, std::uint32_t* /*out*/) {
    return false;
}

} // namespace VuroZiv::Graphics
