// Easing curves: the presets, Hermite segments between keys, what lies outside the keys, steps,
// key order, and copies.
#include "platform/tween/EasingCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Engine::CurveKey;
using Engine::EasingCurve;

namespace {

// One row of the table: the curve is evaluated at time, and what names the row when it fails.
struct CurveCase {
    const char* what;
    EasingCurve curve;
    float time;
    float expected;
};

TEST(EasingCurve, Evaluates)
{
    const float inf = std::numeric_limits<float>::infinity();
    // A key is time, value, in tangent, out tangent. Flat tangents at 0.7 make 1.2 the peak, above
    // the end value of 1.
    const EasingCurve overshoot({{0, 0, 0, 0}, {0.7f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    // Between keys, s is the share of the segment passed. With flat ends the value moves by 3s² -
    // 2s³ of the way: 0.1875 - 0.03125 = 0.15625 at a quarter. A tangent adds to that: in "below
    // zero", s = 0.1 gives 0.081 * -4 + 0.028 * 1 = -0.296.
    const CurveCase cases[] = {
        {"linear at a quarter", EasingCurve::Linear(), 0.25f, 0.25f},
        {"linear over a wider span", EasingCurve::Linear(1, 10, 3, 20), 2.5f, 17.5f},
        {"ease-in-out at a quarter", EasingCurve::EaseInOut(), 0.25f, 0.15625f},
        {"ease-in-out in the middle", EasingCurve::EaseInOut(), 0.5f, 0.5f},
        {"ease-in-out at three quarters", EasingCurve::EaseInOut(), 0.75f, 0.84375f},
        {"before the first key", EasingCurve::Linear(0.2f, 3, 1, 5), -4, 3},
        {"after the last key", EasingCurve::Linear(), 9, 1},
        {"NaN reads the first key", EasingCurve::Linear(0, 2, 1, 3), std::nanf(""), 2},
        {"no keys", EasingCurve(), 0.5f, 0},
        {"one key", EasingCurve({{0.5f, 7, 1, 1}}), 0.1f, 7},
        {"overshoot on its key", overshoot, 0.7f, 1.2f},
        // s = 0.5 on [0.7, 1] with flat ends: halfway between 1.2 and 1
        {"overshoot coming back", overshoot, 0.85f, 1.1f},
        {"below zero", EasingCurve({{0, 0, -4, -4}, {1, 1, 0, 0}}), 0.1f, -0.296f},
        // out tangent 1 at 0, in tangent 1 at 1, value from 0 to 0: h10 + h11 at s = 0.5
        {"tangents alone", EasingCurve({{0, 0, 1, 1}, {1, 0, 1, 1}}), 0.5f, 0.0f},
        {"tangents bend", EasingCurve({{0, 0, 2, 2}, {1, 0, 0, 0}}), 0.5f, 0.25f},
        {"infinite tangent holds the left value", EasingCurve({{0, 0.3f, 0, inf}, {1, 1, 0, 0}}), 0.9f, 0.3f},
        {"the second segment of three keys", EasingCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 3, 0, 0}}), 0.75f, 2},
    };
    for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(EasingCurve, KeepsKeysInTimeOrder)
{
    // The keys are given in reverse, so the constructor has to sort them.
    EasingCurve curve({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(curve.Keys().front().time, 0.0f);
    EXPECT_EQ(curve.AddKey({0.5f, 2, 0, 0}), 1);
    EXPECT_EQ(curve.AddKey({0.5f, 3, 0, 0}), 2) << "after a key of the same time";
    EXPECT_NEAR(curve.Evaluate(0.5f), 3, 1e-6f) << "the later key of equal time starts the next segment";
    // The earlier key of equal time ends the first segment: halfway from 0 to 2 is 1, where the
    // later key's 3 would give 1.5.
    EXPECT_NEAR(curve.Evaluate(0.25f), 1, 1e-6f);
    // Index 1 is the key of value 2. An index past the end removes nothing and returns false, so
    // three of the four keys are left.
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_FALSE(curve.RemoveKey(7));
    EXPECT_EQ(curve.Keys().size(), 3u);
}

// Copies share their keys until one changes: changing one tween's preset curve leaves the
// preset and every other tween's curve alone.
TEST(EasingCurve, ChangingACopyLeavesTheOthersAlone)
{
    EasingCurve mine = EasingCurve::Linear();
    EasingCurve other = mine;
    mine.AddKey({0.5f, 2, 0, 0});
    EXPECT_TRUE(mine.RemoveKey(0));
    EXPECT_EQ(other, EasingCurve::Linear());
    // A preset asked for again must come out unchanged, even though mine began as one.
    EXPECT_EQ(EasingCurve::Linear().Keys().size(), 2u);
    EXPECT_NEAR(EasingCurve::Linear().Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(mine.Keys().size(), 2u);
    // Both curves hold two keys by now, so the comparison has to look at the keys and not just
    // their number.
    EXPECT_NE(mine, other);

    EasingCurve empty;
    EXPECT_TRUE(empty.IsEmpty());
    empty.AddKey({0, 4, 0, 0});
    // Time 1 lies after the only key, so its value is returned as it is and can be compared
    // exactly.
    EXPECT_EQ(empty.Evaluate(1), 4);
}

} // namespace
