// A 4x4 matrix of floats, column-major like the GPU's: world matrices of transforms, camera
// projections, and the translations applied to mesh points.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <array>

namespace Engine {

struct Matrix4x4 {
    // m[column * 4 + row]
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 translation) { return TRS(translation, {}, Vector3::one()); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS({}, {}, scale); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS({}, rotation, Vector3::one()); }
    // An orthographic projection onto the cube -1..1 (OpenGL's clip space).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // A perspective projection with a vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);

    // The element at a row and column.
    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }

    // The inverse; the zero matrix when the matrix cannot be inverted.
    Matrix4x4 Inverse() const;
    // The point transformed with the translation applied (w taken as 1, no perspective divide).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // The point transformed, with the perspective divide.
    Vector3 MultiplyPoint(Vector3 point) const;
    // The direction transformed (w taken as 0).
    Vector3 MultiplyVector(Vector3 direction) const;
    // The translation part.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
};

} // namespace Engine
