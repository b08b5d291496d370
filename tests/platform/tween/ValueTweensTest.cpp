// The base's own position and scale tweens on the stand-in transform: the static begin, the
// start and end hooks, unclamped factors, an object without a target, and copies.
#include "TweenFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/tween/PositionTween.h"
#include "platform/tween/ScaleTween.h"

using namespace TweenTest;
using Engine::PositionTween;
using Engine::ScaleTween;
using Engine::SceneObject;
using Engine::Vector3;

namespace {

class ValueTweens : public TweenTestBase {
protected:
    SceneObject* object = SceneObject::Create("item");
    Placement* placement = object->AttachComponent<Placement>();
};

void ExpectVector(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(ValueTweens, BeginRunsFromTheCurrentValue)
{
    placement->scale = {2, 2, 1};
    placement->position = {1, 0, 0};
    ScaleTween* scale = ScaleTween::Begin(object, 1.0f, {4, 3, 1});
    PositionTween* move = PositionTween::Begin(object, 0.5f, {1, 5, 0});
    ExpectVector(scale->from, {2, 2, 1}, "scale starts where it is");
    ExpectVector(move->from, {1, 0, 0}, "position starts where it is");
    Frames(15);
    ExpectVector(placement->position, {1, 2.5f, 0}, "position half way");
    Frames(15);
    ExpectVector(placement->scale, {3, 2.5f, 1}, "scale half way");
    EXPECT_EQ(placement->position, (Vector3{1, 5, 0}));
    EXPECT_TRUE(move->IsFinished());
    Frames(30);
    EXPECT_EQ(placement->scale, (Vector3{4, 3, 1}));
    EXPECT_FALSE(scale->IsEnabled());
}

TEST_F(ValueTweens, BeginWithNoDurationSetsTheEndAtOnce)
{
    for (float duration : {0.0f, -1.0f}) {
        ScaleTween* scale = ScaleTween::Begin(object, duration, {0.5f, 0.5f, 0.5f});
        PositionTween* move = PositionTween::Begin(object, duration, {3, 4, 5});
        EXPECT_EQ(placement->scale, (Vector3{0.5f, 0.5f, 0.5f}));
        EXPECT_EQ(placement->position, (Vector3{3, 4, 5}));
        EXPECT_TRUE(scale->IsFinished() && move->IsFinished());
        EXPECT_FALSE(scale->IsEnabled() || move->IsEnabled());
        placement->scale = Vector3::one();
        placement->position = Vector3::zero();
    }
}

TEST_F(ValueTweens, FactorsPastTheEndOvershoot)
{
    PositionTween* move = object->AttachComponent<PositionTween>();
    move->from = {0, 0, 0};
    move->to = {10, 0, 0};
    move->Sample(0.0f, false);
    move->curve = Engine::EasingCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    move->Sample(0.5f, false);
    ExpectVector(placement->position, {12, 0, 0}, "past the end");

    ScaleTween* scale = object->AttachComponent<ScaleTween>();
    scale->from = {1, 1, 1};
    scale->to = {2, 2, 2};
    scale->curve = Engine::EasingCurve({{0, -0.5f, 0, 0}, {1, 1, 0, 0}});
    scale->Sample(0.0f, false);
    ExpectVector(placement->scale, {0.5f, 0.5f, 0.5f}, "before the start");

    scale->SetEndToCurrentValue();
    ExpectVector(scale->to, {0.5f, 0.5f, 0.5f}, "end taken from the current value");
    placement->scale = {7, 7, 7};
    scale->SetCurrentValueToStart();
    EXPECT_EQ(placement->scale, (Vector3{1, 1, 1}));
}

TEST_F(ValueTweens, WithoutATargetNothingMovesUntilOneIsThere)
{
    SceneObject* bare = SceneObject::Create("bare");
    PositionTween* move = PositionTween::Begin(bare, 0.5f, {3, 0, 0});
    ScaleTween* scale = ScaleTween::Begin(bare, 0.5f, {3, 3, 3});
    EXPECT_EQ(move->from, Vector3::zero());
    EXPECT_EQ(scale->from, Vector3::one());
    Frames(15);
    Placement* late = bare->AttachComponent<Placement>();
    Frames(15);
    EXPECT_EQ(late->position, (Vector3{3, 0, 0}));
    EXPECT_EQ(late->scale, (Vector3{3, 3, 3}));
}

// A copied tree's tween moves the copy's target, and the original's finished callbacks stay
// with the original.
TEST_F(ValueTweens, CopyMovesItsOwnTarget)
{
    PositionTween* move = PositionTween::Begin(object, 0.5f, {0, 8, 0});
    int finishes = 0;
    move->AddOnFinished([&] { ++finishes; });
    Frames(1);
    SceneObject* copy = Engine::Instantiate(object);
    auto* copiedMove = copy->FindComponent<PositionTween>();
    auto* copiedPlacement = copy->FindComponent<Placement>();
    ASSERT_TRUE(copiedMove && copiedPlacement);
    EXPECT_EQ(copiedMove->OnFinishedCount(), 0);
    EXPECT_EQ(copiedMove->to, (Vector3{0, 8, 0}));
    placement->position = {0, 0, 0};
    Frames(30);
    EXPECT_EQ(copiedPlacement->position, (Vector3{0, 8, 0}));
    EXPECT_EQ(placement->position, (Vector3{0, 8, 0}));
    EXPECT_EQ(finishes, 1);
}

} // namespace
