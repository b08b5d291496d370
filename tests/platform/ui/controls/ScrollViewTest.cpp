// The scroll view's own rules beyond the shared model: reading and writing the normalised
// position (content smaller than the view, moves too small to apply, a value that is not a
// number, the axes that do not exist), the wheel on one-axis views, what the pointer handlers
// ignore, when bars show, a viewport replaced after first use, and a copied view with its bar.
#include "platform/ui/controls/EngineScrollKit.h"
#include "platform/ui/controls/ScrollFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/base/Exceptions.h"

#include <cmath>
#include <limits>

using namespace ScrollTest;
using namespace Engine::UI;
using Engine::PointerButton;

class ScrollViewTest : public ScrollScene<EngineScrollKit> {};

TEST_F(ScrollViewTest, TheNormalisedPositionRunsFromTheBottomLeftToTheTopRight)
{
    struct Case {
        Vector2 position;
        Gaps expected; // left, right, top, bottom
    };
    // the content is twice the view: 500 units hidden on each axis
    const Case cases[] = {
        {{0, 0}, {0, -500, -500, 0}},
        {{1, 1}, {-500, 0, 0, -500}},
        {{0.5f, 0.25f}, {-250, -250, -375, -125}},
    };
    for (const Case& c : cases) {
        view->SetNormalizedPosition(c.position);
        const Gaps g = CurrentGaps();
        EXPECT_NEAR(g.left, c.expected.left, 1e-3f) << c.position.ToString();
        EXPECT_NEAR(g.right, c.expected.right, 1e-3f) << c.position.ToString();
        EXPECT_NEAR(g.top, c.expected.top, 1e-3f) << c.position.ToString();
        EXPECT_NEAR(g.bottom, c.expected.bottom, 1e-3f) << c.position.ToString();
        ExpectNear(view->NormalizedPosition(), c.position, "read back");
    }
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewIsAtOneEndOrTheOther)
{
    BuildView({300, 300});
    ExpectNear(view->NormalizedPosition(), {0, 0}, "lined up with the view by its top-left pivot");
    content->SetAnchoredPosition({-10, 10});
    ExpectNear(view->NormalizedPosition(), {1, 0}, "a little left of the view's left edge");
    content->SetAnchoredPosition({10, -10});
    ExpectNear(view->NormalizedPosition(), {0, 1}, "a little below the top-left pivot's place");

    // centred by its pivot, a small content sits in the middle of a view-sized box
    content->SetPivot({0.5f, 0.5f});
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    content->SetAnchoredPosition({0, 0});
    ExpectNear(view->NormalizedPosition(), {0, 0}, "centred");
}

TEST_F(ScrollViewTest, ANormalisedPositionIsAppliedOnlyWhenItMovesTheContentMeasurably)
{
    view->SetNormalizedPosition({0.5f, 0.5f});
    const Vector3 start = content->LocalPosition();

    view->SetVelocity({300, 400});
    view->SetVerticalNormalizedPosition(0.5f + 0.008f / 500.0f); // under 0.01 units
    EXPECT_EQ(content->LocalPosition(), start);
    ExpectNear(view->Velocity(), {300, 400}, "not even the speed changes");

    view->SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(content->LocalPosition(), start) << "a value that is not a number leaves the content in place";
    EXPECT_FALSE(std::isnan(content->AnchoredPosition().y));

    view->SetVerticalNormalizedPosition(0.5f + 0.1f / 500.0f); // 0.1 units
    EXPECT_NEAR(content->LocalPosition().y, start.y - 0.1f, 1e-3f);
    ExpectNear(view->Velocity(), {300, 0}, "the moved axis stops");
}

TEST_F(ScrollViewTest, AnAxisBeyondTheTwoDimensionsIsAnError)
{
    try {
        view->SetNormalizedPosition(0.5f, 3);
        ADD_FAILURE() << "axis 3 passed";
    } catch (const Engine::IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Invalid Vector3 index!");
    }
    // depth works on the boxes: content already in the view's plane stays and nothing is raised
    EXPECT_NO_THROW(view->SetNormalizedPosition(0.5f, 2));
    // content out of the plane is moved into it, and then the speed (which has no depth) fails
    Vector3 local = content->LocalPosition();
    content->SetLocalPosition({local.x, local.y, 5});
    try {
        view->SetNormalizedPosition(0.5f, 2);
        ADD_FAILURE() << "axis 2 passed";
    } catch (const Engine::IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Invalid Vector2 index!");
    }
    EXPECT_NEAR(content->LocalPosition().z, 0.0f, 1e-4f);
}

TEST_F(ScrollViewTest, TheWheelScrollsAlongTheAxesTheViewHas)
{
    struct Case {
        const char* what;
        bool horizontal, vertical;
        float sensitivity;
        Vector2 wheel; // as the event system gives it: y positive turned away from the user
        Vector2 moved; // the content's anchored position change
    };
    const Case cases[] = {
        {"towards the user shows what lies below", true, true, 1, {0, -30}, {0, 30}},
        {"away from the user shows what lies above", true, true, 1, {0, 30}, {0, -30}},
        {"sideways", true, true, 1, {20, 0}, {20, 0}},
        {"sideways on a vertical list scrolls it", false, true, 1, {30, 0}, {0, 30}},
        {"the larger part wins on a vertical list", false, true, 1, {10, -30}, {0, 30}},
        {"up and down on a horizontal list", true, false, 1, {0, 30}, {-30, 0}},
        {"with sensitivity 2", true, true, 2, {0, -30}, {0, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetHorizontal(true);
        view->SetVertical(true);
        view->SetNormalizedPosition({0.5f, 0.5f});
        view->SetHorizontal(c.horizontal);
        view->SetVertical(c.vertical);
        view->SetScrollSensitivity(c.sensitivity);
        view->StopMovement();
        const Vector2 before = content->AnchoredPosition();
        Wheel(c.wheel);
        ExpectNear(content->AnchoredPosition() - before, c.moved, "moved");
        EXPECT_EQ(view->Velocity(), Vector2::zero()) << "the wheel gives no speed";
    }
    // past an edge the wheel goes as far as it is turned; the spring brings the content back
    view->SetHorizontal(true);
    view->SetVertical(true);
    view->SetScrollSensitivity(1);
    view->SetNormalizedPosition({0, 1});
    Wheel({0, 80});
    EXPECT_NEAR(CurrentGaps().top, 80.0f, 1e-3f);
    Run(1.0);
    EXPECT_NEAR(CurrentGaps().top, 0.0f, 0.02f);
}

TEST_F(ScrollViewTest, ThePointerHandlersTakeOnlyThePrimaryButtonAndNeedContent)
{
    view->SetNormalizedPosition({0.5f, 0.5f});
    const Vector2 start = content->AnchoredPosition();
    auto drag = [this](PointerButton button) {
        PointerEvent e = PointerAt(ViewCentre);
        e.button = button;
        view->OnPotentialDrag(e);
        view->OnBeginDrag(e);
        e.position = ViewCentre + Vector2{40, 40};
        view->OnDrag(e);
        view->OnEndDrag(e);
    };

    view->SetVelocity({0, 200});
    drag(PointerButton::Right);
    EXPECT_EQ(content->AnchoredPosition(), start) << "the right button drags nothing";
    EXPECT_EQ(view->Velocity(), Vector2(0, 200)) << "nor does its press stop the motion";

    drag(PointerButton::Left);
    ExpectNear(content->AnchoredPosition() - start, {40, 40}, "the primary button drags");
    EXPECT_FALSE(view->IsDragging());

    // a view without content takes no drag and no wheel
    view->SetContent(nullptr);
    EXPECT_FALSE(view->IsActive());
    const Vector2 here = content->AnchoredPosition();
    drag(PointerButton::Left);
    Wheel({0, -50});
    EXPECT_EQ(content->AnchoredPosition(), here);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_NO_THROW(Frame());

    // a pointer whose ray misses the view's plane drops the drag event
    view->SetContent(content);
    BeginDrag(ViewCentre);
    viewRect->SetLocalRotation(Engine::Quaternion::Euler(0, 90, 0)); // edge-on to the screen
    DragTo(ViewCentre + Vector2{0, 60});
    EXPECT_EQ(content->AnchoredPosition(), here);
}

TEST_F(ScrollViewTest, BarsShowAsTheirVisibilityAndTheContentSay)
{
    struct Case {
        const char* what;
        ScrollbarVisibility visibility;
        bool verticalScrolls;
        float contentHeight;
        bool playing;
        bool shows;
    };
    const Case cases[] = {
        {"permanent on a scrolling axis", ScrollbarVisibility::Permanent, true, 300, true, true},
        {"permanent on an axis that does not scroll", ScrollbarVisibility::Permanent, false, 1000, true, false},
        {"auto-hide, content larger by 0.02", ScrollbarVisibility::AutoHide, true, 500.02f, true, true},
        {"auto-hide, content larger by 0.005", ScrollbarVisibility::AutoHide, true, 500.005f, true, false},
        {"auto-hide at design time", ScrollbarVisibility::AutoHide, true, 300, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->SetPlaying(c.playing);
        BuildView({400, c.contentHeight});
        Scrollbar* bar = MakeBar(true);
        view->SetVerticalScrollbar(bar);
        view->SetVertical(c.verticalScrolls);
        view->SetVerticalScrollbarVisibility(c.visibility);
        bar->Owner()->SetActiveSelf(!c.shows); // every frame puts it right
        Frame();
        EXPECT_EQ(bar->Owner()->IsActiveSelf(), c.shows);
    }
}

TEST_F(ScrollViewTest, AViewportSetAfterTheViewWasUsedTakesOver)
{
    EXPECT_EQ(view->ViewRect(), viewRect);
    UIRectangle* viewport = MakeRect("Viewport", viewRect);
    viewport->SetSizeDelta({500, 250}); // the lower half's height, centred
    content->SetParent(viewport);
    HangFromTopLeft(content, {1000, 1000});
    view->SetViewport(viewport);
    EXPECT_EQ(view->ViewRect(), viewport);
    view->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(GapsOf(viewport, content).bottom, 0.0f, 1e-3f) << "the content's bottom meets the new viewport's";
}

TEST_F(ScrollViewTest, ACopiedViewAndBarDriveOnlyEachOther)
{
    Scrollbar* bar = MakeBar(true);
    view->SetVerticalScrollbar(bar);
    Frame();
    SceneObject* copyObject = Engine::Instantiate(viewRect->Owner(), screen->Owner());
    auto* copy = copyObject->FindComponent<ScrollView>();
    auto* copyBar = copyObject->FindComponentInChildren<Scrollbar>();
    ASSERT_TRUE(copy && copyBar);
    ASSERT_NE(copyBar, bar);
    EXPECT_EQ(copy->VerticalScrollbar(), copyBar);
    EXPECT_EQ(copy->Content()->Owner()->Parent(), copyObject);
    Frame();

    const Vector2 original = content->AnchoredPosition();
    copyBar->SetValue(0.0f);
    EXPECT_EQ(content->AnchoredPosition(), original) << "the copy's bar leaves the original alone";
    EXPECT_NEAR(GapsOf(UIRectangle::Of(copyObject), copy->Content()).bottom, 0.0f, 1e-3f);
    bar->SetValue(0.5f);
    EXPECT_NEAR(copy->VerticalNormalizedPosition(), 0.0f, 1e-4f) << "and the original's bar the copy";
}
