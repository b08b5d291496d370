// The resize tween: sizes for a table of factors (overshooting past 1), the edges after a resize
// around different pivots, TweenTo, and the static begin.
#include "UITweenFixture.h"

#include "platform/ui/rect/UIRectangle.h"
#include "ui/tweens/TweenResize.h"

#include <string>

using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::UIRectangle;

namespace {

class TweenResizeTest : public UITweenTest::UITweenTest {
protected:
    SceneObject* parent = UIRectangle::CreateObject("panel");
    SceneObject* object = UIRectangle::CreateObject("bar", parent);
    UIRectangle* rect = UIRectangle::Of(object);
    TweenResize* tween = object->AttachComponent<TweenResize>();

    void SetUp() override
    {
        UIRectangle::Of(parent)->SetSizeDelta({400, 400});
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta({100, 50});
    }
};

void ExpectVector(Vector2 actual, Vector2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(TweenResizeTest, FactorsBlendUnclamped)
{
    tween->from = {100, 50};
    tween->to = {200, 50};
    struct Case {
        float factor;
        Vector2 size;
    } cases[] = {{-0.2f, {80, 50}}, {0.0f, {100, 50}}, {0.5f, {150, 50}}, {1.0f, {200, 50}}, {1.2f, {220, 50}}};
    for (const Case& c : cases) {
        ApplyFactor(*tween, c.factor);
        ExpectVector(rect->Size(), c.size, "factor " + std::to_string(c.factor));
    }
}

// The pivot point stays put and the edges move by the pivot's shares of the change. The bar is
// anchored at the panel's centre with its pivot there, so its offsets are its edges.
TEST_F(TweenResizeTest, ResizesAroundThePivot)
{
    struct Case {
        Vector2 pivot;
        Vector2 lowerLeft, upperRight; // the offsets after 100 x 50 becomes 200 x 50
    } cases[] = {
        {{0.5f, 0.5f}, {-100, -25}, {100, 25}},      // 50 more to each side, the height kept
        {{0.0f, 0.0f}, {0, 0}, {200, 50}},           // all to the right
        {{1.0f, 0.25f}, {-200, -12.5f}, {0, 37.5f}}, // all to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pivot " + std::to_string(c.pivot.x) + ", " + std::to_string(c.pivot.y));
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({100, 50});
        tween->SetSize({200, 50});
        ExpectVector(rect->Size(), {200, 50}, "size");
        ExpectVector(rect->LowerLeftOffset(), c.lowerLeft, "lower-left offset");
        ExpectVector(rect->UpperRightOffset(), c.upperRight, "upper-right offset");
        ExpectVector(rect->AnchoredPosition(), {0, 0}, "the pivot stays where it is");
    }
}

TEST_F(TweenResizeTest, TweenToAndBegin)
{
    tween->duration = 0.5f;
    tween->TweenTo({100, 150});
    ExpectVector(tween->from, {100, 50}, "from the current size");
    Frames(15);
    ExpectVector(rect->Size(), {100, 100}, "half way");
    Frames(15);
    EXPECT_TRUE(tween->IsFinished());

    TweenResize* begun = TweenResize::Begin(object, 1.0f, {300, 150, 99});
    EXPECT_EQ(begun, tween);
    ExpectVector(begun->to, {300, 150}, "the third component is ignored");
    Frames(30);
    ExpectVector(rect->Size(), {200, 150}, "half way");

    TweenResize* now = TweenResize::Begin(object, 0.0f, {40, 30, 0});
    ExpectVector(rect->Size(), {40, 30}, "duration 0: the end at once");
    EXPECT_TRUE(now->IsFinished());
    EXPECT_FALSE(now->IsEnabled());
    Frames(30);
    ExpectVector(rect->Size(), {40, 30}, "and it stays");

    // on a plain object there is no rectangle: the size reads zero and nothing happens
    SceneObject* plain = SceneObject::Create("plain");
    TweenResize* none = TweenResize::Begin(plain, 0.0f, {10, 10, 0});
    ExpectVector(none->Value(), {0, 0}, "no rectangle");
}

} // namespace
