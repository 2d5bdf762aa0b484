/*
 * Carries three floats, zero unless given, for points and colours alike.
 */
#pragma once

namespace VuroZiv::Math {

class Vector3 {
public:
    Vector3() = default;
    Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    // Exact comparison: -0 equals 0, NaN equals nothing.
    bool operator==(const Vector3&) const = default;

    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
};

} // namespace VuroZiv::Math
