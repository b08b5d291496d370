// The out-of-line parts of the vectors: checked component indexers, normalising, text forms.
#include "platform/core/base/Exceptions.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"

#include <cstdio>

namespace Engine {
namespace {

// Joins the values as "(a, b, ...)" with two decimals each, so 1 and 2.5 give "(1.00, 2.50)". The
// largest float needs 39 digits, a sign, ".00" and the terminator, 44 characters in all, so 48
// hold any value.
std::string Format(std::initializer_list<float> values)
{
    std::string text = "(";
    char number[48];
    bool first = true;
    for (float v : values) {
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(v));
        if (!first) text += ", ";
        text += number;
        first = false;
    }
    return text + ")";
}

} // namespace

float& Vector2::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw IndexOutOfRangeException("Invalid Vector2 index!");
    }
}

// Goes through the non-const indexer, so the range check and its message stay in one place. The
// cast is sound because the component is only read and returned by value.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::Normalized() const
{
    float length = Magnitude();
    // The cutoff keeps a zero length out of the division: (3, 4) has length 5 and gives (0.6,
    // 0.8), while a length of 1e-5 or less gives zero.
    return length > 1e-5f ? *this / length : Vector2::zero();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

std::string Vector2::ToString() const { return Format({x, y}); }

float& Vector3::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw IndexOutOfRangeException("Invalid Vector3 index!");
    }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::Normalized() const
{
    float length = Magnitude();
    return length > 1e-5f ? *this / length : Vector3::zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance)
{
    Vector3 delta = target - current;
    float distance = delta.Magnitude();
    // Returning the target itself avoids rounding error on arrival. The zero test matters when
    // maxDistance is negative, where 0 / 0 would follow. Otherwise (0, 0, 0) towards (10, 0, 0) by
    // 3 gives (3, 0, 0).
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

std::string Vector3::ToString() const { return Format({x, y, z}); }

float& Vector4::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw IndexOutOfRangeException("Invalid Vector4 index!");
    }
}

float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

std::string Vector4::ToString() const { return Format({x, y, z, w}); }

} // namespace Engine
