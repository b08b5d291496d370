// Quaternion arithmetic. Euler angles follow one order everywhere: z first, then x, then y.
#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

#include <cmath>
#include <cstdio>

namespace Engine {
namespace {

// Builds, combines and takes apart rotations held as unit quaternions. Euler multiplies three
// AngleAxis turns and EulerAngles undoes that same order, so the two must change together.
// LookRotation makes three perpendicular axes and hands them to FromBasis. The products do not
// renormalise, so they count on unit operands, and long chains can drift in length. A quaternion
// too short to normalise becomes the identity.
Quaternion Normalize(Quaternion q)
{
    float length = std::sqrt(Quaternion::Dot(q, q));
    if (length < 1e-12f) return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The rotation whose matrix has the columns right, up and forward (an orthonormal basis).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f)
{
    // The names read row then column, so each axis fills one column.
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    Quaternion q;
    float trace = m00 + m11 + m22;
    // Each branch takes s as four times one component and divides by it. The choice keeps that
    // component well away from zero: for the identity the trace is 3, s is 4 and w is 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

float Degrees0To360(float radians)
{
    float degrees = radians * Mathf::Rad2Deg;
    // fmod keeps the sign, so -90 stays -90 here and turns into 270 on the next line.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which would break the
    // half-open range.
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

} // namespace

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return {};
    // A quaternion holds half the angle: 90 degrees about z gives roughly (0, 0, 0.7071, 0.7071).
    float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    // The rightmost factor acts first, which gives the order z, x, y.
    return AngleAxis(yDegrees, Vector3::up()) * AngleAxis(xDegrees, Vector3::right()) *
           AngleAxis(zDegrees, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
{
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return {};
    Vector3 r = Vector3::Cross(upwards, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // forward is parallel to up: any right angle will do; pick one that is stable
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::up(), f).Normalized();
    }
    // The up axis is derived again because upwards need not be perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return {};
    // For opposite directions both the cross product and 1 + d vanish, so an axis perpendicular to
    // a is chosen. When a lies along x, the cross product with right is near zero and up takes its
    // place.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The vector (a x b, 1 + d) points the same way as the half-angle quaternion, so no
    // trigonometry is needed. From right to up it is (0, 0, 1, 1), a quarter turn about z once
    // normalised.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Vector3 Quaternion::EulerAngles() const
{
    // the matrix of Ry * Rx * Rz: m12 = -sin(x), m02/m22 give y, m10/m11 give z
    float m12 = 2.0f * (y * z - w * x);
    float m02 = 2.0f * (x * z + w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    // Round-off can push the sine slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // Close to x = 90 or -90 degrees, y and z turn about the same line and cannot be told apart.
    // The other branch fixes z at 0 and gives the whole turn to y.
    if (std::fabs(sx) < 0.9999f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        float m20 = 2.0f * (x * z - w * y);
        float m00 = 1.0f - 2.0f * (y * y + z * z);
        ay = std::atan2(-m20, m00);
        az = 0.0f;
    }
    return {Degrees0To360(ax), Degrees0To360(ay), Degrees0To360(az)};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches 0, so a normalised linear blend replaces
    // the division by it.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(d);
    float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Quaternion Quaternion::operator*(const Quaternion& o) const
{
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 p) const
{
    // p + 2w(q x p) + 2 q x (q x p)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, p) * 2.0f;
    return p + t * w + Vector3::Cross(q, t);
}

// The absolute value lets q and -q compare equal. For unit quaternions the tolerance accepts
// rotations up to about 0.16 degrees apart.
bool Quaternion::operator==(const Quaternion& o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

std::string Quaternion::ToString() const
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z), static_cast<double>(w));
    return text;
}

} // namespace Engine
