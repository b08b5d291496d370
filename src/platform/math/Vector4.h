// A 4-D vector of floats: shader vector properties (a clip rectangle as xMin, yMin, xMax, yMax),
// vertex tangents and texture-coordinate sets.
#pragma once

#include "platform/math/Vector3.h"

#include <string>

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // From a 3-D vector, with w 0.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // From a 2-D vector, with z and w 0.
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {}; }

    // Component 0 to 3; raises IndexOutOfRangeException "Invalid Vector4 index!" otherwise.
    float& operator[](int index);
    // Component 0 to 3; raises IndexOutOfRangeException "Invalid Vector4 index!" otherwise.
    float operator[](int index) const;

    // Text form for logs: "(1.00, 2.00, 3.00, 4.00)".
    std::string ToString() const;

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4& o) const
    {
        Vector4 d = *this - o;
        return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 9.9999994e-11f;
    }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }
};

} // namespace Engine
