/*
 * Builds perspective and screen projections and applies them to points and other transforms,
 * leaving the division by w to the caller.
 */
#include <VuroZiv/Math/Matrix44.h>

#include <cmath>

namespace VuroZiv::Math {

void Matrix44::setIdentity() {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = (i == j) ? 1.f : 0.f;
        }
    }
}

// w becomes -z, and depth after the division runs from 0 at nearClip to 1 at farClip. With clips 1
// and 3, z = -3 gives 4.5 - 1.5 = 3 over w = 3, which is 1.
void Matrix44::setPerspective(float fovYDegrees, float width, float height, float nearClip, float farClip) {
    float cotangent = 1.f / std::tan(fovYDegrees * 0.017453292f * 0.5f);
    for (auto& row : m) {
        for (float& value : row) {
            value = 0.f;
        }
    }
    m[0][0] = cotangent * height / width;
    m[1][1] = cotangent;
    m[2][2] = farClip / (nearClip - farClip);
    m[2][3] = nearClip * farClip / (nearClip - farClip);
    m[3][2] = -1.f;
}

// Maps pixels counted from the top left: at 800 x 600, (0, 0) goes to (-1, 1) and (800, 600) to
// (1, -1). Depth is reversed, 0 becoming 1 and 1 becoming 0.
void Matrix44::setScreen(float width, float height) {
    setIdentity();
    m[0][0] = 2.f / width;
    m[0][3] = -1.f;
    m[1][1] = -2.f / height;
    m[1][3] = 1.f;
    m[2][2] = -1.f;
    m[2][3] = 1.f;
}

void Matrix44::transform(float out[4], float x, float y, float z) const {
    for (int i = 0; i < 4; ++i) {
        out[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z + m[i][3];
    }
}

Matrix44 Matrix44::operator*(const Matrix44& b) const {
    Matrix44 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
        }
    }
    return r;
}

// The fourth row of b counts as 0 0 0 1, so only column 3 takes m[i][3].
Matrix44 Matrix44::operator*(const Matrix34& b) const {
    Matrix44 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
            r.m[i][j] = (j == 3) ? sum + m[i][3] : sum;
        }
    }
    return r;
}

} // namespace VuroZiv::Math
