/*
 * Builds, combines and inverts affine transforms held as three rows of four: a 3 x 3 part in
 * columns 0 to 2 and a translation in column 3. The fourth row is taken as 0 0 0 1 and is not
 * stored. Points are columns on the right, so in a product the right-hand matrix acts first.
 */
#include <VuroZiv/Math/Matrix34.h>

#include <cmath>

namespace VuroZiv::Math {

namespace {
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

Vector3 normalise(const Vector3& v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}
Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

void Matrix34::setIdentity() {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = (i == j) ? 1.f : 0.f;
        }
    }
}

void Matrix34::setTranslation(float x, float y, float z) {
    setIdentity();
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
}

// Multiplies by the rotation on the right, so it acts on a point before what the matrix already
// does. From identity, 90 degrees sends (1, 0, 0) to (0, 1, 0).
void Matrix34::rotateZ(float degrees) {
    float radians = degrees * DEGREES_TO_RADIANS;
    float c = std::cos(radians);
    float s = std::sin(radians);
    for (int i = 0; i < 3; ++i) {
        float x = m[i][0];
        float y = m[i][1];
        m[i][0] = c * x + s * y;
        m[i][1] = -s * x + c * y;
    }
}

// The offset runs along the matrix's own axes: after rotateZ(90) on identity, translate(1, 0, 0)
// adds (0, 1, 0) to column 3.
void Matrix34::translate(float x, float y, float z) {
    for (int i = 0; i < 3; ++i) {
        m[i][3] += x * m[i][0] + y * m[i][1] + z * m[i][2];
    }
}

// Divides the cofactors by the determinant, which must not be 0. A scale of 2 with translation 6
// on x becomes 0.5 with -3.
void Matrix34::setInverse(const Matrix34& a) {
    const float(&s)[3][4] = a.m;
    float c00 = s[1][1] * s[2][2] - s[1][2] * s[2][1];
    float c01 = s[1][2] * s[2][0] - s[1][0] * s[2][2];
    float c02 = s[1][0] * s[2][1] - s[1][1] * s[2][0];
    float determinant = s[0][0] * c00 + s[0][1] * c01 + s[0][2] * c02;
    float r = 1.f / determinant;
    float inverse[3][3] = {
        {c00 * r, (s[0][2] * s[2][1] - s[0][1] * s[2][2]) * r, (s[0][1] * s[1][2] - s[0][2] * s[1][1]) * r},
        {c01 * r, (s[0][0] * s[2][2] - s[0][2] * s[2][0]) * r, (s[0][2] * s[1][0] - s[0][0] * s[1][2]) * r},
        {c02 * r, (s[0][1] * s[2][0] - s[0][0] * s[2][1]) * r, (s[0][0] * s[1][1] - s[0][1] * s[1][0]) * r},
    };
    // Copied out before m is written, so a may be this very matrix.
    float t[3] = {s[0][3], s[1][3], s[2][3]};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = inverse[i][j];
        }
        m[i][3] = -(inverse[i][0] * t[0] + inverse[i][1] * t[1] + inverse[i][2] * t[2]);
    }
}

// The camera looks down its -z axis. The eye must differ from the target, and up must not be
// parallel to the line between them. y needs no normalise because z and x are perpendicular unit
// vectors.
void Matrix34::setLookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 z = normalise({eye.x - target.x, eye.y - target.y, eye.z - target.z});
    Vector3 x = normalise(cross(up, z));
    Vector3 y = cross(z, x);
    const Vector3* axes[3] = {&x, &y, &z};
    for (int i = 0; i < 3; ++i) {
        m[i][0] = axes[i]->x;
        m[i][1] = axes[i]->y;
        m[i][2] = axes[i]->z;
        m[i][3] = -dot(*axes[i], eye);
    }
}

Vector3 Matrix34::transform(const Vector3& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Matrix34 Matrix34::operator*(const Matrix34& b) const {
    Matrix34 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
            r.m[i][j] = (j == 3) ? sum + m[i][3] : sum;
        }
    }
    return r;
}

} // namespace VuroZiv::Math
