// The projectile in both fly types: at its speed to a fixed point, after a moving target, and
// out to a point and back after a moving thrower, with the callback once on the final arrival.
#include "EffectsFixture.h"

#include "platform/core/Transform.h"
#include "ui/widgets/MissileMove.h"

using namespace EffectsTest;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

// The missile is declared before the component attached to it because members are initialised in
// order of declaration. The counter tells a single arrival callback from a missing or repeated
// one.
class MissileMoveTest : public EffectsTestBase {
protected:
    SceneObject* missile = SceneObject::Create("missile");
    MissileMove* move = missile->AttachComponent<MissileMove>();
    int ends = 0;
    VoidDelegate onEnd = VoidDelegate::FromCallable([this] { ++ends; });

    Vector3 Where() const { return missile->GetTransform()->Position(); }
};

// Positions in mid-flight are sums of many float steps, so they get a tolerance. Arrivals are
// compared exactly instead, since landing puts the missile on its aim.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(MissileMoveTest, FliesAtItsSpeedToAFixedPointAndLandsOnIt)
{
    SceneObject* parent = SceneObject::Create("layer");
    // The parent's offset puts the missile at (0, 0, 4) in the world, so the distance is 10
    // straight along x. Mixing local and world positions would give the direction a z part.
    parent->GetTransform()->SetLocalPosition({0, 0, 4});
    missile->SetParent(parent);
    move->StartFly(0, 5.0f, {10, 0, 4}, nullptr, onEnd);
    EXPECT_FLOAT_EQ(move->leftDistance, 10.0f);
    EXPECT_EQ(move->moveDir, (Vector3{1, 0, 0}));
    Frames(60);
    ExpectNear(Where(), {5, 0, 4}, "half way after 1 s, in world space");
    EXPECT_EQ(ends, 0);
    // At 5 units a second the 10 units take 120 frames; the one extra leaves room for rounding in
    // the summed steps.
    Frames(61);
    EXPECT_EQ(Where(), (Vector3{10, 0, 4}));
    EXPECT_FALSE(move->isFlying);
    EXPECT_EQ(ends, 1);
    Frames(10);
    EXPECT_EQ(ends, 1) << "once";
}

TEST_F(MissileMoveTest, AnyOtherTypeFollowsItsTargetObject)
{
    SceneObject* target = SceneObject::Create("target");
    target->GetTransform()->SetPosition({4, 0, 0});
    move->StartFly(2, 3.0f, {100, 100, 0}, target->GetTransform(), onEnd);
    // The target climbs 1 unit a second against the missile's 3, so it is caught. The cap of 600
    // frames keeps a missile that never lands from hanging the test. The target moves before the
    // frame is stepped, which lets the landing match its position exactly.
    for (int frame = 0; frame < 600 && move->isFlying; ++frame) {
        target->GetTransform()->SetPosition(target->GetTransform()->Position() + Vector3{0, 1.0f / 60, 0});
        Frames(1);
    }
    EXPECT_FALSE(move->isFlying);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Where(), target->GetTransform()->Position()) << "lands on the target where it has got to";
    EXPECT_NE(move->targetPos, (Vector3{100, 100, 0})) << "the point given was never the aim";
}

// Fly type 1: out to the fixed point without looking at the thrower, then back after it as it
// moves, and the callback only once it is back.
TEST_F(MissileMoveTest, TypeOneFliesOutToThePointAndBackAfterAMovingThrower)
{
    SceneObject* thrower = SceneObject::Create("thrower");
    auto stepThrower = [&] {
        thrower->GetTransform()->SetPosition(thrower->GetTransform()->Position() + Vector3{0, 2.0f / 60, 0});
    };
    move->StartFly(1, 6.0f, {6, 0, 0}, thrower->GetTransform(), onEnd);
    // Half a second at 6 units a second covers 3 of the 6 units, while the thrower has already
    // risen by 1; a missile steering after it would have left y = 0.
    for (int frame = 0; frame < 30; ++frame) {
        stepThrower();
        Frames(1);
    }
    ExpectNear(Where(), {3, 0, 0}, "straight out, whatever the thrower does");

    bool reachedPoint = false;
    for (int frame = 0; frame < 600 && move->isFlying; ++frame) {
        stepThrower();
        Frames(1);
        // The exact comparison works only because a frame ends with the missile right on the
        // point; flying past it or turning early would leave the flag false.
        if (Where() == Vector3{6, 0, 0}) {
            reachedPoint = true;
            EXPECT_EQ(ends, 0) << "the way out does not end the flight";
        }
    }
    EXPECT_TRUE(reachedPoint) << "it lands on the point before it turns";
    EXPECT_FALSE(move->isFlying);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Where(), thrower->GetTransform()->Position()) << "back with the thrower where it has got to";
    // The way out alone takes a second, in which the thrower rises 2 units, so a catch on the way
    // back must lie higher.
    EXPECT_GT(Where().y, 2.0f) << "the thrower had moved on";
}

} // namespace
