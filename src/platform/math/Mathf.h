// Scalar helpers shared by the UI code: clamping, sign, rounding with halves to even, and the
// "approximately equal" comparison that snapping and end-of-scroll checks use.
#pragma once

#include <cmath>
#include <limits>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The largest finite float, the "no limit" bound of boxes and rectangles.
inline constexpr float MaxValue = 3.4028235e38f;
// The smallest positive normal float.
inline constexpr float MinNormal = 1.17549435e-38f;

// The value limited to [min, max]; NaN passes through.
inline float Clamp(float value, float min, float max)
{
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
// The integer limited to [min, max].
inline int Clamp(int value, int min, int max)
{
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
// The value limited to [0, 1]; NaN passes through.
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
// The nearest integer value, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float Round(float value) { return std::nearbyint(value); }
// Round() as an int; values past the int range are clamped.
inline int RoundToInt(float value)
{
    float r = std::nearbyint(value);
    if (!(r > -2147483648.0f)) return std::isnan(r) ? 0 : std::numeric_limits<int>::min();
    if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}
// Linear blend from a to b by t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Linear blend without clamping t.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
inline float InverseLerp(float a, float b, float value)
{
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}
// True when a and b differ by less than a millionth of the larger magnitude (or by less than
// a few smallest normal floats near zero): equality that survives float round-off.
inline bool Approximately(float a, float b)
{
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, MinNormal * 8.0f);
}
// Moves current towards target by at most maxDelta, without passing it.
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// t wrapped into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// t bounced between 0 and length.
inline float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

} // namespace Engine::Mathf
