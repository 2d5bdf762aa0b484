/*
 * Holds two floats, zero unless given, and compares them exactly, without tolerance.
 */
#pragma once

namespace VuroZiv::Math {

class Vector2 {
public:
    Vector2() = default;
    Vector2(float ax, float ay) : x(ax), y(ay) {}

    bool operator==(const Vector2&) const = default;

    float x = 0.f;
    float y = 0.f;
};

} // namespace VuroZiv::Math
