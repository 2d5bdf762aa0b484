/*
 * Implements the device interface with empty calls, fixed answers and two running totals. Creation
 * calls return fresh ids, vertex uploads and draws add to the totals, and the other calls drop
 * their arguments. Nothing here resets the totals, so they cover the object's whole life.
 */
#pragma once

#include <VuroZiv/Graphics/Backend.h>

#include <benchmark/benchmark.h>

// A device for benchmarks: takes every call and does nothing with it but count, so that what is measured is
// the framework's own work.
class SilentBackend : public VuroZiv::Graphics::Backend {
public:
    using Rect = VuroZiv::Graphics::Rect;

    void backBufferSize(int* width, int* height) override {
        *width = 800;
        *height = 600;
    }
    void beginFrame(const Rect&) override {}
    bool present() override { return true; }
    VuroZiv::Graphics::ResetResult reset() override { return VuroZiv::Graphics::ResetResult::RESET; }
    void setBlendMode(VuroZiv::Graphics::BlendMode) override {}
    void setCullMode(VuroZiv::Graphics::CullMode) override {}
    void enableDepthTest(bool) override {}
    void enableDepthWrite(bool) override {}
    void setTransform(const VuroZiv::Math::Matrix44&) override {}
    void setDiffuseColor(const float*) override {}
    // Textures and vertex buffers draw on one counter, so no two share an id, and 0 is never
    // handed out.
    int createTexture(int, int, int) override { return ++mNext; }
    void uploadTexture(int, int, int, int, const std::uint32_t*) override {}
    void destroyTexture(int) override {}
    void bindTexture(int) override {}
    int createVertexBuffer() override { return ++mNext; }
    void uploadVertices(int, const VuroZiv::Graphics::Vertex* vertices, int count) override {
        // Keeps the compiler from removing the work that filled the vertices, which nothing here
        // reads.
        benchmark::DoNotOptimize(vertices);
        mVertices += count;
    }
    void destroyVertexBuffer(int) override {}
    void bindVertexBuffer(int) override {}
    void draw(VuroZiv::Graphics::PrimitiveType, int, int) override { ++mDraws; }
    // Reports failure and leaves the caller's buffer unwritten.
    bool readPixels(const Rect&, std::uint32_t*) override { return false; }

    long long mVertices = 0;
    long long mDraws = 0;

private:
    int mNext = 0;
};
