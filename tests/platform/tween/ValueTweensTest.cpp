// The base's own position and scale tweens on the object's transform: the static begin, the
// start and end hooks, unclamped factors, local values under a moved parent, a UI rectangle's
// anchored position, and copies; and its colour tween on the object's graphic, clamped.
#include "TweenFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Transform.h"
#include "platform/tween/ColorTween.h"
#include "platform/tween/PositionTween.h"
#include "platform/tween/ScaleTween.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/UIRectangle.h"

using namespace TweenTest;
using Engine::PositionTween;
using Engine::ScaleTween;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

// Each test gets a fresh object, built by these member initialisers after the base fixture is
// constructed and before the test body runs.
class ValueTweens : public TweenTestBase {
protected:
    SceneObject* object = SceneObject::Create("item");
    // Members are initialised in declaration order, so this has to stay below the object it reads
    // from.
    Transform* transform = object->GetTransform();
};

// Compares each component within 1e-4, for values that come out of interpolation. A failure is
// reported at the lines in here and not at the caller, so the text passed in is what tells the
// calls apart.
void ExpectVector(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(ValueTweens, BeginRunsFromTheCurrentValue)
{
    // The start values differ from a scale of one and a position of zero, so a begin that assumed
    // those instead of reading the transform would fail the checks on from.
    transform->SetLocalScale({2, 2, 1});
    transform->SetLocalPosition({1, 0, 0});
    // The two tweens run side by side on one object with different lengths: 60 frames for the
    // scale and 30 for the position, as 15 frames are half of 0.5 s.
    ScaleTween* scale = ScaleTween::Begin(object, 1.0f, {4, 3, 1});
    PositionTween* move = PositionTween::Begin(object, 0.5f, {1, 5, 0});
    ExpectVector(scale->from, {2, 2, 1}, "scale starts where it is");
    ExpectVector(move->from, {1, 0, 0}, "position starts where it is");
    Frames(15);
    // Only y differs between start and end, so x stays at 1 while y is half of the way from 0 to
    // 5.
    ExpectVector(transform->LocalPosition(), {1, 2.5f, 0}, "position half way");
    Frames(15);
    // After 30 of its 60 frames the scale is at the middle of each pair: (2 + 4) / 2 = 3 and (2 +
    // 3) / 2 = 2.5. The position tween has used up its 30 frames by now.
    ExpectVector(transform->LocalScale(), {3, 2.5f, 1}, "scale half way");
    EXPECT_EQ(transform->LocalPosition(), (Vector3{1, 5, 0}));
    EXPECT_TRUE(move->IsFinished());
    Frames(30);
    EXPECT_EQ(transform->LocalScale(), (Vector3{4, 3, 1}));
    // A tween that has reached its end switches its own component off.
    EXPECT_FALSE(scale->IsEnabled());
}

TEST_F(ValueTweens, BeginWithNoDurationSetsTheEndAtOnce)
{
    // Zero and negative durations must behave alike. No frame is run in this loop, so the values
    // checked below can only have been written inside Begin.
    for (float duration : {0.0f, -1.0f}) {
        ScaleTween* scale = ScaleTween::Begin(object, duration, {0.5f, 0.5f, 0.5f});
        PositionTween* move = PositionTween::Begin(object, duration, {3, 4, 5});
        EXPECT_EQ(transform->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
        EXPECT_EQ(transform->LocalPosition(), (Vector3{3, 4, 5}));
        EXPECT_TRUE(scale->IsFinished() && move->IsFinished());
        EXPECT_FALSE(scale->IsEnabled() || move->IsEnabled());
        // Puts the transform back between the passes; otherwise the values left by the zero
        // duration would satisfy the checks for the negative one.
        transform->SetLocalScale(Vector3::one());
        transform->SetLocalPosition(Vector3::zero());
    }
}

TEST_F(ValueTweens, FactorsPastTheEndOvershoot)
{
    PositionTween* move = object->AttachComponent<PositionTween>();
    move->from = {0, 0, 0};
    move->to = {10, 0, 0};
    move->Sample(0.0f, false);
    // The middle key gives a factor of 1.2 at time 0.5, and the sample is taken exactly there, so
    // the shape between the keys plays no part: 0 + 1.2 * (10 - 0) = 12.
    move->curve = Engine::EasingCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    move->Sample(0.5f, false);
    ExpectVector(transform->LocalPosition(), {12, 0, 0}, "past the end");

    ScaleTween* scale = object->AttachComponent<ScaleTween>();
    scale->from = {1, 1, 1};
    scale->to = {2, 2, 2};
    // The curve starts below zero: at time 0 the factor is -0.5, which gives 1 - 0.5 * (2 - 1) =
    // 0.5 on each axis.
    scale->curve = Engine::EasingCurve({{0, -0.5f, 0, 0}, {1, 1, 0, 0}});
    scale->Sample(0.0f, false);
    ExpectVector(transform->LocalScale(), {0.5f, 0.5f, 0.5f}, "before the start");

    // Reads the transform into the end value, so it depends on the sample above having left the
    // scale at 0.5.
    scale->SetEndToCurrentValue();
    ExpectVector(scale->to, {0.5f, 0.5f, 0.5f}, "end taken from the current value");
    // Seven is neither the start (1) nor the new end (0.5), so the last check passes only if the
    // start value is really written to the transform.
    transform->SetLocalScale({7, 7, 7});
    scale->SetCurrentValueToStart();
    EXPECT_EQ(transform->LocalScale(), (Vector3{1, 1, 1}));
}

// The values are the local ones: a parent that moves and scales carries the object along, and
// the tween neither fights it nor takes it up.
TEST_F(ValueTweens, ValuesAreLocalUnderAMovedParent)
{
    SceneObject* parent = SceneObject::Create("parent");
    object->SetParent(parent);
    // The start is read here, while the parent has not moved yet, and it is the local position
    // that is read.
    PositionTween* move = PositionTween::Begin(object, 0.5f, {0, 4, 0});
    ScaleTween::Begin(object, 0.5f, {2, 2, 2});
    Frames(15);
    // The parent changes half way through both tweens. A tween working with world values would end
    // somewhere other than the local targets checked below.
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    parent->GetTransform()->SetLocalScale({3, 3, 3});
    Frames(15);
    EXPECT_TRUE(move->IsFinished());
    EXPECT_EQ(transform->LocalPosition(), (Vector3{0, 4, 0}));
    EXPECT_EQ(transform->LocalScale(), (Vector3{2, 2, 2}));
    // The parent's scale applies before its offset: y is 0 + 3 * 4 = 12, while x is 10 + 3 * 0 =
    // 10. The world scale is 3 * 2 = 6.
    ExpectVector(transform->Position(), {10, 12, 0}, "the world position is the parent's doing");
    ExpectVector(transform->LossyScale(), {6, 6, 6}, "the world scale too");
}

// On a UI object the position is the rectangle's pivot, so moving it moves the anchored position.
TEST_F(ValueTweens, MovesAUIRectanglesAnchoredPosition)
{
    SceneObject* item = Engine::UI::UIRectangle::CreateObject("badge");
    Engine::UI::UIRectangle* rect = Engine::UI::UIRectangle::Of(item);
    // An assertion rather than an expectation, because the lines below dereference the rectangle.
    ASSERT_NE(rect, nullptr);
    rect->SetAnchoredPosition({5, 5});
    PositionTween::Begin(item, 0.5f, {25, -15, 0});
    Frames(15);
    // Half way from (5, 5) to (25, -15) is (15, -5).
    EXPECT_NEAR(rect->AnchoredPosition().x, 15, 1e-4f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -5, 1e-4f);
    Frames(15);
    // The anchored position has two components; it is widened to three for the comparison, with z
    // at 0.
    EXPECT_EQ(Vector3(rect->AnchoredPosition()), (Vector3{25, -15, 0}));
}

// A copied tree's tween moves the copy's transform, and the original's finished callbacks stay
// with the original.
TEST_F(ValueTweens, CopyMovesItsOwnTransform)
{
    PositionTween* move = PositionTween::Begin(object, 0.5f, {0, 8, 0});
    int finishes = 0;
    move->AddOnFinished([&] { ++finishes; });
    // One frame runs first, so the copy is taken from a tween that is already under way.
    Frames(1);
    SceneObject* copy = Engine::Instantiate(object);
    auto* copiedMove = copy->FindComponent<PositionTween>();
    ASSERT_NE(copiedMove, nullptr);
    // The settings travel with the copy, as the end value below shows, but the callback list
    // starts empty.
    EXPECT_EQ(copiedMove->OnFinishedCount(), 0);
    EXPECT_EQ(copiedMove->to, (Vector3{0, 8, 0}));
    // Moving the original by hand does not disturb its tween, which writes the position again on
    // its next frame.
    transform->SetLocalPosition({0, 0, 0});
    // Thirty frames are the full duration, which covers the 29 the original has left.
    Frames(30);
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), (Vector3{0, 8, 0}));
    EXPECT_EQ(transform->LocalPosition(), (Vector3{0, 8, 0}));
    // Both tweens have finished by now, so a callback carried over to the copy would have made
    // this 2.
    EXPECT_EQ(finishes, 1);
}

// The colour tween colours whatever graphic the object has, from its current colour, and holds
// the end colours where a curve leaves 0..1.
TEST_F(ValueTweens, ColourTweenColoursTheGraphicWithinItsEnds)
{
    using Engine::Color;
    SceneObject* badge = Engine::UI::UIRectangle::CreateObject("badge");
    auto* image = badge->AttachComponent<Engine::UI::Image>();
    image->SetColor({0, 0, 1, 1});
    Engine::ColorTween* fade = Engine::ColorTween::Begin(badge, 0.5f, {1, 0, 0, 0});
    EXPECT_EQ(fade->from, (Color{0, 0, 1, 1}));
    Frames(15);
    // Alpha is blended like the other channels: red rises to 0.5 while blue and alpha fall from 1
    // to 0.5.
    EXPECT_EQ(image->GetColor(), (Color{0.5f, 0, 0.5f, 0.5f}));

    // Factors outside 0..1 give the nearer end colour: -0.5 counts as 0 and 1.2 as 1. In between,
    // 0.25 gives red 0.25 and blue and alpha 1 - 0.25 = 0.75.
    struct Case {
        float factor;
        Color expected;
    } cases[] = {{-0.5f, {0, 0, 1, 1}}, {0.25f, {0.25f, 0, 0.75f, 0.75f}}, {1.2f, {1, 0, 0, 0}}};
    for (const Case& c : cases) {
        fade->curve = Engine::EasingCurve({{0, c.factor, 0, 0}}); // this factor everywhere
        // Samples directly, with no frame run before the check, so the tween's own progress cannot
        // overwrite the colour.
        fade->Sample(0.5f, false);
        EXPECT_EQ(image->GetColor(), c.expected) << "factor " << c.factor;
    }

    SceneObject* label = Engine::UI::UIRectangle::CreateObject("label");
    auto* text = label->AttachComponent<Engine::UI::Text>();
    // The same Begin finds a text as well as an image, and with no duration the colour is set
    // before it returns.
    Engine::ColorTween* now = Engine::ColorTween::Begin(label, 0.0f, {0, 1, 0, 1});
    EXPECT_EQ(text->GetColor(), (Color{0, 1, 0, 1}));
    EXPECT_FALSE(now->IsEnabled());

    // This object has neither image nor text, so the start falls back to white; the tween still
    // runs its full second and finishes with nothing to colour.
    Engine::ColorTween* bare = Engine::ColorTween::Begin(object, 1.0f, {0, 0, 0, 1});
    EXPECT_EQ(bare->from, Color::white()) << "no graphic: a graphic's default";
    Frames(60);
    EXPECT_TRUE(bare->IsFinished());
}

} // namespace
