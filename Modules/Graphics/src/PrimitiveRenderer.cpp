/*
 * Collects triangles and rectangles for a frame and draws them in the order they were added,
 * grouped into batches that share the same states. Setters and add calls work on the open batch,
 * and a new one opens when a state or the primitive type changes after something was added.
 * Vertices go straight into a locked vertex buffer. draw unlocks it, replays the batches through
 * the Manager, then locks it again and starts over with default states, so states have to be set
 * anew after each draw.
 */
#include <VuroZiv/Scene/PrimitiveRenderer.h>

#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/VertexBuffer.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace VuroZiv::Scene {

using Graphics::Manager;

namespace {

// Triangles are drawn with the batch's own transform, rectangles with a pixel matrix made in draw.
// BATCH_NONE marks a record that has states but has not yet been given a primitive.
enum BatchType { BATCH_NONE, BATCH_TRIANGLES, BATCH_RECTANGLES };

// One run of vertices and the states to draw it with. The default values match the states that
// draw sets before its loop, and the two must stay equal or the first batch would skip a needed
// change.
struct Batch {
    Math::Matrix44 transform;
    Graphics::Texture texture;
    bool depthWrite = true;
    bool depthTest = false;
    Graphics::BlendMode blendMode = Graphics::BLEND_OPAQUE;
    Graphics::CullMode cullMode = Graphics::CULL_NONE;
    BatchType type = BATCH_NONE;
    int firstVertex = 0;
    int primitiveCount = 0;
};

} // namespace

class PrimitiveRenderer::Impl : public ReferenceType {
public:
    // The buffer has room for at least one rectangle, which takes 6 vertices. It stays locked from
    // here on except inside draw.
    Impl(int vertexCapacity, int batchCapacity) {
        mVertexBuffer = Graphics::VertexBuffer::create(std::max(vertexCapacity, 6));
        mVertices = mVertexBuffer.lock();
        // Room for the batches, made as they open: most frames use a few of them.
        mBatches.reserve(std::size_t(std::max(batchCapacity, 1)) + 1);
        mBatches.resize(1);
        // Record 0 holds the defaults and counts as full, so the first change or primitive opens record 1.
        mBatches[0].primitiveCount = INT_MAX;
        // One less than the present frame, so that a renderer not yet drawn does not look as if it
        // had been drawn in this frame.
        mPreviousFrameId = (Manager::exists() ? Manager::frameId() : 0) - 1;
    }

    Batch& current() { return mBatches[std::size_t(mCurrent)]; }

    // The new batch inherits all states and the type, and its vertices start where the last ones
    // ended. The copy is taken before mCurrent moves on, because current() depends on it. Records
    // left from earlier frames are overwritten, so the vector grows only when a frame needs more
    // batches than any before.
    void openBatch() {
        Batch next = current();
        next.firstVertex = mVertexCount;
        next.primitiveCount = 0;
        ++mCurrent;
        if (mCurrent >= int(mBatches.size())) {
            mBatches.push_back(std::move(next));
        } else {
            mBatches[std::size_t(mCurrent)] = std::move(next);
        }
    }

    // Sets one state, named by a member pointer. An unchanged value does nothing, and a batch
    // without primitives is altered in place, so several setters in a row open one batch at most.
    // Record 0 is never altered, since its count is above 0.
    template <class T, class Field>
    void change(Field field, const T& value) {
        if (current().*field == value) {
            return;
        }
        if (current().primitiveCount > 0) {
            openBatch();
        }
        current().*field = value;
    }

    // Where the next count vertices go, opening a batch when the type changes.
    Graphics::Vertex* append(BatchType type, int count) {
        if (current().primitiveCount > 0 && current().type != type) {
            openBatch();
        }
        current().type = type;
        // Grows to at least double: with 6 of 6 vertices used, adding 3 reserves max(12, 9) = 12.
        // mVertices is fetched again afterwards, so a pointer from an earlier append must not be
        // used after this one.
        if (mVertexCount + count > mVertexBuffer.capacity()) {
            mVertexBuffer.reserve(std::max(mVertexBuffer.capacity() * 2, mVertexCount + count));
            mVertices = mVertexBuffer.lock();
        }
        Graphics::Vertex* out = mVertices + mVertexCount;
        mVertexCount += count;
        // Counts triangles, so a rectangle's 6 vertices add 2.
        current().primitiveCount += count / 3;
        return out;
    }

    // Normals are zeroed because draw selects LIGHTING_NONE.
    static void write(Graphics::Vertex* v, float x, float y, float z, float u, float t, std::uint32_t color) {
        v->position[0] = x;
        v->position[1] = y;
        v->position[2] = z;
        v->position[3] = 1.f;
        v->normal[0] = v->normal[1] = v->normal[2] = 0.f;
        v->color = color;
        v->uv[0] = u;
        v->uv[1] = t;
    }

    void draw();

    Graphics::VertexBuffer mVertexBuffer;
    Graphics::Vertex* mVertices = nullptr;
    int mVertexCount = 0;
    std::vector<Batch> mBatches;
    // Index of the open batch. At 0 nothing has been set or added since the last draw.
    int mCurrent = 0;
    int mPreviousFrameId = 0;
};

void PrimitiveRenderer::Impl::draw() {
    mPreviousFrameId = Manager::frameId();
    mVertexBuffer.unlock(mVertexCount);
    Manager::setVertexBuffer(mVertexBuffer);

    // Brings the manager to a known state first, whatever was drawn before. The loop below then
    // sends only differences from it.
    Math::Matrix44 identity;
    Manager::setProjectionViewMatrix(identity);
    Manager::setWorldMatrix(Math::Matrix34());
    Manager::setTexture(Graphics::Texture());
    Manager::enableDepthWrite(true);
    Manager::enableDepthTest(false);
    Manager::setBlendMode(Graphics::BLEND_OPAQUE);
    Manager::setCullMode(Graphics::CULL_NONE);
    Manager::setDiffuseColor(Math::Vector3(1.f, 1.f, 1.f));
    Manager::setLightingMode(Graphics::LIGHTING_NONE);

    // Rectangles are placed in viewport pixels, so their matrix follows the viewport size at the
    // time of drawing.
    int width = 0;
    int height = 0;
    Manager::getViewport(nullptr, nullptr, &width, &height);
    Math::Matrix44 screen;
    screen.setScreen(float(width), float(height));

    // The manager keeps its own cache of device states; these spare it the comparisons.
    bool depthWrite = true;
    bool depthTest = false;
    Graphics::BlendMode blendMode = Graphics::BLEND_OPAQUE;
    Graphics::CullMode cullMode = Graphics::CULL_NONE;
    // Null until the first batch, which therefore sets its texture in any case.
    Graphics::Texture* texture = nullptr;
    // The triangle matrix last sent, or null when the screen matrix has replaced it. Triangles
    // that follow a rectangle batch thus send their matrix again even if it has not changed.
    const Math::Matrix44* triangleTransform = nullptr;
    // Starts at 1 because record 0 only holds defaults and has no vertices.
    for (int i = 1; i <= mCurrent; ++i) {
        Batch& batch = mBatches[std::size_t(i)];
        if (batch.depthWrite != depthWrite) {
            depthWrite = batch.depthWrite;
            Manager::enableDepthWrite(depthWrite);
        }
        if (batch.depthTest != depthTest) {
            depthTest = batch.depthTest;
            Manager::enableDepthTest(depthTest);
        }
        if (batch.blendMode != blendMode) {
            blendMode = batch.blendMode;
            Manager::setBlendMode(blendMode);
        }
        if (batch.cullMode != cullMode) {
            cullMode = batch.cullMode;
            Manager::setCullMode(cullMode);
        }
        if (!texture || !(batch.texture == *texture)) {
            Manager::setTexture(batch.texture);
        }
        texture = &batch.texture;
        if (batch.type == BATCH_RECTANGLES) {
            Manager::setProjectionViewMatrix(screen);
            triangleTransform = nullptr;
        } else if (batch.type == BATCH_TRIANGLES) {
            if (!triangleTransform || !(*triangleTransform == batch.transform)) {
                Manager::setProjectionViewMatrix(batch.transform);
            }
            triangleTransform = &batch.transform;
        }
        if (batch.type != BATCH_NONE) {
            Manager::drawPrimitive(batch.firstVertex, batch.primitiveCount, Graphics::PRIMITIVE_TRIANGLE);
        }
    }
    // Textures are dropped only now: the comparison above looks at the previous batch's handle.
    for (int i = 1; i <= mCurrent; ++i) {
        // Records are kept for reuse, and without this each would hold its texture until
        // overwritten by a later frame.
        mBatches[std::size_t(i)].texture.release();
    }

    // The manager is given an empty handle before the buffer is locked for the next round of
    // vertices.
    Manager::setVertexBuffer(Graphics::VertexBuffer());
    mVertices = mVertexBuffer.lock();
    // Going back to record 0 is what restores the default states.
    mCurrent = 0;
    mVertexCount = 0;
    Manager::setTexture(Graphics::Texture());
}

PrimitiveRenderer PrimitiveRenderer::create(int vertexCapacity, int batchCapacity) {
    PrimitiveRenderer renderer;
    renderer.mImpl = Reference<Impl>(new Impl(vertexCapacity, batchCapacity));
    return renderer;
}

PrimitiveRenderer::PrimitiveRenderer() = default;
PrimitiveRenderer::PrimitiveRenderer(const PrimitiveRenderer& other) = default;
PrimitiveRenderer::PrimitiveRenderer(PrimitiveRenderer&& other) noexcept = default;
PrimitiveRenderer& PrimitiveRenderer::operator=(const PrimitiveRenderer& other) = default;
PrimitiveRenderer& PrimitiveRenderer::operator=(PrimitiveRenderer&& other) noexcept = default;
PrimitiveRenderer::~PrimitiveRenderer() = default;

void PrimitiveRenderer::setTexture(const Graphics::Texture& texture) {
    mImpl->change(&Batch::texture, texture);
}
void PrimitiveRenderer::setBlendMode(Graphics::BlendMode mode) {
    mImpl->change(&Batch::blendMode, mode);
}
void PrimitiveRenderer::setCullMode(Graphics::CullMode mode) {
    mImpl->change(&Batch::cullMode, mode);
}
void PrimitiveRenderer::enableDepthTest(bool enable) {
    mImpl->change(&Batch::depthTest, enable);
}
void PrimitiveRenderer::enableDepthWrite(bool enable) {
    mImpl->change(&Batch::depthWrite, enable);
}
void PrimitiveRenderer::setTransform(const Math::Matrix44& transform) {
    mImpl->change(&Batch::transform, transform);
}

void PrimitiveRenderer::addTriangle(const Math::Vector3& p0, const Math::Vector3& p1, const Math::Vector3& p2,
                                    const Math::Vector2& uv0, const Math::Vector2& uv1,
                                    const Math::Vector2& uv2, std::uint32_t color0, std::uint32_t color1,
                                    std::uint32_t color2) {
    Graphics::Vertex* v = mImpl->append(BATCH_TRIANGLES, 3);
    Impl::write(v + 0, p0.x, p0.y, p0.z, uv0.x, uv0.y, color0);
    Impl::write(v + 1, p1.x, p1.y, p1.z, uv1.x, uv1.y, color1);
    Impl::write(v + 2, p2.x, p2.y, p2.z, uv2.x, uv2.y, color2);
}

void PrimitiveRenderer::addTriangle(const Math::Vector3& p0, const Math::Vector3& p1, const Math::Vector3& p2,
                                    std::uint32_t color0, std::uint32_t color1, std::uint32_t color2) {
    Math::Vector2 zero;
    addTriangle(p0, p1, p2, zero, zero, zero, color0, color1, color2);
}

void PrimitiveRenderer::addRectangle(const Math::Vector2& topLeft, const Math::Vector2& bottomRight,
                                     const Math::Vector2& uvTopLeft, const Math::Vector2& uvBottomRight,
                                     std::uint32_t color, float depth) {
    // Two triangles, top left, bottom left, top right and then top right, bottom left, bottom
    // right. Both wind the same way, so a cull mode keeps or drops the whole rectangle.
    Graphics::Vertex* v = mImpl->append(BATCH_RECTANGLES, 6);
    float left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    float u0 = uvTopLeft.x, v0 = uvTopLeft.y, u1 = uvBottomRight.x, v1 = uvBottomRight.y;
    Impl::write(v + 0, left, top, depth, u0, v0, color);
    Impl::write(v + 1, left, bottom, depth, u0, v1, color);
    Impl::write(v + 2, right, top, depth, u1, v0, color);
    Impl::write(v + 3, right, top, depth, u1, v0, color);
    Impl::write(v + 4, left, bottom, depth, u0, v1, color);
    Impl::write(v + 5, right, bottom, depth, u1, v1, color);
}

void PrimitiveRenderer::addRectangle(const Math::Vector2& topLeft, const Math::Vector2& bottomRight,
                                     std::uint32_t color, float depth) {
    addRectangle(topLeft, bottomRight, Math::Vector2(), Math::Vector2(), color, depth);
}

void PrimitiveRenderer::draw() {
    mImpl->draw();
}
// Record 0 is not counted, so this is 0 right after draw. A batch opened by a setter counts even
// while it has no primitives.
int PrimitiveRenderer::batchCount() const {
    return mImpl->mCurrent;
}
int PrimitiveRenderer::vertexCount() const {
    return mImpl->mVertexCount;
}
// The frame of the last draw, or the frame before creation if there was none.
int PrimitiveRenderer::previousFrameId() const {
    return mImpl->mPreviousFrameId;
}

} // namespace VuroZiv::Scene
