// The value types: the 8-bit colour rule, checked indexers, rotations and matrices that undo
// each other, and the rectangle's edge rules.
#include "platform/core/base/Exceptions.h"
#include "platform/math/Box.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

// Pins exact results of the engine's value types where rounding, limits or bad input decide the
// outcome. Colours, scalars, vectors, rotations, rectangles and boxes are tested apart and share
// no state. Exact comparison is used where a rule fixes the value, and a tolerance where float
// error builds up through sines or matrix products.
TEST(ColorTest, EightBitChannelsClampScaleAndRoundHalvesToEven)
{
    struct Case {
        float channel;
        uint8_t expected;
    } cases[] = {{0.5f, 128}, {0.7f, 178},        {0.0f, 0},          {1.0f, 255}, {-3.0f, 0},
                 {7.0f, 255}, {2.5f / 255.0f, 2}, {3.5f / 255.0f, 4}, {NAN, 0}};
    // 0.5 scales to 127.5 and goes to the even 128, while 0.7 scales to about 178.5 and goes to
    // 178. Values outside 0..1 clamp first, and NaN reads as 0.
    for (const Case& c : cases) EXPECT_EQ(Color32::FromFloat(c.channel), c.expected) << c.channel;

    EXPECT_EQ(Color32(Color(75 / 255.0f, 122 / 255.0f, 247 / 255.0f, 1.0f)), (Color32{75, 122, 247, 255}));
    Color parsed;
    ASSERT_TRUE(Color::TryParseHtml("#4B7AF7", parsed));
    EXPECT_EQ(Color32(parsed), (Color32{75, 122, 247, 255}));
    EXPECT_EQ(parsed.ToHtmlRGB(), "4B7AF7");
    // Five digits and a digit that isn't hexadecimal are both refused.
    EXPECT_FALSE(Color::TryParseHtml("#4B7AF", parsed));
    EXPECT_FALSE(Color::TryParseHtml("#4B7AFG", parsed));
}

TEST(MathfTest, RoundingAndComparisons)
{
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(1.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(-2.5f), -2.0f);
    // Converting an out-of-range float or NaN to int is undefined in C++, so the function must
    // settle these cases itself: the largest int and 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(NAN))) << "NaN passes through untouched";
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // A tolerance that only scales with the operands would shrink to nothing near zero, so a small
    // absolute floor is needed.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-40f));
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1, 1.000001f)) << "squared difference under 9.9999994e-11";
    // A difference of 0.00002 squares to about 4e-10, over the limit; 0.000001 squares to about
    // 1e-12, under it.
    EXPECT_FALSE(Vector2(1, 1) == Vector2(1, 1.00002f));
}

TEST(VectorTest, IndexersCheckTheAxis)
{
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[2], 3.0f);
    // The indexer returns a reference, so the write reaches y.
    v[1] = 5;
    EXPECT_EQ(v.y, 5.0f);
    try {
        (void)v[3];
        FAIL() << "index 3 accepted";
    } catch (const IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Invalid Vector3 index!");
    }
    Vector2 w{1, 2};
    try {
        (void)w[2];
        FAIL() << "index 2 accepted";
    } catch (const IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Invalid Vector2 index!");
    }
    EXPECT_THROW((void)w[-1], IndexOutOfRangeException);
}

TEST(RotationTest, RotationsAndMatricesUndoEachOther)
{
    // a quarter turn about z takes x onto y
    Vector3 turned = Quaternion::Euler(0, 0, 90) * Vector3(1, 0, 0);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);

    const Vector3 angles[] = {{0, 0, 90}, {30, 40, 50}, {10, 200, 300}, {80, 0, 0}};
    for (Vector3 a : angles) {
        Quaternion q = Quaternion::Euler(a);
        // Quaternions are compared, not angles, because different Euler triples can describe the
        // same rotation.
        EXPECT_TRUE(Quaternion::Euler(q.EulerAngles()) == q) << a.ToString() << " -> " << q.EulerAngles().ToString();
        // Offset, rotation and uneven scale together make the inverse undo all three in the right
        // order.
        Matrix4x4 m = Matrix4x4::TRS({3, -4, 5}, q, {2, 0.5f, 1});
        Vector3 p{7, 8, 9};
        Vector3 back = m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
        EXPECT_NEAR((back - p).Magnitude(), 0, 1e-4) << a.ToString();
    }

    // a look rotation points forward along the direction, with up kept upright
    Vector3 dir = Vector3(1, 0, 1).Normalized();
    Quaternion look = Quaternion::LookRotation(dir);
    EXPECT_NEAR(((look * Vector3::forward()) - dir).Magnitude(), 0, 1e-5);
    EXPECT_NEAR((look * Vector3::up()).y, 1, 1e-5);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());

    Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    // Element 0 of the source is 1, so a 0 here can't be the input handed back.
    EXPECT_EQ(singular.Inverse().m[0], 0.0f) << "no inverse reads as the zero matrix";
}

TEST(RectTest, MinInclusiveMaxExclusiveAndSetOperations)
{
    Rect r = Rect::MinMaxRect(0, 0, 10, 20);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({5, 20}));
    EXPECT_TRUE(r.Contains({9.999f, 19.999f}));

    Rect u = Rect::Union(r, Rect::MinMaxRect(-5, 5, 3, 30));
    EXPECT_EQ(u, Rect::MinMaxRect(-5, 0, 10, 30));
    Rect i = Rect::Intersect(r, Rect::MinMaxRect(5, 15, 30, 30));
    EXPECT_EQ(i, Rect::MinMaxRect(5, 15, 10, 20));
    // Plain subtraction would give a width of 10 - 50 = -40; rectangles that don't meet must give
    // 0 instead.
    Rect none = Rect::Intersect(r, Rect::MinMaxRect(50, 50, 60, 60));
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(none.height, 0.0f);

    // The corners mix points: the minimum takes x from the second and y from the third.
    std::vector<Vector3> points{{1, 2, 0}, {-3, 5, 1}, {4, -1, 0}};
    Box box = Box::Around(points);
    EXPECT_EQ(box.Min(), (Vector3{-3, -1, 0}));
    EXPECT_EQ(box.Max(), (Vector3{4, 5, 1}));
}
