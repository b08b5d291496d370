// The layout-driven scroll adapters under scripted drags: the snap positions each builds from
// its layout group, the release that glides to the nearest one (the first on a tie) and tells the
// item there, the offset adapter that stops looking once the content's end is in view, the free
// adapter's range, the rebuild when the content's children change in number, and the
// configuration errors.
#include "ScrollWidgetsFixture.h"

#include "platform/ui/layout/GridLayoutGroup.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "ui/widgets/CScrollRectCenter.h"
#include "ui/widgets/CScrollRectCustom.h"
#include "ui/widgets/CScrollRectFreedom.h"

#include <functional>

using namespace ScrollWidgetsTest;
using Engine::UI::GridLayoutGroup;
using Engine::UI::HorizontalLayoutGroup;
using Engine::UI::VerticalLayoutGroup;
using ZK_UIFramework::UI::CScrollRectCenter;
using ZK_UIFramework::UI::CScrollRectCustom;
using ZK_UIFramework::UI::CScrollRectFreedom;
using ZK_UIFramework::UI::LayoutSnapScroll;
using ZK_UIFramework::UI::ScrollDir;

namespace {

enum class Group { Horizontal, Vertical, Grid, None };

class SnapScrollTest : public ScrollWidgetsTestBase {
protected:
    UIRectangle* content = nullptr;
    std::vector<SceneObject*> told; // what OnCenterChanged heard, in order
    float releasedFrom = 0;         // where the content was at the last release

    // A 500 x 200 view in the middle of the screen; its content hangs from the view's left
    // middle (a row) or top middle (a column) and holds `count` items of 100 x 100 arranged by the
    // group: spacing 10, cells of 100 x 100. The adapter is set up as a scene gives it: its
    // settings are in place before it is created and enabled.
    template <class Adapter>
    Adapter* Build(Group group, int count, ScrollDir dir = ScrollDir::Horizontal,
                   std::function<void(Adapter*, GridLayoutGroup*)> configure = {}, bool withScrollView = true)
    {
        const bool vertical = dir == ScrollDir::Vertical;
        content = MakeView(Rect(390, 260, 500, 200), vertical ? Vector2{0.5f, 1} : Vector2{0, 0.5f}, withScrollView);
        GridLayoutGroup* grid = nullptr;
        SceneObject* owner = content->Owner();
        switch (group) {
        case Group::Horizontal: Stack(owner->AttachComponent<HorizontalLayoutGroup>()); break;
        case Group::Vertical: Stack(owner->AttachComponent<VerticalLayoutGroup>()); break;
        case Group::Grid:
            grid = owner->AttachComponent<GridLayoutGroup>();
            grid->SetCellSize({100, 100});
            grid->SetSpacing({10, 10});
            break;
        case Group::None: break;
        }
        for (int i = 0; i < count; ++i) AddItem();
        const float span = count * 110.0f - 10;
        content->SetSizeDelta(vertical ? Vector2{100, span} : Vector2{span, 100});
        viewRect->Owner()->SetActiveSelf(false);
        auto* adapter = viewRect->Owner()->AttachComponent<Adapter>();
        adapter->OnCenterChanged = Engine::Callback<void(SceneObject*)>::FromCallable(
            [this](SceneObject* go) { told.push_back(go); });
        adapter->Dir = dir;
        if (configure) configure(adapter, grid);
        viewRect->Owner()->SetActiveSelf(true);
        Frame();
        return adapter;
    }
    static void Stack(Engine::UI::StackLayoutGroup* group)
    {
        group->SetSpacing(10);
        group->SetControlChildSize(0, false);
        group->SetControlChildSize(1, false);
    }
    SceneObject* AddItem()
    {
        UIRectangle* item = MakeRect("item" + std::to_string(content->Owner()->ChildCount()), content);
        item->SetSizeDelta({100, 100});
        return item->Owner();
    }
    SceneObject* Item(int index) const { return content->Owner()->Child(index); }
    float ContentX() const { return content->AnchoredPosition().x; }
    // Drags the content from where it is to the position and lets go.
    void ReleaseAt(float x)
    {
        DragBy({x - ContentX(), 0});
        releasedFrom = ContentX();
        ASSERT_NEAR(releasedFrom, x, 1e-3f);
        Release();
    }
};

} // namespace

TEST_F(SnapScrollTest, EachAdapterSnapsItsItemsToItsOwnPoint)
{
    struct Case {
        const char* what;
        std::function<LayoutSnapScroll*()> build;
        std::vector<float> positions;
    };
    const Case cases[] = {
        {"centre, a row: each item's middle at the view's middle",
         [&] { return Build<CScrollRectCenter>(Group::Horizontal, 3); },
         {200, 90, -20}},
        {"centre, a row of grid cells", [&] { return Build<CScrollRectCenter>(Group::Grid, 3); }, {200, 90, -20}},
        {"centre, a column in a 200-high view",
         [&] { return Build<CScrollRectCenter>(Group::Vertical, 3, ScrollDir::Vertical); },
         {-50, 60, 170}},
        {"offset 1, a row: each item's middle at the content's origin",
         [&] { return Build<CScrollRectCustom>(Group::Horizontal, 3); },
         {-49, -159, -269}},
        {"offset 1 and items' thirds, a column of grid cells",
         [&] {
             return Build<CScrollRectCustom>(Group::Grid, 3, ScrollDir::Vertical,
                                             [](CScrollRectCustom* a, GridLayoutGroup*) { a->cellScaler = 0.3f; });
         },
         {29, 139, 249}},
        {"free, a quarter into the view, a row of grid cells",
         [&] {
             return Build<CScrollRectFreedom>(Group::Grid, 3, ScrollDir::Horizontal,
                                              [](CScrollRectFreedom* a, GridLayoutGroup*) { a->scaler = 0.25f; });
         },
         {75, -35, -145}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutSnapScroll* adapter = c.build();
        const std::vector<float>& positions = adapter->ChildrenPositions();
        ASSERT_EQ(positions.size(), c.positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_NEAR(positions[i], c.positions[i], 1e-4f) << i;
        EXPECT_EQ(adapter->CurCenterChildItem(), Item(0)) << "the start item";
        EXPECT_EQ(told.back(), Item(0));
        const Vector2 at = content->AnchoredPosition();
        EXPECT_NEAR(adapter->Dir == ScrollDir::Vertical ? at.y : at.x, c.positions[0], 1e-4f) << "jumped there";
        EXPECT_TRUE(errors.empty());
        Engine::DestroyImmediate(viewRect->Owner());
        told.clear();
    }
}

// 200, 90 and -20: a release at 40 is nearer 90; one at 145 is as near 200 as 90, and the first
// wins.
TEST_F(SnapScrollTest, AReleaseGlidesToTheNearestItemAndTellsItFirst)
{
    struct Case {
        float releasedAt;
        int item;
    };
    // the tie first, from the start item exactly at 200
    const Case cases[] = {{145, 0}, {40, 1}, {-100, 2}, {600, 0}};
    auto* adapter = Build<CScrollRectCenter>(Group::Horizontal, 3);
    const std::vector<float> positions = adapter->ChildrenPositions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        told.clear();
        ReleaseAt(c.releasedAt);
        if (c.releasedAt == 145) {
            ASSERT_EQ(releasedFrom, 145) << "exactly halfway";
        }
        EXPECT_EQ(told, std::vector<SceneObject*>{Item(c.item)}) << "told once, at the release";
        EXPECT_EQ(adapter->CurCenterChildItem(), Item(c.item));
        EXPECT_TRUE(adapter->IsCentering());
        EXPECT_FLOAT_EQ(adapter->TargetPosition(), positions[c.item]);
        Frames(120);
        EXPECT_FALSE(adapter->IsCentering());
        EXPECT_NEAR(ContentX(), positions[c.item], 0.01f);
    }
    adapter->SetStartPosition(-1);
    EXPECT_FLOAT_EQ(ContentX(), -20) << "a negative index: the last item";
    EXPECT_EQ(told.back(), Item(2));
    adapter->SetStartPosition(3);
    EXPECT_FLOAT_EQ(ContentX(), -20) << "past the items: nothing";
}

// Ten items, 1090 wide: from -599 (the sixth item) on, the content's end is inside the 500-wide
// view, so a release further left snaps there and never to a later item.
TEST_F(SnapScrollTest, TheOffsetAdapterLooksNoFurtherThanWhereTheContentsEndIsInView)
{
    auto* adapter = Build<CScrollRectCustom>(Group::Horizontal, 10);
    ASSERT_NEAR(adapter->ChildrenPositions()[5], -599, 1e-3f);
    ReleaseAt(-900);
    EXPECT_FLOAT_EQ(adapter->TargetPosition(), adapter->ChildrenPositions()[5]);
    EXPECT_EQ(told.back(), Item(5));
    Frames(120);
    ReleaseAt(-570);
    EXPECT_EQ(told.back(), Item(5));
    Frames(120);
    ReleaseAt(-200);
    EXPECT_EQ(told.back(), Item(1)) << "nearer -159 than -269";
}

// Ten cells of 100 with spacing 10 in a 500-wide view: the range runs from 200 (the first cell's
// middle at the view's middle) to 500 - 1090 = -590, less the padding.
TEST_F(SnapScrollTest, TheFreeAdapterRestsWhereReleasedWithinItsRange)
{
    struct Case {
        const char* what;
        int cells;
        Engine::UI::Padding padding;
        float releasedAt;
        float endPosition;
        float rest;
    };
    const Case cases[] = {
        {"inside the range", 10, {}, -300, -590, -300},
        {"past the end", 10, {}, -700, -590, -590},
        {"before the first cell", 10, {}, 300, -590, 200},
        {"past the end with padding", 10, {20, 30, 0, 0}, -700, -640, -640},
        {"a grid that fits the view", 3, {}, -100, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* adapter = Build<CScrollRectFreedom>(
            Group::Grid, c.cells, ScrollDir::Horizontal,
            [&](CScrollRectFreedom*, GridLayoutGroup* grid) { grid->SetPadding(c.padding); });
        EXPECT_FLOAT_EQ(adapter->endPosition, c.endPosition);
        EXPECT_FLOAT_EQ(ContentX(), 200);
        told.clear();
        ReleaseAt(c.releasedAt);
        EXPECT_EQ(told, std::vector<SceneObject*>{Item(0)}) << "the first item, always";
        Frames(120);
        EXPECT_NEAR(ContentX(), c.rest, 0.01f);
        Engine::DestroyImmediate(viewRect->Owner());
    }
}

TEST_F(SnapScrollTest, AChildAddedOrRemovedRebuildsThePositionsAndShowsTheStartItem)
{
    auto* adapter = Build<CScrollRectCenter>(Group::Horizontal, 3);
    ReleaseAt(-100);
    Frames(120);
    ASSERT_NEAR(ContentX(), -20, 0.01f);
    told.clear();
    AddItem();
    Frame();
    EXPECT_EQ(adapter->ChildrenPositions(), (std::vector<float>{200, 90, -20, -130}));
    EXPECT_FLOAT_EQ(ContentX(), 200);
    EXPECT_EQ(told.back(), Item(0));
    Engine::DestroyImmediate(Item(3));
    Engine::DestroyImmediate(Item(2));
    Frame();
    EXPECT_EQ(adapter->ChildrenPositions(), (std::vector<float>{200, 90}));
}

// Each mistake is logged as it is found; without positions a release tells no item and glides to
// 0.
TEST_F(SnapScrollTest, ConfigurationMistakesAreLoggedAndLeaveNoPositions)
{
    struct Case {
        const char* what;
        std::function<LayoutSnapScroll*()> build;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no scroll view",
         [&] { return Build<CScrollRectCenter>(Group::Horizontal, 3, ScrollDir::Horizontal, {}, false); },
         {"ScrollRect is null"}},
        {"no layout group",
         [&] { return Build<CScrollRectCenter>(Group::None, 3); },
         {"LayoutGroup component is null", "Horizontal ScrollView is using VerticalLayoutGroup"}},
        {"a vertical adapter on a row",
         [&] { return Build<CScrollRectCustom>(Group::Horizontal, 3, ScrollDir::Vertical); },
         {"Vertical ScrollView is using HorizontalLayoutGroup"}},
        {"a horizontal adapter on a column",
         [&] { return Build<CScrollRectFreedom>(Group::Vertical, 3); },
         {"Horizontal ScrollView is using VerticalLayoutGroup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        told.clear();
        LayoutSnapScroll* adapter = c.build();
        EXPECT_EQ(errors, c.errors);
        EXPECT_TRUE(adapter->ChildrenPositions().empty());
        if (view && adapter->Dir == ScrollDir::Horizontal) {
            ReleaseAt(150);
            EXPECT_EQ(told.back(), nullptr) << "no item";
            Frames(120);
            EXPECT_NEAR(ContentX(), 0, 0.01f);
        }
        Engine::DestroyImmediate(viewRect->Owner());
        view = nullptr;
    }
}

// A scene may leave the view's inertia on: the fling must not pull against the glide.
TEST_F(SnapScrollTest, WithTheViewsInertiaOnAReleaseStillGlidesInAFewFrames)
{
    auto* adapter = Build<CScrollRectCenter>(Group::Horizontal, 3);
    view->SetInertia(true);
    ReleaseAt(40);
    int frames = 0;
    while (adapter->IsCentering() && frames < 240) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 60) << "frames the glide took (without inertia about 46)";
    EXPECT_NEAR(ContentX(), 90, 0.01f);
}
