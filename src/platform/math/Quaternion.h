// A rotation as a unit quaternion: angle-axis, Euler angles in degrees (z, then x, then y),
// look rotations, and rotating points.
#pragma once

#include "platform/math/Vector3.h"

#include <string>

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    // A rotation of angle degrees about the axis (normalised here; a zero axis gives identity).
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    // The rotation of Euler angles in degrees, applied about z, then x, then y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The rotation whose forward (+z) axis points along forward and whose up axis lies as close
    // to upwards as the forward direction allows; identity for a zero forward vector.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The rotation that turns direction from onto direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // The opposite rotation (the conjugate of a unit quaternion).
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // The Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    // Spherical blend from a to b by t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // This rotation applied after the other one.
    Quaternion operator*(const Quaternion& o) const;
    // The point rotated.
    Vector3 operator*(Vector3 point) const;
    // Equal when both describe (almost) the same rotation.
    bool operator==(const Quaternion& o) const;
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    std::string ToString() const;
};

} // namespace Engine
