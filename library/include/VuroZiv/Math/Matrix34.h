#pragma once

#include <VuroZiv/Math/Vector3.h>

namespace VuroZiv::Math {

// An affine transform: 3 rows of 4, column 3 is the translation. Points are column vectors.
class Matrix34 {
public:
    Matrix34() { setIdentity(); }

    void setIdentity();
    void setTranslation(float x, float y, float z);
    // Multiplies a turn about z on the right; degrees, positive turns counter-clockwise in a y-up space.
    void rotateZ(float degrees);
    // Multiplies a translation on the right.
    void translate(float x, float y, float z);
    // The general inverse: the 3x3 part by cofactors, translation -R^-1 t.
    void setInverse(const Matrix34& m);
    // A view matrix: rows are the camera's axes, z pointing from the target to the eye.
    void setLookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    Vector3 transform(const Vector3& point) const;
    Matrix34 operator*(const Matrix34& right) const;
    // Exact float equality, element by element.
    bool operator==(const Matrix34&) const = default;

    float m[3][4];
};

} // namespace VuroZiv::Math
