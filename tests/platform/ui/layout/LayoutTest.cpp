// The layout system in the frame's rebuild stage: a vertical group with a fitter, the sharing of
// space in a horizontal group, a grid, re-laying after changes to the children, a forced update
// inside an update, and rebuilds that happen once and only when needed.
#include "platform/ui/UIFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/GridLayoutGroup.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutQuery.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/RebuildRegistry.h"

#include <functional>

using namespace UITest;
using namespace Engine::UI;

namespace {

// The distance from the parent's top inner edge to the child's top edge.
float TopOffset(const UIRectangle* child)
{
    const UIRectangle* parent = UIRectangle::Of(child->Parent());
    return parent->GetRect().YMax() - (child->LocalPosition().y + child->GetRect().YMax());
}

// The distance from the parent's left edge to the child's left edge.
float LeftOffset(const UIRectangle* child)
{
    const UIRectangle* parent = UIRectangle::Of(child->Parent());
    return child->LocalPosition().x + child->GetRect().XMin() - parent->GetRect().XMin();
}

// Runs a step inside the every-frame calls.
class Updater : public Engine::Component {
    ENGINE_COMPONENT(Updater, "UITest.Updater")
public:
    std::function<void()> step;

protected:
    void OnUpdate() override
    {
        if (step) std::exchange(step, nullptr)();
    }
};

} // namespace

class LayoutTest : public UILoopTest {
protected:
    Journal journal;
    UIRectangle* screen = MakeScreen({1080, 1920});

    // A list along the screen's top with a vertical group (padding 10 at top and bottom, spacing
    // 8) that fits its height to the rows, and four rows of preferred height 40.
    UIRectangle* MakeList(int rows = 4)
    {
        UIRectangle* content = MakeRect("content", screen);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* group = content->Owner()->AttachComponent<VerticalLayoutGroup>();
        group->SetPadding({0, 0, 10, 10});
        group->SetSpacing(8);
        content->Owner()->AttachComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        for (int i = 0; i < rows; ++i) AddRow(content, "row" + std::to_string(i));
        return content;
    }
    UIRectangle* AddRow(UIRectangle* content, const std::string& name, float height = 40)
    {
        UIRectangle* row = MakeRect(name, content);
        row->Owner()->AttachComponent<LayoutElement>()->SetPreferredSize(1, height);
        return row;
    }
    static std::vector<float> Tops(const UIRectangle* content)
    {
        std::vector<float> tops;
        for (auto& child : content->Owner()->Children())
            if (child->IsActiveInHierarchy()) tops.push_back(TopOffset(UIRectangle::Of(child.get())));
        return tops;
    }
};

TEST_F(LayoutTest, AVerticalGroupStacksItsRowsAndTheFitterTakesTheirHeight)
{
    UIRectangle* content = MakeList();
    EXPECT_EQ(Tops(content), (std::vector<float>{-50, -50, -50, -50})) << "nothing is laid out before the canvas stage";
    Frame();
    EXPECT_EQ(Tops(content), (std::vector<float>{10, 58, 106, 154}));
    EXPECT_FLOAT_EQ(content->Size().y, 204);
    UIRectangle* row = UIRectangle::Of(content->Owner()->Child(2));
    EXPECT_EQ(row->Size(), Vector2(1080, 40)) << "rows fill the width";
    EXPECT_TRUE(Includes(row->Driven(), DrivenProperties::Anchors | DrivenProperties::SizeDelta));
    EXPECT_EQ(row->DrivenById(), content->Owner()->FindComponent<VerticalLayoutGroup>()->InstanceId());
    EXPECT_FLOAT_EQ(LayoutQuery::PreferredSize(content, 1), 204);
}

TEST_F(LayoutTest, AHorizontalGroupSharesExtraSpaceByFlexibleSizeAndShrinksTowardsTheMinimum)
{
    UIRectangle* bar = MakeRect("bar", screen);
    bar->SetSizeDelta({600, 50});
    auto* group = bar->Owner()->AttachComponent<HorizontalLayoutGroup>();
    group->SetPadding({10, 10, 0, 0});
    group->SetSpacing(5);
    group->SetForceExpandChildren(0, false);
    struct Column {
        float min, preferred, flexible;
    } columns[] = {{50, 100, 0}, {50, 200, 1}, {50, 100, 0}};
    std::vector<UIRectangle*> cells;
    for (const Column& c : columns) {
        UIRectangle* cell = MakeRect("cell", bar);
        auto* element = cell->Owner()->AttachComponent<LayoutElement>();
        element->SetMinSize(0, c.min);
        element->SetPreferredSize(0, c.preferred);
        element->SetFlexibleSize(0, c.flexible);
        cells.push_back(cell);
    }
    struct Case {
        float width;
        float lefts[3], widths[3];
    } cases[] = {
        {600, {10, 115, 490}, {100, 370, 100}}, // 170 to spare, all to the flexible column
        {430, {10, 115, 320}, {100, 200, 100}}, // exactly the preferred sizes
        {300, {10, 89, 216}, {74, 122, 74}},    // 48 % of the way from the minimum to the preferred
        {100, {10, 65, 120}, {50, 50, 50}},     // below the minimum: the minimum, overflowing
    };
    for (const Case& c : cases) {
        bar->SetSizeAlongAxis(0, c.width);
        Frame();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(LeftOffset(cells[i]), c.lefts[i], 1e-3f) << "width " << c.width << ", cell " << i;
            EXPECT_NEAR(cells[i]->Size().x, c.widths[i], 1e-3f) << "width " << c.width << ", cell " << i;
            EXPECT_FLOAT_EQ(cells[i]->Size().y, 50) << "the cells fill the height";
        }
    }

    // not controlling the size: cells keep theirs and sit in their cell as aligned
    group->SetControlChildSize(1, false);
    group->SetChildAlignment(Alignment::MiddleCenter);
    cells[0]->SetSizeDelta({cells[0]->Size().x, 20});
    Frame();
    EXPECT_FLOAT_EQ(cells[0]->Size().y, 20);
    EXPECT_FLOAT_EQ(TopOffset(cells[0]), 15);
}

TEST_F(LayoutTest, AGridFillsItsCellsRowByRowFromTheStartCorner)
{
    UIRectangle* grid = MakeRect("grid", screen);
    grid->SetSizeDelta({400, 600});
    auto* group = grid->Owner()->AttachComponent<GridLayoutGroup>();
    group->SetConstraint(GridConstraint::FixedColumnCount);
    group->SetConstraintCount(3);
    group->SetCellSize({100, 80});
    group->SetSpacing({10, 6});
    group->SetPadding({4, 0, 2, 0});
    std::vector<UIRectangle*> cells;
    for (int i = 0; i < 10; ++i) cells.push_back(MakeRect("cell" + std::to_string(i), grid));
    Frame();
    struct Place {
        int child;
        float left, top;
    } upperLeft[] = {{0, 4, 2}, {2, 224, 2}, {3, 4, 88}, {8, 224, 174}, {9, 4, 260}};
    for (const Place& p : upperLeft) {
        EXPECT_FLOAT_EQ(LeftOffset(cells[p.child]), p.left) << "child " << p.child;
        EXPECT_FLOAT_EQ(TopOffset(cells[p.child]), p.top) << "child " << p.child;
    }
    EXPECT_EQ(cells[9]->Size(), Vector2(100, 80));
    EXPECT_FLOAT_EQ(LayoutQuery::PreferredSize(grid, 1), 2 + 4 * 80 + 3 * 6) << "four rows";
    EXPECT_FLOAT_EQ(LayoutQuery::PreferredSize(grid, 0), 4 + 3 * 100 + 2 * 10);

    // from the lower right, filling columns first: child 0 in the last cell of the last column
    group->SetStartCorner(GridCorner::LowerRight);
    group->SetStartAxis(GridAxis::Vertical);
    group->SetConstraint(GridConstraint::FixedRowCount);
    group->SetConstraintCount(4);
    Frame();
    EXPECT_FLOAT_EQ(LeftOffset(cells[0]), 4 + 2 * 110);
    EXPECT_FLOAT_EQ(TopOffset(cells[0]), 2 + 3 * 86);
    EXPECT_FLOAT_EQ(LeftOffset(cells[9]), 4);
    EXPECT_FLOAT_EQ(TopOffset(cells[9]), 2 + 2 * 86);

    // as many columns as fit the width
    group->SetConstraint(GridConstraint::Flexible);
    group->SetStartCorner(GridCorner::UpperLeft);
    group->SetStartAxis(GridAxis::Horizontal);
    grid->SetSizeAlongAxis(0, 4 + 2 * 100 + 10 + 20); // room for two columns, not three
    Frame();
    EXPECT_FLOAT_EQ(TopOffset(cells[9]), 2 + 4 * 86);
    EXPECT_FLOAT_EQ(LeftOffset(cells[9]), 4 + 110);
}

TEST_F(LayoutTest, ChangesToTheChildrenReLayTheGroupInTheNextRebuild)
{
    UIRectangle* content = MakeList();
    Frame();
    SceneObject* rows = content->Owner();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<float> tops;
        float height;
    } steps[] = {
        {"add a row", [&] { AddRow(content, "row4"); }, {10, 58, 106, 154, 202}, 252},
        {"remove a row", [&] { Engine::DestroyImmediate(rows->Child(0)); }, {10, 58, 106, 154}, 204},
        {"a taller row",
         [&] { rows->Child(0)->FindComponent<LayoutElement>()->SetPreferredSize(1, 100); },
         {10, 118, 166, 214},
         264},
        {"reorder", [&] { rows->Child(0)->SetAsLastSibling(); }, {10, 58, 106, 154}, 264},
        {"deactivate", [&] { rows->Child(3)->SetActiveSelf(false); }, {10, 58, 106}, 156},
        {"activate", [&] { rows->Child(3)->SetActiveSelf(true); }, {10, 58, 106, 154}, 264},
    };
    for (const Step& step : steps) {
        float height = content->Size().y;
        step.change();
        EXPECT_FLOAT_EQ(content->Size().y, height) << step.what << ": not before the rebuild";
        Frame();
        std::vector<float> tops = Tops(content);
        EXPECT_EQ(tops, step.tops) << step.what;
        EXPECT_FLOAT_EQ(content->Size().y, step.height) << step.what;
    }
    EXPECT_EQ(rows->Child(3)->Name(), "row1") << "the reordered row went last";
}

TEST_F(LayoutTest, AForcedUpdateInsideAnUpdateMakesNewPositionsReadableAtOnce)
{
    UIRectangle* content = MakeList();
    Frame();
    auto* updater = screen->Owner()->AttachComponent<Updater>();
    float seenTop = -1, seenHeight = -1;
    updater->step = [&] {
        UIRectangle* row = AddRow(content, "late");
        RebuildRegistry::ForceUpdate();
        seenTop = TopOffset(row);
        seenHeight = content->Size().y;
    };
    Frame();
    EXPECT_FLOAT_EQ(seenTop, 202);
    EXPECT_FLOAT_EQ(seenHeight, 252);
}

TEST_F(LayoutTest, ALayoutMarkedManyTimesIsRebuiltOnceAndAnUnchangedOneNotAgain)
{
    UIRectangle* root = MakeRect("root", screen);
    auto* probe = root->Owner()->AttachComponent<LayoutProbe>(&journal, "root");
    Frame();
    probe->rebuilds = 0;
    for (int i = 0; i < 100; ++i) LayoutRebuild::MarkForRebuild(root);
    Frame();
    EXPECT_EQ(probe->rebuilds, 1);
    Frame();
    EXPECT_EQ(probe->rebuilds, 1);

    // a real list: placing rows and fitting the content resize things inside the layout being
    // rebuilt, which must not ask for that layout again
    UIRectangle* content = MakeList();
    MakeRect("probe", content)->Owner()->AttachComponent<LayoutProbe>(&journal, "child");
    journal.clear();
    Frame();
    EXPECT_FALSE(journal.empty()) << "laid out once";
    journal.clear();
    Frame();
    Frame();
    EXPECT_TRUE(journal.empty()) << "not laid out again";
    EXPECT_EQ(Tops(content), (std::vector<float>{10, 58, 106, 154, 202}));

    // moving the content is no reason to lay it out
    content->SetAnchoredPosition({0, -300});
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LayoutTest, TheFitterTakesTheMinimumAndAnImmediateRebuildNeedsNoFrame)
{
    UIRectangle* content = MakeList();
    auto* fitter = content->Owner()->FindComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::MinSize);
    UIRectangle::Of(content->Owner()->Child(0))->Owner()->FindComponent<LayoutElement>()->SetMinSize(0, 300);
    LayoutRebuild::RebuildNow(content);
    EXPECT_FLOAT_EQ(content->Size().x, 300);
    EXPECT_FLOAT_EQ(content->Size().y, 204);
    EXPECT_EQ(Tops(content), (std::vector<float>{10, 58, 106, 154}));
}
