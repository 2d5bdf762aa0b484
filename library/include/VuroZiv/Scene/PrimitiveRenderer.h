#pragma once

#include <VuroZiv/Graphics/Enum.h>
#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/Math/Matrix44.h>
#include <VuroZiv/Math/Vector2.h>
#include <VuroZiv/Math/Vector3.h>
#include <VuroZiv/ReferenceType.h>

#include <cstdint>

namespace VuroZiv::Scene {

// Queues triangles and screen rectangles during a frame and draws them with draw(), in submission order, one
// draw call per run of primitives that share their state. Every frame starts from the defaults: no texture,
// BLEND_OPAQUE, CULL_NONE, identity transform, depth test off, depth write on.
class PrimitiveRenderer {
public:
    // Queuing more than the capacities enlarges them.
    static PrimitiveRenderer create(int vertexCapacity, int batchCapacity);

    PrimitiveRenderer();
    PrimitiveRenderer(const PrimitiveRenderer& other);
    PrimitiveRenderer(PrimitiveRenderer&& other) noexcept;
    PrimitiveRenderer& operator=(const PrimitiveRenderer& other);
    PrimitiveRenderer& operator=(PrimitiveRenderer&& other) noexcept;
    ~PrimitiveRenderer();

    void setTexture(const Graphics::Texture& texture);
    void setBlendMode(Graphics::BlendMode mode);
    void setCullMode(Graphics::CullMode mode);
    void enableDepthTest(bool enable);
    void enableDepthWrite(bool enable);
    // Applies to triangles added afterwards.
    void setTransform(const Math::Matrix44& transform);

    void addTriangle(const Math::Vector3& p0, const Math::Vector3& p1, const Math::Vector3& p2,
                     const Math::Vector2& uv0, const Math::Vector2& uv1, const Math::Vector2& uv2,
                     std::uint32_t color0, std::uint32_t color1, std::uint32_t color2);
    void addTriangle(const Math::Vector3& p0, const Math::Vector3& p1, const Math::Vector3& p2,
                     std::uint32_t color0, std::uint32_t color1, std::uint32_t color2);
    // Six vertices in logical pixels: top-left, bottom-left, top-right, top-right, bottom-left, bottom-right.
    void addRectangle(const Math::Vector2& topLeft, const Math::Vector2& bottomRight,
                      const Math::Vector2& uvTopLeft, const Math::Vector2& uvBottomRight, std::uint32_t color,
                      float depth = 0.f);
    void addRectangle(const Math::Vector2& topLeft, const Math::Vector2& bottomRight, std::uint32_t color,
                      float depth = 0.f);

    // Flushes the frame's batches through the graphics manager and starts over from the defaults.
    void draw();

    // Batches opened this frame (the default record not counted) and vertices queued.
    int batchCount() const;
    int vertexCount() const;
    int previousFrameId() const;

    class Impl;

private:
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Scene
