// The UI rectangle: rect, offsets and world corners from anchors, pivot, anchored position and
// size delta; the two views of the position; resizing through the offsets; re-parenting under a
// turned and scaled parent; the axis flips; and who hears of a size change.
#include "platform/ui/UIFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/rect/UIComponent.h"

using namespace UITest;
using Engine::ParentPlacement;
using Engine::Quaternion;
using Engine::Rect;
using Engine::UI::RectEdge;

namespace {

// Counts the size changes its rectangle tells it of.
class SizeListener : public Engine::UI::UIComponent {
    ENGINE_COMPONENT(SizeListener, "UITest.SizeListener")
public:
    int heard = 0;

protected:
    void OnRectangleSizeChanged() override { ++heard; }
};

} // namespace

class UIRectangleTest : public UILoopTest {};

TEST_F(UIRectangleTest, RectOffsetsAndWorldCornersUnderAPortraitScreen)
{
    UIRectangle* screen = MakeScreen({1080, 1920});
    // The size is the anchors' share of the parent plus the size delta, and the rect starts at
    // minus pivot times size. In the last case the width is 0.5 * 1080 + 20 = 560 and the height
    // 0.5 * 1920 - 60 = 900; with pivot (1, 0) the rect starts at (-560, 0).
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;
        // Distances of the rectangle's corners from the matching anchor corners. In the last case
        // the lower-left x is -10 - 1 * 20 = -30 and the upper-right y is 5 + 1 * -60 = -55.
        Vector2 lowerLeft, upperRight;
        // In screen pixels, in the order lower left, upper left, upper right, lower right. In the
        // last case the anchors span x from 270 to 810, and the offsets -30 and -10 bring that to
        // 240 and 800.
        std::array<Vector3, 4> corners;
    } cases[] = {
        {"stretched over the screen",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-540, -960, 1080, 1920},
         {0, 0},
         {0, 0},
         {Vector3(0, 0, 0), Vector3(0, 1920, 0), Vector3(1080, 1920, 0), Vector3(1080, 0, 0)}},
        {"fixed at the top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {200, 100},
         {0, -100, 200, 100},
         {20, -130},
         {220, -30},
         {Vector3(20, 1790, 0), Vector3(20, 1890, 0), Vector3(220, 1890, 0), Vector3(220, 1790, 0)}},
        {"fixed in the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {-50, -25},
         {50, 25},
         {Vector3(490, 935, 0), Vector3(490, 985, 0), Vector3(590, 985, 0), Vector3(590, 935, 0)}},
        {"a bottom bar stretched with insets",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {-40, 80},
         {-520, 0, 1040, 80},
         {20, 10},
         {-20, 90},
         {Vector3(20, 10, 0), Vector3(20, 90, 0), Vector3(1060, 90, 0), Vector3(1060, 10, 0)}},
        {"stretched over a part, pivot at the bottom right",
         {0.25f, 0.5f},
         {0.75f, 1},
         {1, 0},
         {-10, 5},
         {20, -60},
         {-560, 0, 560, 900},
         {-30, 5},
         {-10, -55},
         {Vector3(240, 965, 0), Vector3(240, 1865, 0), Vector3(800, 1865, 0), Vector3(800, 965, 0)}},
    };
    for (const Case& c : cases) {
        UIRectangle* r = MakeRect(c.what, screen);
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetAnchoredPosition(c.anchored);
        r->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(r->GetRect(), c.rect) << c.what;
        ExpectNear(r->LowerLeftOffset(), c.lowerLeft, std::string(c.what) + ": lower-left offset");
        ExpectNear(r->UpperRightOffset(), c.upperRight, std::string(c.what) + ": upper-right offset");
        ExpectCorners(r->WorldCorners(), c.corners, c.what);

        // the offsets written back give the same anchored position and size delta
        UIRectangle* again = MakeRect(std::string(c.what) + " again", screen);
        // Anchors and pivot go first, because the offsets are measured from the anchors and the
        // pivot decides which anchored position they amount to.
        again->SetAnchors(c.anchorMin, c.anchorMax);
        again->SetPivot(c.pivot);
        // Each offset moves only its own corner, so the rectangle has its final shape only after
        // both writes. For the top-left case the size delta becomes (220 - 20, -30 + 130) = (200,
        // 100), and the pivot at the top left gives the anchored position (20, -30).
        again->SetLowerLeftOffset(c.lowerLeft);
        again->SetUpperRightOffset(c.upperRight);
        ExpectNear(again->AnchoredPosition(), c.anchored, std::string(c.what) + ": anchored position from offsets");
        ExpectNear(again->SizeDelta(), c.sizeDelta, std::string(c.what) + ": size delta from offsets");

        // and the local position is the anchored position seen from the parent's origin
        Vector3 local = r->LocalPosition();
        // With anchors and parent unchanged, the two positions differ by a constant, so a shift of
        // one has to show up unchanged in the other. The second half then goes the opposite way
        // and must arrive back at the starting value.
        r->SetAnchoredPosition(c.anchored + Vector2(3, -4));
        ExpectNear(r->LocalPosition(), local + Vector3(3, -4, 0), std::string(c.what) + ": local follows anchored");
        r->SetLocalPosition(local);
        ExpectNear(r->AnchoredPosition(), c.anchored, std::string(c.what) + ": anchored follows local");
    }
}

TEST_F(UIRectangleTest, ResizingThroughTheOffsetsMovesOnlyTheEdges)
{
    UIRectangle* screen = MakeScreen({1080, 1920});
    UIRectangle* r = MakeRect("box", screen);
    r->SetSizeDelta({100, 50});
    auto before = r->WorldCorners();
    Vector3 pivot = r->Position();
    // This write alone makes the box 150 wide and shifts its centred pivot 25 to the left. The
    // matching write to the upper right shifts it back, which is why the position can be compared
    // with the one taken before.
    r->SetLowerLeftOffset(r->LowerLeftOffset() - Vector2(50, 0));
    r->SetUpperRightOffset(r->UpperRightOffset() + Vector2(50, 0));
    auto after = r->WorldCorners();
    EXPECT_EQ(r->Size(), Vector2(200, 50));
    EXPECT_FLOAT_EQ(after[0].x - before[0].x, -50);
    EXPECT_FLOAT_EQ(after[2].x - before[2].x, 50);
    EXPECT_FLOAT_EQ(after[0].y, before[0].y);
    EXPECT_FLOAT_EQ(after[2].y, before[2].y);
    ExpectNear(r->Position(), pivot, "the pivot stays");

    // the same through the size along an axis and through an edge placement
    r->SetSizeAlongAxis(1, 80);
    EXPECT_EQ(r->Size(), Vector2(200, 80));
    // The distance is measured inwards from the named edge and the last argument is the size along
    // that axis: the top edge lands at 1920 - 10 = 1910 and the height becomes 40.
    r->PlaceFromParentEdge(RectEdge::Top, 10, 40);
    EXPECT_FLOAT_EQ(r->WorldCorners()[1].y, 1910);
    EXPECT_FLOAT_EQ(r->Size().y, 40);
    r->PlaceFromParentEdge(RectEdge::Left, 5, 30);
    EXPECT_FLOAT_EQ(r->WorldCorners()[0].x, 5);
    EXPECT_FLOAT_EQ(r->Size().x, 30);
}

TEST_F(UIRectangleTest, ReparentingUnderATurnedScaledParent)
{
    UIRectangle* from = MakeRect("from");
    from->SetSizeDelta({400, 300});
    // The two parents are turned in opposite directions and scaled by 0.5 and 2, so keeping the
    // world placement takes a new rotation and scale as well as a new position. Both scales are
    // equal in x and y, so no skew arises that a rotation and scale could not express.
    from->SetLocalRotation(Quaternion::AngleAxis(-20, Vector3::forward()));
    from->SetLocalScale({0.5f, 0.5f, 1});
    UIRectangle* to = MakeRect("to");
    to->SetSizeDelta({160, 90});
    to->SetLocalPosition({50, -30, 0});
    to->SetLocalRotation(Quaternion::AngleAxis(30, Vector3::forward()));
    to->SetLocalScale({2, 2, 1});

    for (ParentPlacement placement : {ParentPlacement::KeepWorld, ParentPlacement::KeepLocal}) {
        // A new item for each placement, since the previous one already hangs under the other
        // parent.
        UIRectangle* item = MakeRect("item", from);
        item->SetAnchors({0.1f, 0.2f}, {0.6f, 0.5f}); // stretched: its size depends on the parent's
        item->SetPivot({0.25f, 0.75f});
        item->SetAnchoredPosition({12, -7});
        item->SetSizeDelta({-10, 6});
        // The values are copied before the move, because afterwards the item can only report its
        // new state.
        auto corners = item->WorldCorners();
        Vector2 anchorMin = item->AnchorMin(), anchorMax = item->AnchorMax(), pivot = item->Pivot();
        Vector2 anchored = item->AnchoredPosition(), sizeDelta = item->SizeDelta();
        Quaternion rotation = item->LocalRotation();

        item->SetParent(to, placement);
        ASSERT_EQ(item->Parent(), to);
        if (placement == ParentPlacement::KeepWorld) {
            ExpectCorners(item->WorldCorners(), corners, "world placement kept");
        } else {
            // Compared exactly, not within a tolerance: keeping the local placement means carrying
            // these values over, not computing them again. Only the size changes, from 190x96
            // under the first parent to 0.5 * 160 - 10 = 70 by 0.3 * 90 + 6 = 33.
            EXPECT_EQ(item->AnchorMin(), anchorMin);
            EXPECT_EQ(item->AnchorMax(), anchorMax);
            EXPECT_EQ(item->Pivot(), pivot);
            EXPECT_EQ(item->AnchoredPosition(), anchored);
            EXPECT_EQ(item->SizeDelta(), sizeDelta);
            EXPECT_EQ(item->LocalRotation(), rotation);
            ExpectNear(item->Size(), Vector2(0.5f * 160 - 10, 0.3f * 90 + 6), "the size follows the new parent");
        }
    }
}

TEST_F(UIRectangleTest, CopiesAndPlainTransformsTakenOver)
{
    UIRectangle* screen = MakeScreen({1080, 1920});
    UIRectangle* panel = MakeRect("panel");
    panel->SetAnchors({0, 0}, {1, 0.5f});
    panel->SetPivot({0, 0});
    panel->SetSizeDelta({-20, 0});
    panel->SetAnchoredPosition({10, 0});
    // The panel was set up without a parent, so the copy has to work its size out afresh under the
    // screen: 1080 - 20 = 1060 wide and 0.5 * 1920 = 960 high. Its pivot in the lower-left corner
    // puts that corner at the anchored position, (10, 0).
    SceneObject* copy = Engine::Instantiate(panel->Owner(), screen->Owner());
    UIRectangle* copied = UIRectangle::Of(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->AnchorMax(), Vector2(1, 0.5f));
    EXPECT_EQ(copied->Size(), Vector2(1060, 960)) << "the copy takes up its new parent's shape";
    ExpectNear(copied->WorldCorners()[0], {10, 0, 0}, "the copy's corner");

    SceneObject* plain = SceneObject::Create("plain", screen->Owner());
    plain->GetTransform()->SetLocalPosition({5, 6, 7});
    // A Ref reads as empty once its object is destroyed, so this one, taken beforehand, can tell a
    // replaced transform from a converted one.
    Engine::Ref<Engine::Transform> old = plain->GetTransform();
    UIRectangle* taken = UIRectangle::Ensure(plain);
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(old) << "the plain transform is gone";
    ExpectNear(taken->LocalPosition(), {5, 6, 7}, "the local position is kept");
    // The anchored position has only x and y, and here it equals the local one because the anchor
    // point coincides with the parent's origin. The depth of 7 lives on in the local position
    // alone.
    EXPECT_EQ(taken->AnchoredPosition(), Vector2(5, 6));
    // An object that already has a rectangle gets the same one back, so asking again replaces
    // nothing.
    EXPECT_EQ(UIRectangle::Ensure(plain), taken);
}

TEST_F(UIRectangleTest, SwappingAndMirroringTurnTheContent)
{
    UIRectangle* screen = MakeScreen({1080, 1920});
    UIRectangle* bar = MakeRect("bar", screen);
    bar->SetSizeDelta({200, 20});
    bar->SetAnchoredPosition({30, 40});
    UIRectangle* handle = MakeRect("handle", bar);
    // The handle covers the first fifth of the bar's width and its full height, 40x20, so a swap
    // and a mirroring each leave a visible mark on its anchors.
    handle->SetAnchors({0, 0}, {0.2f, 1});
    handle->SetSizeDelta({0, 0});

    // The swap reaches the child too: its upper anchor (0.2, 1) becomes (1, 0.2), so under the
    // 20x200 bar it measures 1 * 20 by 0.2 * 200 = 40.
    bar->SwapLayoutAxes(true, true);
    EXPECT_EQ(bar->Size(), Vector2(20, 200));
    EXPECT_EQ(bar->AnchoredPosition(), Vector2(30, 40)) << "the bar keeps its placement";
    EXPECT_EQ(handle->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(handle->AnchorMax(), Vector2(1, 0.2f));
    EXPECT_EQ(handle->Size(), Vector2(20, 40));

    // Mirroring replaces an anchor a by 1 - a and exchanges lower and upper, so the vertical span
    // 0 to 0.2 becomes 0.8 to 1. The comparison allows for rounding in 1 - 0.2.
    bar->MirrorOnAxis(1, true, true);
    EXPECT_EQ(bar->AnchoredPosition(), Vector2(30, 40));
    ExpectNear(handle->AnchorMin(), {0, 0.8f}, "mirrored handle, lower anchor");
    ExpectNear(handle->AnchorMax(), {1, 1}, "mirrored handle, upper anchor");

    bar->MirrorOnAxis(0, false, false);
    EXPECT_EQ(bar->AnchoredPosition(), Vector2(-30, 40)) << "without keeping its placement the bar flips too";
}

TEST_F(UIRectangleTest, OnlyASizeChangeIsToldAndOnlyToEnabledComponents)
{
    UIRectangle* screen = MakeScreen({1080, 1920});
    UIRectangle* stretched = MakeRect("stretched", screen);
    // Its size now depends on the screen's, unlike that of the other rectangle, so a change of the
    // parent can tell the two apart.
    stretched->SetAnchors({0, 0}, {1, 1});
    UIRectangle* fixed = MakeRect("fixed", screen);
    auto* onStretched = stretched->Owner()->AttachComponent<SizeListener>();
    auto* onFixed = fixed->Owner()->AttachComponent<SizeListener>();

    // The counts are what each listener hears in that step alone. The steps build on one another
    // and must keep their order: the repeated size is a repeat only because the step before has
    // set it.
    struct Step {
        const char* what;
        std::function<void()> change;
        int stretchedHeard, fixedHeard;
    } steps[] = {
        {"moving",
         [&] {
             stretched->SetAnchoredPosition({5, 5});
             fixed->SetLocalPosition({1, 2, 0});
         },
         0, 0},
        {"turning and scaling",
         [&] {
             fixed->SetLocalScale({2, 2, 2});
         },
         0, 0},
        {"its own size",
         [&] {
             fixed->SetSizeDelta({10, 10});
         },
         0, 1},
        {"the same size again",
         [&] {
             fixed->SetSizeDelta({10, 10});
         },
         0, 0},
        {"the parent's size",
         [&] {
             // Width and height both change, yet the stretched rectangle is told once. The fixed
             // one keeps its size and hears nothing, even though its parent changed.
             screen->SetSizeDelta({1920, 1080});
         },
         1, 0},
        {"a pivot, which moves without resizing",
         [&] {
             fixed->SetPivot({0, 0});
         },
         0, 0},
    };
    for (const Step& step : steps) {
        // Starting from zero for each step also discards what attaching the listeners or earlier
        // steps may have caused.
        onStretched->heard = onFixed->heard = 0;
        step.change();
        EXPECT_EQ(onStretched->heard, step.stretchedHeard) << step.what;
        EXPECT_EQ(onFixed->heard, step.fixedHeard) << step.what;
    }
    onFixed->SetEnabled(false);
    onFixed->heard = 0;
    // The size really changes, from 10x10 to 20x20, so silence here can only come from the
    // listener being disabled.
    fixed->SetSizeDelta({20, 20});
    EXPECT_EQ(onFixed->heard, 0) << "disabled";
}
