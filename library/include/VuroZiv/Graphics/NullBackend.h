#pragma once

#include <VuroZiv/Graphics/Backend.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace VuroZiv::Graphics {

// A device without a GPU. For tests it keeps what was uploaded and records every draw call with the state it
// was made in, so layouts can be checked exactly; as the device of a run without a window it records only
// the sizes of its textures, so that a long run holds no more than a short one.
class NullBackend : public Backend {
public:
    enum class Recording {
        EVERYTHING, // texels, draw calls; a reset loses every texture, as a real device may
        SIZES_ONLY, // textures' sizes, nothing per draw; nothing is lost across a reset
    };

    struct DrawCall {
        BlendMode blendMode;
        CullMode cullMode;
        bool depthTest;
        bool depthWrite;
        int texture; // device id: compare with Texture::deviceId()
        Math::Matrix44 transform;
        float diffuse[4];
        PrimitiveType type;
        std::vector<Vertex> vertices;
    };

    static std::unique_ptr<NullBackend> create(int backBufferWidth, int backBufferHeight,
                                               Recording recording = Recording::EVERYTHING);
    NullBackend(int backBufferWidth, int backBufferHeight, Recording recording = Recording::EVERYTHING);

    const std::vector<DrawCall>& drawCalls() const { return mDrawCalls; }
    void clearDrawCalls() { mDrawCalls.clear(); }
    const Rect& lastViewport() const { return mViewport; }
    int frameCount() const { return mPresents; }
    void setBackBufferSize(int width, int height);
    // The next present reports a lost device; reset fails while stillLost is set.
    void loseDevice() { mLoseOnPresent = true; }
    void setStillLost(bool stillLost) { mStillLost = stillLost; }
    int resetCount() const { return mResets; }
    // Texels last uploaded to a texture level (empty if none, and always when only sizes are recorded).
    const std::vector<std::uint32_t>& textureLevel(int id, int level) const;
    // The sizes a texture was created with; false for an id that is not a live texture.
    bool textureSize(int id, int* width, int* height, int* levelCount) const;
    // The size its draws' texture coordinates are measured against.
    bool textureAddressSize(int id, int* width, int* height) const;
    // Texels of every live texture as the device would hold them (4 bytes per texel of every level).
    std::size_t textureBytes() const;
    // Device calls made for render states (the manager's cache should keep these few).
    int stateCallCount() const { return mStateCalls; }

    void backBufferSize(int* width, int* height) override;
    void beginFrame(const Rect& viewport) override;
    bool present() override;
    ResetResult reset() override;
    bool keepsTextures() const override { return mRecording == Recording::SIZES_ONLY; }
    void setBlendMode(BlendMode mode) override;
    void setCullMode(CullMode mode) override;
    void enableDepthTest(bool enable) override;
    void enableDepthWrite(bool enable) override;
    void setTransform(const Math::Matrix44& transform) override;
    void setDiffuseColor(const float rgba[4]) override;
    int createTexture(int width, int height, int levelCount, int addressWidth, int addressHeight) override;
    void uploadTexture(int id, int level, int width, int height, const std::uint32_t* texels) override;
    void destroyTexture(int id) override;
    void bindTexture(int id) override;
    int createVertexBuffer() override;
    void uploadVertices(int id, const Vertex* vertices, int count) override;
    void destroyVertexBuffer(int id) override;
    void bindVertexBuffer(int id) override;
    void draw(PrimitiveType type, int firstVertex, int vertexCount) override;
    bool readPixels(const Rect& rect, std::uint32_t* out) override;

private:
    struct TextureRecord {
        int width = 0;
        int height = 0;
        int addressWidth = 0;
        int addressHeight = 0;
        std::vector<std::vector<std::uint32_t>> levels; // one per level, empty unless texels are recorded
    };

    Recording mRecording;
    int mWidth;
    int mHeight;
    Rect mViewport;
    DrawCall mState{};
    int mBoundBuffer = 0;
    int mNextId = 1;
    int mPresents = 0;
    int mResets = 0;
    int mStateCalls = 0;
    bool mLoseOnPresent = false;
    bool mStillLost = false;
    std::map<int, TextureRecord> mTextures;
    std::map<int, std::vector<Vertex>> mBuffers;
    std::vector<DrawCall> mDrawCalls;
};

} // namespace VuroZiv::Graphics
