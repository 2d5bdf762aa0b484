#pragma once

#include <VuroZiv/Graphics/VertexBuffer.h>
#include <VuroZiv/ReferenceType.h>

#include <vector>

namespace VuroZiv::Graphics {

class VertexBuffer::Impl : public ReferenceType {
public:
    ~Impl() override;

    std::vector<Vertex> mVertices;
    int mUsed = 0;
    // Device side, kept by the graphics manager.
    int mDeviceId = 0;
    bool mDirty = true;
};

} // namespace VuroZiv::Graphics
