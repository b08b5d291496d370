// The circular scrollers under scripted drags: the look of an item by its distance from the
// middle, the centring positions of the first release, the nearer item winning a release (the
// lower index on a tie), the glide that brings it to the middle, the frames in which onCenter
// fires, the masks, the turned object, and the plain twin's differences.
#include "ScrollWidgetsFixture.h"

#include "platform/math/Quaternion.h"
#include "platform/ui/graphics/Image.h"
#include "ui/widgets/CCircleScroll.h"
#include "ui/widgets/CScrollRectCircle.h"
#include "ui/widgets/CircleScrollGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace ScrollWidgetsTest;
using Engine::Color;
using Engine::UI::Image;
using ZK_UIFramework::UI::CCircleScroll;
using ZK_UIFramework::UI::CircleScrollCore;
using ZK_UIFramework::UI::CScrollRectCircle;
using ZK_UIFramework::UI::WheelItemLook;
using ZK_UIFramework::UI::WheelLookAt;

namespace {

class CircleScrollTest : public ScrollWidgetsTestBase {
protected:
    UIRectangle* row = nullptr;
    std::vector<UIRectangle*> items;

    // A 1000 x 300 view in the middle of the screen, its row centred in it, and `count` items of
    // `width` x 200 hung from the row's left edge, each with a "mask" image (but the last).
    template <class Scroller>
    Scroller* MakeWheel(int count, float width = 200, std::function<void(Scroller*)> configure = {})
    {
        row = MakeView(Rect(140, 210, 1000, 300), {0.5f, 0.5f});
        items.clear();
        for (int i = 0; i < count; ++i) {
            UIRectangle* item = MakeRect("item" + std::to_string(i), row);
            item->SetAnchors({0, 0.5f}, {0, 0.5f});
            item->SetSizeDelta({width, 200});
            item->Owner()->AttachComponent<Image>()->SetColor({0.3f + 0.1f * i, 0.6f, 0.9f - 0.1f * i, 1});
            if (i + 1 < count) {
                UIRectangle* mask = MakeRect(CCircleScroll::s_MaskName, item);
                mask->SetAnchors({0, 0}, {1, 1});
                mask->SetSizeDelta({0, 0});
                mask->Owner()->AttachComponent<Image>()->SetColor({0, 0, 0, 0});
            }
            items.push_back(item);
        }
        auto* scroller = viewRect->Owner()->AttachComponent<Scroller>();
        if (configure) configure(scroller); // before the first frame, as a scene gives it
        Frame();
        return scroller;
    }
    float RowX() const { return row->AnchoredPosition().x; }
    // Where the item's middle is against the view's middle, in pixels.
    float OffMiddle(int index) const { return items[index]->Position().x - ViewMiddle().x; }
    static Image* MaskOf(UIRectangle* item)
    {
        SceneObject* mask = item->Owner()->FindChild(CCircleScroll::s_MaskName);
        return mask ? mask->FindComponent<Image>() : nullptr;
    }
};

} // namespace

TEST(WheelItemLookTest, ItemsShrinkRiseAndDarkenWithTheirDistanceFromTheMiddle)
{
    struct Case {
        float distance;
        WheelItemLook look;
    };
    const Case cases[] = {
        {100, {0, 1, 0, 0}},
        {149.9f, {0, 1, 0, 0}},
        {300, {0.4f, 0.92f, 20, 0.24f}},
        {600, {1.2f, 0.76f, 60, 0.72f}},
        {900, {1.2f, 0.76f, 60, 0.72f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const WheelItemLook look = WheelLookAt(c.distance, 0.8f, 50);
        EXPECT_NEAR(look.factor, c.look.factor, 1e-5f);
        EXPECT_NEAR(look.scale, c.look.scale, 1e-5f);
        EXPECT_NEAR(look.rise, c.look.rise, 1e-4f);
        EXPECT_NEAR(look.maskAlpha, c.look.maskAlpha, 1e-5f);
    }
}

// The first release finds every item at full size: five 200-wide items centre at 400, 200, 0,
// -200 and -400. The nearer one is chosen, the lower index when two are as near, and the glide
// brings it to the middle of the view.
TEST_F(CircleScrollTest, AReleaseGlidesTheNearerItemToTheMiddle)
{
    struct Case {
        const char* what;
        float drag;
        int chosen;
    };
    const Case cases[] = {
        {"150 to the right: the second item", 150, 1},
        {"halfway between the second and the third: the second", 100, 1},
        {"just past halfway to the fourth", -101, 3},
        {"far past the last: the last", -900, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* wheel = MakeWheel<CCircleScroll>(5);
        std::vector<int> toldEnd;
        wheel->dragEndCB = Engine::Callback<void(int)>::FromCallable([&](int index) { toldEnd.push_back(index); });
        DragBy({c.drag, 0});
        EXPECT_FLOAT_EQ(RowX(), c.drag);
        Release();
        EXPECT_EQ(wheel->ChildrenPositions(), (std::vector<float>{400, 200, 0, -200, -400}));
        EXPECT_EQ(wheel->CenterIndex(), c.chosen);
        EXPECT_EQ(toldEnd, std::vector<int>{c.chosen});
        Frames(180);
        EXPECT_FALSE(wheel->IsCentering());
        EXPECT_NEAR(OffMiddle(c.chosen), 0, 0.05f);
        EXPECT_NEAR(RowX(), wheel->ChildrenPositions()[c.chosen], 0.05f);
        Engine::DestroyImmediate(viewRect->Owner());
    }
}

// At rest every item is scaled, lifted, narrowed and darkened by its distance from the middle,
// and the row closes up around the narrowed items.
TEST_F(CircleScrollTest, AtRestEachItemLooksAsItsDistanceFromTheMiddleSays)
{
    auto* wheel = MakeWheel<CCircleScroll>(5, 200, [](CCircleScroll* w) { w->needMask = true; });
    DragBy({30, 0});
    Release();
    Frames(180);
    ASSERT_EQ(wheel->CenterIndex(), 2);
    ASSERT_FALSE(wheel->IsCentering());
    const float x = RowX();
    float packed = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const WheelItemLook look = WheelLookAt(std::fabs(wheel->ChildrenPositions()[i] - x), 0.8f, 50);
        EXPECT_NEAR(items[i]->LocalScale().x, look.scale, 1e-5f);
        EXPECT_NEAR(items[i]->AnchoredPosition().y, look.rise, 1e-4f);
        EXPECT_NEAR(items[i]->Size().x, 200 * look.scale, 1e-3f);
        EXPECT_NEAR(items[i]->AnchoredPosition().x, packed + 100 * look.scale, 1e-3f) << "closed up";
        packed += 200 * look.scale;
        if (Image* mask = MaskOf(items[i])) {
            EXPECT_NEAR(mask->GetColor().a, look.maskAlpha, 1e-5f);
        }
    }
    EXPECT_NEAR(row->Size().x, packed, 1e-3f);
    EXPECT_FLOAT_EQ(items[2]->LocalScale().x, 1) << "the middle item at full size";
    EXPECT_LT(items[0]->LocalScale().x, 0.95f) << "the outer ones shrunk";
    EXPECT_GT(items[0]->AnchoredPosition().y, 5) << "and lifted";
    EXPECT_GT(MaskOf(items[0])->GetColor().a, 0.1f) << "and darkened";
    EXPECT_NEAR(items[0]->LocalScale().x, items[4]->LocalScale().x, 1e-4f) << "alike on both sides";
    EXPECT_FLOAT_EQ(MaskOf(items[0])->GetColor().r, 0) << "the mask keeps its colour";
}

// Three 100-wide items all stay within 150 units of the middle, so nothing is re-packed and the
// glide's target holds still: onCenter fires in every glide frame, twice in the frame the glide
// arrives (within 0.01 units), and then no more; the one-shot callback comes once, in the first
// frame within 5 units.
TEST_F(CircleScrollTest, OnCenterFiresInEveryGlideFrameAndTwiceWhenTheGlideArrives)
{
    auto* wheel = MakeWheel<CCircleScroll>(3, 100);
    std::vector<std::pair<int, SceneObject*>> centred;
    wheel->onCenter.AddListener(Engine::Callback<void(SceneObject*)>::FromCallable(
        [&](SceneObject* item) { centred.emplace_back(Engine::Time::FrameCount(), item); }));
    std::vector<std::pair<int, int>> once;
    wheel->onCenterOnece = Engine::Callback<void(int)>::FromCallable(
        [&](int index) { once.emplace_back(Engine::Time::FrameCount(), index); });
    DragBy({40, 0});
    EXPECT_TRUE(centred.empty()) << "nothing while dragging";
    const int released = Engine::Time::FrameCount() + 1;
    Release();
    EXPECT_EQ(wheel->ChildrenPositions(), (std::vector<float>{100, 0, -100}));

    // the glide closes a sixth of the way a frame (10 a second at 60 frames a second)
    std::vector<int> expectedFrames;
    int expectedOnce = -1;
    const float step = std::clamp(10 * static_cast<float>(1.0 / 60), 0.0f, 1.0f);
    float x = 40;
    for (int frame = released;; ++frame) {
        x += (0 - x) * step;
        expectedFrames.push_back(frame);
        if (expectedOnce < 0 && std::fabs(x) < 5) expectedOnce = frame;
        if (std::fabs(x) < 0.01f) {
            expectedFrames.push_back(frame);
            break;
        }
    }
    Frames(120);
    std::vector<int> frames;
    for (const auto& [frame, item] : centred) {
        frames.push_back(frame);
        EXPECT_EQ(item, items[1]->Owner());
    }
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_GT(expectedFrames.size(), 20u);
    EXPECT_EQ(once, (std::vector<std::pair<int, int>>{{expectedOnce, 1}}));
    EXPECT_FALSE(wheel->onCenterOnece) << "cleared once called";
    EXPECT_FALSE(wheel->IsCentering());
}

TEST_F(CircleScrollTest, TheTurnedObjectFollowsTheRowAndCenterOnChildGlidesToAnItem)
{
    SceneObject* dial = SceneObject::Create("dial");
    auto* wheel = MakeWheel<CCircleScroll>(5);
    wheel->RotateGO = dial->GetTransform();
    DragBy({90, 0});
    EXPECT_NEAR(dial->GetTransform()->Rotation().EulerAngles().z, 90, 1e-3f);
    Release();
    Frames(180);
    EXPECT_NEAR(dial->GetTransform()->Rotation().EulerAngles().z, std::fmod(RowX() + 360, 360.0f), 1e-2f);

    wheel->CenterOnChild(items[3]->Owner());
    EXPECT_TRUE(wheel->IsCentering());
    Frames(180);
    EXPECT_EQ(wheel->CenterIndex(), 3);
    EXPECT_NEAR(OffMiddle(3), 0, 0.05f);

    wheel->CenterOnChild(7); // no such child: nothing changes
    EXPECT_FALSE(wheel->IsCentering());
    EXPECT_EQ(wheel->CenterIndex(), 3);
}

// The plain twin packs and scales the row the same way, but hangs its items from their top
// centre, leaves any mask alone, tells nobody about a release and calls its one-shot without
// arguments.
TEST_F(CircleScrollTest, ThePlainTwinScalesAlikeButHangsItsItemsAndKeepsToItself)
{
    auto* full = MakeWheel<CCircleScroll>(5, 200, [](CCircleScroll* w) { w->needMask = true; });
    DragBy({-130, 0});
    Release();
    Frames(10);
    std::vector<float> fullScales, fullRises;
    for (UIRectangle* item : items) {
        fullScales.push_back(item->LocalScale().x);
        fullRises.push_back(item->AnchoredPosition().y);
    }
    const int fullIndex = full->CenterIndex();
    Engine::DestroyImmediate(viewRect->Owner());

    int calls = 0;
    auto* plain = MakeWheel<CScrollRectCircle>(5, 200, [&](CScrollRectCircle* w) {
        w->onCenterOnece = Engine::Callback<void()>::FromCallable([&] { ++calls; });
    });
    DragBy({-130, 0});
    Release();
    Frames(10);
    EXPECT_EQ(plain->CenterIndex(), fullIndex);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->Pivot(), (Vector2{0.5f, 1}));
        EXPECT_FLOAT_EQ(items[i]->LocalScale().x, fullScales[i]);
        EXPECT_FLOAT_EQ(items[i]->AnchoredPosition().y, fullRises[i]);
        if (Image* mask = MaskOf(items[i])) {
            EXPECT_EQ(mask->GetColor().a, 0) << "no masks";
        }
    }
    EXPECT_LT(items[0]->LocalScale().x, 1);
    Frames(170);
    EXPECT_EQ(calls, 1);
}

// A copied wheel glides its own row, and its onCenter does not report to the original's listeners.
TEST_F(CircleScrollTest, ACopiedWheelGlidesItsOwnRow)
{
    auto* wheel = MakeWheel<CCircleScroll>(5);
    int heard = 0;
    wheel->onCenter.AddListener(Engine::Callback<void(SceneObject*)>::FromCallable([&](SceneObject*) { ++heard; }));
    SceneObject* copy = Engine::Instantiate(viewRect->Owner(), viewRect->Owner()->Parent());
    auto* copied = copy->FindComponent<CCircleScroll>();
    Frame();
    copied->CenterOnChild(1);
    Frames(180);
    EXPECT_EQ(heard, 0);
    EXPECT_FLOAT_EQ(RowX(), 0) << "the original's row stays";
    auto* copiedRow = UIRectangle::Of(copy->FindChild("content"));
    EXPECT_NEAR(copiedRow->AnchoredPosition().x, copied->ChildrenPositions()[1], 0.05f);
    EXPECT_NEAR(copy->FindChild("content/item1")->GetTransform()->Position().x, ViewMiddle().x, 0.05f)
        << "the copy's second item in the middle";
}

// A scene may leave the view's inertia on: the fling must not pull against the glide.
TEST_F(CircleScrollTest, WithTheViewsInertiaOnAReleaseStillGlidesInAFewFrames)
{
    auto* wheel = MakeWheel<CCircleScroll>(5);
    view->SetInertia(true);
    DragBy({150, 0});
    Release();
    int frames = 0;
    while (wheel->IsCentering() && frames < 240) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 30) << "frames the glide took (without inertia about 13)";
    EXPECT_NEAR(OffMiddle(1), 0, 0.05f);
}
