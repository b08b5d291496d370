// The UI and tween helpers of utility: a rectangle resized around its pivot, and the tweens of a
// piece of UI replayed forward or backward (the object's alone, or with its descendants' and the
// inactive ones') and stopped.
#include "boot/utility.h"

#include "platform/tween/TweenFixture.h"

#include "platform/tween/PositionTween.h"
#include "platform/tween/ScaleTween.h"
#include "platform/ui/rect/UIRectangle.h"

#include <string>

using Engine::PositionTween;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::UIRectangle;

namespace {

TEST(UtilityUIHelpers, SetUIRectSizeKeepsThePivotPoint)
{
    struct Case {
        Vector2 pivot;
        Vector2 lowerLeft, upperRight; // the offsets after 100 x 50 becomes 160 x 90
    } cases[] = {
        {{0.5f, 0.5f}, {-80, -45}, {80, 45}},
        {{0.0f, 1.0f}, {0, -90}, {160, 0}},
        {{0.25f, 0.0f}, {-40, 0}, {120, 90}},
    };
    SceneObject* panel = UIRectangle::CreateObject("panel");
    UIRectangle::Of(panel)->SetSizeDelta({400, 400});
    UIRectangle* rect = UIRectangle::Of(UIRectangle::CreateObject("bar", panel));
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    for (const Case& c : cases) {
        SCOPED_TRACE("pivot " + std::to_string(c.pivot.x) + ", " + std::to_string(c.pivot.y));
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({100, 50});
        utility::SetUIRectSize(rect, {160, 90});
        EXPECT_NEAR(rect->Size().x, 160, 1e-3f);
        EXPECT_NEAR(rect->Size().y, 90, 1e-3f);
        EXPECT_NEAR(rect->LowerLeftOffset().x, c.lowerLeft.x, 1e-3f);
        EXPECT_NEAR(rect->LowerLeftOffset().y, c.lowerLeft.y, 1e-3f);
        EXPECT_NEAR(rect->UpperRightOffset().x, c.upperRight.x, 1e-3f);
        EXPECT_NEAR(rect->UpperRightOffset().y, c.upperRight.y, 1e-3f);
    }
    utility::SetUIRectSize(nullptr, {1, 1}); // nothing to resize
}

// A panel with a tween of its own, a child's and an inactive grandchild's, each moving x from 0
// to 10 over 1 s and half way through when replayed.
class ReplayTweens : public TweenTest::TweenTestBase {
protected:
    SceneObject* panel = SceneObject::Create("panel");
    SceneObject* child = SceneObject::Create("child");
    SceneObject* hidden = SceneObject::Create("hidden");
    PositionTween* own = Move(panel);
    PositionTween* childs = Move(child);
    PositionTween* hiddens = Move(hidden);

    void SetUp() override
    {
        child->SetParent(panel);
        hidden->SetParent(child);
        hidden->SetActiveSelf(false);
        Frames(30);
    }
    static PositionTween* Move(SceneObject* object)
    {
        PositionTween* tween = PositionTween::Begin(object, 1.0f, {10, 0, 0});
        tween->from = {0, 0, 0};
        return tween;
    }
    static float X(SceneObject* object) { return object->GetTransform()->LocalPosition().x; }
};

TEST_F(ReplayTweens, GroupForwardStartsEveryTweenOverIncludingInactiveOnes)
{
    hiddens->SetEnabled(false);
    utility::ReplayGroup(panel, true);
    for (PositionTween* tween : {own, childs, hiddens}) {
        EXPECT_TRUE(tween->IsEnabled());
        EXPECT_TRUE(tween->IsForward());
        EXPECT_EQ(tween->Factor(), 0.0f);
    }
    EXPECT_EQ(X(panel), 0.0f) << "rewound and applied at once";
    EXPECT_EQ(X(hidden), 0.0f);
    Frames(15);
    EXPECT_NEAR(X(panel), 2.5f, 1e-4f);
    EXPECT_NEAR(X(child), 2.5f, 1e-4f);
    EXPECT_EQ(X(hidden), 0.0f) << "an inactive object's tween waits";
    hidden->SetActiveSelf(true);
    Frames(15);
    EXPECT_NEAR(X(hidden), 2.5f, 1e-4f);
}

// Backward: each tween is turned round, rewound to its end and runs back to the start, also one
// that had already finished forward.
TEST_F(ReplayTweens, GroupBackwardRunsEveryTweenBackFromTheEnd)
{
    Frames(30);
    ASSERT_TRUE(own->IsFinished());
    utility::ReplayGroup(panel, false);
    EXPECT_EQ(X(panel), 10.0f);
    EXPECT_EQ(X(hidden), 10.0f);
    for (PositionTween* tween : {own, childs, hiddens}) {
        EXPECT_FALSE(tween->IsForward());
        EXPECT_TRUE(tween->IsEnabled());
        EXPECT_FALSE(tween->IsFinished());
    }
    Frames(15);
    EXPECT_NEAR(X(panel), 7.5f, 1e-4f);
    Frames(45);
    EXPECT_EQ(X(child), 0.0f);
    EXPECT_TRUE(childs->IsFinished());
}

TEST_F(ReplayTweens, OwnTweensAloneAndStop)
{
    auto* pop = Engine::ScaleTween::Begin(panel, 1.0f, {2, 2, 2});
    utility::ReplayTween(panel, false);
    EXPECT_FALSE(own->IsForward());
    EXPECT_FALSE(pop->IsForward());
    EXPECT_TRUE(childs->IsForward()) << "a child's tween is not the object's";
    EXPECT_NEAR(childs->Factor(), 0.5f, 1e-6f);

    utility::StopTween(panel);
    EXPECT_FALSE(own->IsEnabled() || pop->IsEnabled());
    EXPECT_TRUE(childs->IsEnabled());
    float x = X(panel);
    Frames(30);
    EXPECT_EQ(X(panel), x);

    utility::ReplayTween(nullptr, true); // no object: nothing to do
    utility::ReplayGroup(nullptr, true);
    utility::StopTween(nullptr);
}

} // namespace
