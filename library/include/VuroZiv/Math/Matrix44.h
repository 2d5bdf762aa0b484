#pragma once

#include <VuroZiv/Math/Matrix34.h>

namespace VuroZiv::Math {

// A projection: points are column vectors, clip = M * (x, y, z, 1).
class Matrix44 {
public:
    Matrix44() { setIdentity(); }

    void setIdentity();
    // Right-handed perspective with depth 0 at the near plane and 1 at the far plane; fov is vertical,
    // degrees.
    void setPerspective(float fovYDegrees, float width, float height, float nearClip, float farClip);
    // Logical screen pixels (origin top-left, y down) to clip space; a depth d lands at clip z = 1 - d.
    void setScreen(float width, float height);

    // (x, y, z, w) of the transformed point (x, y, z, 1).
    void transform(float out[4], float x, float y, float z) const;
    Matrix44 operator*(const Matrix44& right) const;
    // The 3x4 operand counts as a 4x4 with bottom row 0 0 0 1.
    Matrix44 operator*(const Matrix34& right) const;
    bool operator==(const Matrix44&) const = default;

    float m[4][4];
};

} // namespace VuroZiv::Math
