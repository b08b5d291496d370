// The recycling list from data: a million items shown with the cells of a thousand under the
// same scripted drags and flings, the cell window and its names in every frame, cells that stay
// still on screen while rows come and go at the leading edge, grids, reverse fill, refills,
// refreshes and count changes, the estimated scrollbar, templates chosen by name, and the cache.
#include "LoopListFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Time.h"
#include "platform/ui/controls/Scrollbar.h"

#include <algorithm>

#include <cmath>
#include <limits>
#include <map>

using namespace LoopListTest;

namespace {

// What one scripted run saw.
struct ScriptResult {
    int cellsAfterFill = 0;
    int createdAfterWarmUp = 0; // cells made after the first drag and its fling
    int mostCells = 0;
    int framesWithLeadingChanges = 0;
    int framesChecked = 0;
};

} // namespace

class LoopListScript : public LoopListScene {
protected:
    // Drags, flings, jumps to the end and back, and pulls past both ends; checks each frame.
    ScriptResult RunScript(int totalCount)
    {
        Build({.totalCount = totalCount});
        ScriptResult result;
        result.cellsAfterFill = CellObjects();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::map<int, float> lastTops; // instance id -> world top, with its index in the key's cell
        std::map<int, int> lastIndex;
        int lastStart = list->itemTypeStart;

        // expected: how far every cell should have moved this frame (NaN: not known, e.g. springs)
        auto check = [&](float expected) {
            SCOPED_TRACE("frame " + std::to_string(Engine::Time::FrameCount()));
            EXPECT_EQ(ShownIndices(), Range(list->itemTypeStart, list->itemTypeEnd));
            for (const auto& cell : ContentObject()->Children()) {
                const std::string prefix = "Item_" + std::to_string(IndexOf(cell.get())) + "(";
                EXPECT_EQ(cell->Name().rfind(prefix, 0), 0u) << cell->Name();
            }
            result.mostCells = std::max(result.mostCells, CellObjects());
            const bool leadingChanged = list->itemTypeStart != lastStart;
            if (leadingChanged) ++result.framesWithLeadingChanges;
            std::map<int, float> tops;
            std::map<int, int> indices;
            for (const auto& cell : ContentObject()->Children()) {
                const int id = cell->InstanceId();
                tops[id] = TopOf(cell.get());
                indices[id] = IndexOf(cell.get());
                if (!leadingChanged || std::isnan(expected)) continue;
                auto was = lastTops.find(id);
                if (was == lastTops.end() || lastIndex[id] != indices[id]) continue;
                EXPECT_NEAR(tops[id] - was->second, expected, 0.01f) << "cell " << indices[id] << " jumped";
                ++result.framesChecked;
            }
            lastTops = std::move(tops);
            lastIndex = std::move(indices);
            lastStart = list->itemTypeStart;
        };
        const float dt = 1.0f / 60;
        // a drag of so many frames of `step` units each, then frames of inertia
        auto drag = [&](int frames, float step, bool inRange = true) {
            BeginDrag(ViewCentre);
            for (int i = 1; i <= frames; ++i) {
                DragTo(ViewCentre + Engine::Vector2{0, step * i});
                Frame();
                check(inRange ? step : nan);
            }
            EndDrag(ViewCentre + Engine::Vector2{0, step * frames});
        };
        auto coast = [&](int frames, bool inRange) {
            for (int i = 0; i < frames; ++i) {
                Frame();
                check(inRange ? list->velocity().y * dt : nan);
            }
        };

        drag(40, 45.0f); // down the list, finger moving up
        coast(120, true);
        const int createdInWarmUp = list->_cacheIndex;
        drag(20, -30.0f); // and back a little
        coast(90, true);
        list->RefillCellsFromEnd();
        coast(2, false);
        drag(30, 25.0f, false); // past the end: the rubber band, then the spring
        coast(90, false);
        drag(30, -60.0f); // a fling back up from the end
        coast(120, true);
        list->RefillCells();
        coast(2, false);
        drag(20, -20.0f, false); // past the start
        coast(90, false);
        result.createdAfterWarmUp = list->_cacheIndex - createdInWarmUp;
        return result;
    }
};

TEST_F(LoopListScript, AMillionItemsTakeTheCellsOfAThousandAndStayStillOnScreenWhileRowsComeAndGo)
{
    const ScriptResult thousand = RunScript(1000);
    listRect->Owner()->SetActiveSelf(false);
    const ScriptResult million = RunScript(1000000);

    EXPECT_EQ(million.mostCells, thousand.mostCells);
    EXPECT_EQ(million.cellsAfterFill, thousand.cellsAfterFill);
    EXPECT_EQ(thousand.createdAfterWarmUp, 0);
    EXPECT_EQ(million.createdAfterWarmUp, 0);
    // 800 of view in rows of 100, one row cut at each edge, and up to 1.5 rows (the threshold)
    // kept beyond each edge: never more than 12 cells
    EXPECT_EQ(list->threshold, 150.0f);
    EXPECT_LE(million.mostCells, 12);
    EXPECT_GT(million.framesWithLeadingChanges, 20);
    EXPECT_GT(million.framesChecked, 100);
}

class CLoopScrollRectTest : public LoopListScene {};

TEST_F(CLoopScrollRectTest, AFillCoversTheViewFromTheStartAndNamesEachCellForItsIndex)
{
    LogLines log;
    Build({.totalCount = 20});
    EXPECT_EQ(log.Count("CLoopScrollRect Init"), 1);
    ASSERT_NE(Cache(), nullptr);
    EXPECT_EQ(Cache()->Name(), "root_cache");
    EXPECT_EQ(Cache()->Parent(), listRect->Owner());
    EXPECT_EQ(Cache()->GetTransform()->LocalPosition(), (Engine::Vector3{10000, 0, 0}));
    EXPECT_FALSE(item->IsActiveSelf()) << "the template is put away";
    EXPECT_EQ(item->Parent(), listRect->Owner());

    EXPECT_EQ(ShownIndices(), Range(0, 8));
    EXPECT_EQ(bound, Range(0, 8));
    EXPECT_EQ(ContentObject()->Child(5)->Name(), "Item_5(5)");
    EXPECT_NEAR(TopOf(ContentObject()->Child(0)), ViewTop(), 1e-3f);
    EXPECT_NEAR(BottomOf(ContentObject()->Child(7)), ViewBottom(), 1e-3f);
}

TEST_F(CLoopScrollRectTest, WithoutContentInitLogsAndKeepsNoCache)
{
    Build({.fill = false});
    list->SetContent(nullptr);
    // a list that lost its cache (here: it never had content) makes one again on demand
    Engine::DestroyImmediate(Cache());
    LogLines log;
    list->Init();
    EXPECT_EQ(log.Count("CLoopScrollRect Init"), 1);
    EXPECT_EQ(Cache(), nullptr);
    EXPECT_EQ(SceneObject::Find("root_cache"), nullptr) << "the new object is not kept";
}

TEST_F(CLoopScrollRectTest, ReverseFillEndsWithTheLastIndexAndGrowsTowardsLowerIndices)
{
    Build({.totalCount = 20, .reverse = true});
    EXPECT_EQ(ShownIndices(), Range(12, 20));
    EXPECT_EQ(bound.front(), 19) << "the last index is made first";
    EXPECT_EQ(IndexOf(ContentObject()->Child(ContentObject()->ChildCount() - 1)), 19);
}

TEST_F(CLoopScrollRectTest, RefillFromTheEndShowsTheLastItemsFlushWithTheViewsBottom)
{
    Build({.totalCount = 20});
    content->SetSizeDelta({0, 0});
    list->RefillCellsFromEnd(0);
    Frame();
    EXPECT_EQ(ShownIndices(), Range(12, 20));
    EXPECT_NEAR(BottomOf(CellFor(19)), ViewBottom(), 1e-3f);
    list->RefillCellsFromEnd(5);
    Frame();
    EXPECT_EQ(list->itemTypeEnd, 15);
    EXPECT_NEAR(BottomOf(CellFor(14)), ViewBottom(), 1e-3f);
}

TEST_F(CLoopScrollRectTest, GridRowsAreFilledWholeAndTheLastRowMayHoldFewer)
{
    Build({.totalCount = 10, .perRow = 3});
    EXPECT_EQ(ShownIndices(), Range(0, 10)) << "four rows of 100 are all the data";
    EXPECT_EQ(list->contentConstraintCount(), 3);
    // a partly filled last row is completed first: at 10 of 13 items, 2 cells complete row 4
    list->totalCount = 13;
    list->RefreshCellsAtStart();
    list->NewItemAtEnd();
    EXPECT_EQ(list->itemTypeEnd, 12);
    // there is no whole row before index 2 of 3 a row
    list->itemTypeStart = 2;
    EXPECT_EQ(list->NewItemAtStart(), 0.0f);
}

TEST_F(CLoopScrollRectTest, AGridScrollsByWholeRows)
{
    Build({.totalCount = 100, .perRow = 3});
    for (float y : {250.0f, 1200.0f, 2500.0f, 400.0f}) {
        SCOPED_TRACE(y);
        list->SetContentAnchoredPosition({0, y - list->itemTypeStart / 3 * RowHeight});
        Frame();
        EXPECT_EQ(list->itemTypeStart % 3, 0);
        EXPECT_EQ(ShownIndices(), Range(list->itemTypeStart, list->itemTypeEnd));
        EXPECT_LE(TopOf(ContentObject()->Child(0)), ViewTop() + 1.5f * RowHeight + 1e-3f);
        EXPECT_GE(TopOf(ContentObject()->Child(0)), ViewTop() - 1e-3f);
    }
}

TEST_F(CLoopScrollRectTest, ADragToTheEndKeepsTheTopRowsWhileTheListStillMoves)
{
    Build({.totalCount = 12});
    BeginDrag(ViewCentre);
    for (int i = 1; i <= 10; ++i) {
        DragTo(ViewCentre + Engine::Vector2{0, 80.0f * i});
        Frame();
        if (list->itemTypeEnd >= list->totalCount - 1) {
            const int start = list->itemTypeStart;
            DragTo(ViewCentre + Engine::Vector2{0, 80.0f * i + 40});
            EXPECT_EQ(list->itemTypeStart, start) << "no removal at the top while the end shows";
        }
    }
    EndDrag(ViewCentre + Engine::Vector2{0, 800});
    Run(1.5);
    EXPECT_NEAR(BottomOf(CellFor(11)), ViewBottom(), 0.05f) << "sprung back onto the end";
}

TEST_F(CLoopScrollRectTest, RefreshAndCountChangesRebindTheCells)
{
    Build({.totalCount = 10});
    list->SetContentAnchoredPosition({0, 300});
    Frame();
    ASSERT_EQ(list->itemTypeStart, 2);
    ASSERT_EQ(list->itemTypeEnd, 10);

    bound.clear();
    list->RefreshCells(-1, -1);
    EXPECT_EQ(bound, Range(2, 10)) << "rebound from the current start";

    // cells shown for 2..9 of 10; 5 items left: the window moves to the start, the rest is parked
    bound.clear();
    recycled.clear();
    list->RefreshCount(5, false, false);
    EXPECT_EQ(list->itemTypeStart, 0);
    EXPECT_EQ(list->itemTypeEnd, 5);
    EXPECT_EQ(bound, Range(0, 5));
    EXPECT_EQ(ShownIndices(), Range(0, 5));
    EXPECT_EQ(recycled.size(), 3u);

    // more data: the focus routine rebinds around the current start
    list->RefreshCount(30, false, false);
    Frame();
    EXPECT_EQ(list->totalCount, 30);
    EXPECT_EQ(ShownIndices(), Range(list->itemTypeStart, list->itemTypeEnd));

    list->RefreshCount(-1, true, false);
    Frame();
    EXPECT_EQ(list->itemTypeEnd, 30) << "refilled from the end";

    list->ClearCells();
    EXPECT_EQ(ContentObject()->ChildCount(), 0);
    EXPECT_EQ(list->totalCount, 0);
    EXPECT_EQ(list->itemTypeStart, 0);
    EXPECT_EQ(list->itemTypeEnd, 0);
}

TEST_F(CLoopScrollRectTest, RefreshCellsAddsRowsUpToTheEndIndex)
{
    Build({.totalCount = 40});
    bound.clear();
    list->RefreshCells(10, 20);
    EXPECT_EQ(list->itemTypeStart, 10);
    EXPECT_EQ(list->itemTypeEnd, 20);
    EXPECT_EQ(bound, Range(10, 20));
}

TEST_F(CLoopScrollRectTest, AnEmptyListFillsNothingAndReadsTheMiddle)
{
    Build({.totalCount = 0});
    EXPECT_EQ(ContentObject()->ChildCount(), 0);
    EXPECT_EQ(list->VerticalNormalizedPosition(), 0.5f);
}

TEST_F(CLoopScrollRectTest, TheScrollbarIsEstimatedFromTheCellWindow)
{
    Build({.totalCount = 100, .fill = false});
    UIRectangle* barRect = MakeRect("bar", listRect);
    barRect->SetAnchors({1, 0}, {1, 1});
    barRect->SetSizeDelta({20, 0});
    UIRectangle* area = MakeRect("Sliding Area", barRect);
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    UIRectangle* handle = MakeRect("Handle", area);
    auto* bar = barRect->Owner()->AttachComponent<Engine::UI::Scrollbar>();
    bar->SetHandleRect(handle);
    bar->SetDirection(Engine::UI::ScrollbarCore::Direction::TopToBottom);
    list->verticalScrollbar(bar);
    list->RefillCells();
    Frame();
    // 8 cells of 100 shown of 100 items: the handle is 800 / 800 x 8 / 100 of the bar
    EXPECT_NEAR(bar->Size(), 0.08f, 1e-4f);
    EXPECT_NEAR(bar->Value(), 0.0f, 1e-4f);

    // the estimate: a cell is content height / cells, the whole 100 of them; the view sits at
    // (virtual top - view top) / (total - view)
    list->SetContentAnchoredPosition({0, 2300});
    Frame();
    const float cell = 100.0f;
    const float expected = 2300.0f / (cell * 100 - 800);
    EXPECT_NEAR(list->VerticalNormalizedPosition(), expected, 2e-3f);
    EXPECT_NEAR(bar->Value(), expected, 2e-3f);

    // the bar moves the list: the middle of the data comes into view
    bar->SetValue(0.5f);
    Frame();
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.5f, 2e-3f);
    EXPECT_EQ(ShownIndices(), Range(list->itemTypeStart, list->itemTypeEnd));
    EXPECT_LE(list->itemTypeStart, 46);
    EXPECT_GE(list->itemTypeEnd, 54);

    // a bar whose handle does not follow the share gets 0
    list->m_IsVerticalScrollbarRect = false;
    list->SetContentAnchoredPosition(content->AnchoredPosition() + Engine::Vector2{0, 10});
    Frame();
    EXPECT_EQ(bar->Size(), 0.0f);

    list->ClearCells();
    list->totalCount = 0;
    list->SetContentAnchoredPosition(content->AnchoredPosition() + Engine::Vector2{0, 10});
    Frame();
    EXPECT_EQ(bar->Size(), 1.0f) << "no data: the whole bar";
    EXPECT_EQ(bar->Value(), 0.5f);
}

TEST_F(CLoopScrollRectTest, CellNamesCarryTheirIndex)
{
    struct Case {
        std::string name;
        int index;
        std::string expected;
    };
    const Case cases[] = {
        {"Item_5(11)", 8, "Item_8(11)"},
        {"Row_1_4(0)", 7, "Row_7_7(0)"},
        {"Item(3)", 2, "Item(3)"},
        {"Item_(3)", 2, "Item_(3)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProbeList::NameForIndex(c.name, c.index), c.expected) << c.name;

    // a template whose name holds digits after an underscore: both are rewritten on rebinding
    Build({.totalCount = 20, .fill = false});
    item->SetName("Row_1");
    list->RefillCells(4);
    EXPECT_EQ(ContentObject()->Child(0)->Name(), "Row_1_4(0)") << "a new cell is named, not rewritten";
    list->RefreshCells(7, -1);
    EXPECT_EQ(ContentObject()->Child(0)->Name(), "Row_7_7(0)");
}

TEST_F(CLoopScrollRectTest, TemplatesChosenByNameAreReusedOnlyForTheirOwnName)
{
    Build({.totalCount = 40, .fill = false});
    UIRectangle* wide = MakeRect("Wide", listRect);
    wide->Owner()->AttachComponent<Engine::UI::LayoutElement>()->SetPreferredSize(1, 200);
    item->SetName("Narrow");
    list->itemTemplates = {item, wide->Owner()};
    list->itemSelectCallback = ZK_UIFramework::UI::SelectBackFunction::FromCallable(
        [](int index) -> std::string { return index % 4 == 0 ? "Wide" : "Narrow"; });
    list->RefillCells();
    Frame();
    for (const auto& cell : ContentObject()->Children()) {
        const int index = IndexOf(cell.get());
        EXPECT_EQ(cell->Name().substr(0, cell->Name().find('_')), index % 4 == 0 ? "Wide" : "Narrow");
    }
    // scrolled down and back in steps: every cell still shows its own template, and after one
    // round the parked cells of each template are enough for the next
    auto round = [&] {
        for (int step = 0; step < 40; ++step) {
            list->SetContentAnchoredPosition(content->AnchoredPosition() +
                                             Engine::Vector2{0, step < 20 ? 70.0f : -70.0f});
            Frame();
            for (const auto& cell : ContentObject()->Children())
                EXPECT_EQ(cell->Name().substr(0, cell->Name().find('_')),
                          IndexOf(cell.get()) % 4 == 0 ? "Wide" : "Narrow");
        }
    };
    round();
    const int made = list->_cacheIndex;
    round();
    EXPECT_EQ(list->_cacheIndex, made);
}

TEST_F(CLoopScrollRectTest, ParkedCellsStayActiveFarOutsideTheView)
{
    Build({.totalCount = 10});
    list->SetContentAnchoredPosition({0, 300});
    ASSERT_GT(Cache()->ChildCount(), 0);
    for (const auto& parked : Cache()->Children()) {
        EXPECT_TRUE(parked->IsActiveInHierarchy());
        EXPECT_GT(UIRectangle::Of(parked.get())->WorldCorners()[0].x, 5000.0f);
    }
    for (const auto& parked : Cache()->Children())
        EXPECT_NE(std::find(recycled.begin(), recycled.end(), parked->Name()), recycled.end()) << "told of it";
}
