// A 2-D vector of floats: UI positions, sizes, anchors, pivots and scroll deltas.
#pragma once

#include <cmath>
#include <string>

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Component 0 (x) or 1 (y); raises IndexOutOfRangeException "Invalid Vector2 index!" otherwise.
    float& operator[](int index);
    // Component 0 (x) or 1 (y); raises IndexOutOfRangeException "Invalid Vector2 index!" otherwise.
    float operator[](int index) const;

    // The length of the vector.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // The squared length, cheaper when only comparing.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // The vector scaled to length 1; zero for a (near-)zero vector.
    Vector2 Normalized() const;

    // Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }
    // Blend from a to b by t clamped to [0, 1].
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }

    // Text form for logs: "(1.00, 2.00)".
    std::string ToString() const;

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
    Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Equal when the squared length of the difference is below 9.9999994e-11.
    constexpr bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 9.9999994e-11f; }
    constexpr bool operator!=(Vector2 o) const { return !(*this == o); }
};

} // namespace Engine
