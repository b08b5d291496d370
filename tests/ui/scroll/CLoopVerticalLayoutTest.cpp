// The loop vertical layout on a standard scroll view: which rows are in use at a scroll offset and
// where they and the parked rows are placed, the warning for a missing fill callback, the head
// and tail space and the marker, the row reported under the marker, the slow fling that is
// stopped and snapped, overscroll clamped at once, changes of data, and the wrapper that keeps a
// refilled list at its end.
#include "platform/ui/UIFixture.h"

#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/events/UIEvents.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "services/FreshDevice.h"
#include "ui/scroll/CLoopVerticalLayout.h"
#include "ui/scroll/CLoopVerticalLayoutWraper.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace UITest;
using namespace Engine::UI;
using ZK_UIFramework::UI::CLoopVerticalLayout;
using ZK_UIFramework::UI::CLoopVerticalLayoutWraper;

namespace {

struct Options {
    bool marker = false;
    int targetRow = 3;
    float spacing = 0.0f;
    bool withDelegate = true;
    bool heightFromLayoutElement = false;
};

} // namespace

class CLoopVerticalLayoutTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
    UIRectangle* screen = MakeScreen({1080, 1920});
    UIRectangle* viewRect = nullptr;
    UIRectangle* content = nullptr;
    UIRectangle* marker = nullptr;
    ScrollView* view = nullptr;
    CLoopVerticalLayout* layout = nullptr;
    std::vector<int> filled;
    std::vector<int> highlighted;

    // A 300 x 400 scroll view with a list of rows 40 high, set up as a scene would be: the
    // content configured while inactive, then activated.
    void Build(const Options& options = {})
    {
        viewRect = MakeRect("scroll", screen);
        viewRect->SetSizeDelta({300, 400});
        view = viewRect->Owner()->AttachComponent<ScrollView>();
        view->SetHorizontal(false);
        if (options.marker) marker = MakeRect("Highlighter", viewRect);

        UIRectangle* prefab = MakeRect("row template", screen);
        prefab->SetSizeDelta({300, options.heightFromLayoutElement ? 10.0f : 40.0f});
        if (options.heightFromLayoutElement) prefab->Owner()->AttachComponent<LayoutElement>()->SetPreferredSize(1, 40);
        prefab->Owner()->SetActiveSelf(false);

        content = MakeRect("content", viewRect);
        content->Owner()->SetActiveSelf(false);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        layout = content->Owner()->AttachComponent<CLoopVerticalLayout>();
        layout->RowPrefab = prefab;
        layout->TargetRow = options.targetRow;
        layout->Spacing = options.spacing;
        if (options.withDelegate) {
            layout->showContentDelegate = ZK_UIFramework::UI::LoopShowContentDelegate::FromCallable(
                [this](Engine::SceneObject* row, int index, float, int) {
                    filled.push_back(index);
                    row->SetName("row " + std::to_string(index));
                });
        }
        layout->showContentHighlightDelegate = ZK_UIFramework::UI::LoopShowContentHighlightDelegate::FromCallable(
            [this](Engine::SceneObject*, int index) { highlighted.push_back(index); });
        content->Owner()->AttachComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        content->Owner()->SetActiveSelf(true);
        view->SetContent(content);
    }
    // Fills the list and lets it settle.
    void Fill(int rows)
    {
        layout->SetData(rows);
        Settle();
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i) Frame();
    }
    // Scrolls the content down by the offset (its anchored y) and lets the rows follow.
    void ScrollTo(float offset)
    {
        content->SetAnchoredPosition({0, offset});
        Settle();
    }
    std::vector<int> SortedIndices() const
    {
        std::vector<int> indices = layout->VisibleIndices();
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    static std::vector<int> Range(int first, int last)
    {
        std::vector<int> r;
        for (int i = first; i <= last; ++i) r.push_back(i);
        return r;
    }
    // The distance from the content's top edge to the row's top edge.
    float TopOffset(const UIRectangle* row) const
    {
        return content->GetRect().YMax() - (row->LocalPosition().y + row->GetRect().YMax());
    }
    float LeftOffset(const UIRectangle* row) const
    {
        return row->LocalPosition().x + row->GetRect().XMin() - content->GetRect().XMin();
    }
    // The marker's y in the content's space.
    float MarkerY() const { return content->WorldToLocalPoint(marker->Position()).y; }
};

TEST_F(CLoopVerticalLayoutTest, TheRowsInUseCoverTheViewAndOneRowBeyondEachEdge)
{
    Build();
    Fill(100);
    EXPECT_FLOAT_EQ(content->Size().y, 4000.0f) << "as tall as all rows";

    struct Case {
        float offset;
        std::vector<int> inUse;
    };
    const Case cases[] = {
        {0, Range(0, 10)},     // first 0, last min(100, 10 + 1)
        {40, Range(0, 11)},    // first max(0, 1 - 1)
        {80, Range(1, 12)},    // row 0 is parked
        {3600, Range(89, 99)}, // at the end
        {0, Range(0, 10)},     // and back
    };
    std::size_t mostInUse = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        ScrollTo(c.offset);
        EXPECT_EQ(SortedIndices(), c.inUse);
        mostInUse = std::max(mostInUse, layout->RowsInUse().size());
        for (const auto& row : layout->RowsInUse()) {
            EXPECT_FLOAT_EQ(TopOffset(row->RectTrans.Get()), 40.0f * row->Index) << "row " << row->Index;
            EXPECT_FLOAT_EQ(LeftOffset(row->RectTrans.Get()), 0.0f);
            EXPECT_FLOAT_EQ(row->RectTrans->Size().x, 300.0f);
            EXPECT_EQ(row->RectTrans->Owner()->Name(), "row " + std::to_string(row->Index));
        }
        for (const auto& row : layout->CachedRows()) {
            EXPECT_FLOAT_EQ(LeftOffset(row->RectTrans.Get()), -300.0f) << "parked beside the content";
            EXPECT_TRUE(row->RectTrans->Owner()->IsActiveSelf());
        }
    }
    // every row object is reused; none is made while a parked one waits
    const std::size_t objects = layout->RowsInUse().size() + layout->CachedRows().size();
    EXPECT_EQ(objects, mostInUse);
    EXPECT_EQ(static_cast<std::size_t>(content->Owner()->ChildCount()), objects);
    // each fill is for an index that came into view
    EXPECT_EQ(std::count(filled.begin(), filled.end(), 0), 2) << "row 0 filled at the start and on the way back";
    EXPECT_EQ(std::count(filled.begin(), filled.end(), 5), 2);
}

TEST_F(CLoopVerticalLayoutTest, RowsWithoutAFillCallbackWarnAndStayAsCopied)
{
    std::vector<std::string> warnings;
    const int hook = Engine::Debug::AddLogHook(
        [&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Warning) warnings.push_back(message);
        });
    Build({.withDelegate = false, .heightFromLayoutElement = true});
    Fill(20);
    Engine::Debug::RemoveLogHook(hook);
    ASSERT_EQ(layout->RowsInUse().size(), 11u) << "the template's layout element gives the height 40";
    EXPECT_EQ(warnings, std::vector<std::string>(11, "showcoentn view delegate is NULL"));
    EXPECT_EQ(layout->RowsInUse()[0]->RectTrans->Owner()->Name(), "row template");
}

TEST_F(CLoopVerticalLayoutTest, TheMarkerGetsHeadAndTailSpaceSoThatTheFirstAndLastRowsReachIt)
{
    struct Case {
        const char* what;
        float spacing;
        float head, tail, markerY;
    };
    const Case cases[] = {
        // head 40 × 3, tail 400 − 40 × 4, marker at the centre of row 3: −(20 + 40 × 3)
        {"rows without gaps", 0, 120, 240, -140},
        // head (40 + 10) × 3, tail 400 − 50 × 4, marker −(20 + 50 × 3)
        {"rows with gaps of 10", 10, 150, 200, -170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build({.marker = true, .spacing = c.spacing});
        Fill(100);
        auto& children = content->Owner()->Children();
        ASSERT_GE(children.size(), 2u);
        UIRectangle* head = UIRectangle::Of(children.front().get());
        UIRectangle* tail = UIRectangle::Of(children.back().get());
        EXPECT_EQ(head->Owner()->Name(), "HeadPlaceHolder");
        EXPECT_EQ(tail->Owner()->Name(), "TailPlaceHolder");
        EXPECT_FLOAT_EQ(head->Size().y, c.head);
        EXPECT_FLOAT_EQ(tail->Size().y, c.tail);
        EXPECT_FLOAT_EQ(head->Size().x, 300.0f);
        EXPECT_NEAR(MarkerY(), c.markerY, 1e-3f);
        EXPECT_FLOAT_EQ(content->Size().y, c.head + c.tail + (40 + c.spacing) * 100);

        // at the top, row 0's centre is on the marker; at the bottom, the last row's
        auto centreOf = [&](int index) {
            for (const auto& row : layout->RowsInUse())
                if (row->Index == index) return row->RectTrans->LocalPosition().y;
            ADD_FAILURE() << "row " << index << " not in use";
            return 0.0f;
        };
        EXPECT_NEAR(centreOf(0), MarkerY(), 1e-3f);
        view->SetVerticalNormalizedPosition(0);
        Settle();
        EXPECT_NEAR(centreOf(99), MarkerY(), 1e-2f);
        viewRect->Owner()->SetActiveSelf(false);
    }

    // without a marker there is no head or tail space, and the marker's row is 0
    Build();
    Fill(10);
    EXPECT_EQ(layout->TargetRow, 0);
    EXPECT_EQ(content->Owner()->ChildCount(), 10);
    EXPECT_FLOAT_EQ(content->Size().y, 400.0f);
}

TEST_F(CLoopVerticalLayoutTest, TheRowUnderTheMarkerIsReportedAndASlowFlingSnapsOntoIt)
{
    Build({.marker = true});
    Fill(100);
    highlighted.clear();
    ScrollTo(40);
    ASSERT_FALSE(highlighted.empty());
    EXPECT_EQ(highlighted.back(), 1);
    ScrollTo(80);
    EXPECT_EQ(highlighted.back(), 2);

    // a slow fling: stopped at once, the nearest row put on the marker
    content->SetAnchoredPosition({0, 130});
    view->SetVelocity({0, 30});
    Settle();
    EXPECT_EQ(view->Velocity(), Vector2::zero());
    EXPECT_NEAR(content->AnchoredPosition().y, 120.0f, 1e-3f) << "row 3 on the marker";

    // a fast one runs on
    view->SetVelocity({0, 600});
    Frame();
    Frame();
    EXPECT_GT(view->Velocity().y, 35.0f);
    EXPECT_GT(content->AnchoredPosition().y, 125.0f);
}

TEST_F(CLoopVerticalLayoutTest, OverscrollIsClampedBeforeItShows)
{
    Build();
    Fill(100);
    PointerEvent e(nullptr);
    e.scrollDelta = {0, 80}; // away from the user: the content moves down past its top
    view->OnScroll(e);
    EXPECT_NEAR(content->AnchoredPosition().y, -80.0f, 1e-3f);
    Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.011f);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(CLoopVerticalLayoutTest, ChangesOfDataRefillTheRows)
{
    Build();
    Fill(100);
    ScrollTo(400); // rows 9 to 20

    layout->RemoveItem(12);
    EXPECT_EQ(std::count(layout->VisibleIndices().begin(), layout->VisibleIndices().end(), 12), 0);
    filled.clear();
    Settle();
    EXPECT_EQ(filled, std::vector<int>{12}) << "the index is filled again from a parked row";
    EXPECT_FLOAT_EQ(content->Size().y, 99 * 40.0f);

    layout->AppendItem();
    Settle();
    EXPECT_FLOAT_EQ(content->Size().y, 100 * 40.0f);

    layout->Clear();
    Settle();
    EXPECT_TRUE(layout->RowsInUse().empty());
    EXPECT_FLOAT_EQ(content->Size().y, 0.0f);

    // SetData on a list that shows its bottom keeps it there
    Fill(30);
    view->SetVerticalNormalizedPosition(0);
    Settle();
    layout->SetData(60);
    Settle();
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(CLoopVerticalLayoutTest, ALayoutThatIsGoneNoLongerHearsTheScrollView)
{
    Build();
    Fill(100);
    const std::size_t listeners = view->ValueChanged().ListenerCount();
    Engine::DestroyImmediate(layout);
    EXPECT_EQ(view->ValueChanged().ListenerCount(), listeners - 1);
    view->SetMovement(MovementType::Unrestricted); // the content has lost its height with the layout
    content->SetAnchoredPosition({0, 200});
    Settle();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 200.0f);
}

TEST_F(CLoopVerticalLayoutTest, TheWrapperKeepsARefilledListAtTheEndItWasAt)
{
    Build();
    auto* wrapper = viewRect->Owner()->AttachComponent<CLoopVerticalLayoutWraper>();
    wrapper->LoopVerticalLayout = layout;
    std::vector<int> fills;
    wrapper->InitLoop(ZK_UIFramework::UI::LoopShowContentDelegate::FromCallable(
                          [&](Engine::SceneObject*, int index, float, int) { fills.push_back(index); }),
                      {});
    wrapper->SetLoopData(50);
    Settle();
    EXPECT_FALSE(fills.empty()) << "the wrapper's callback fills the rows";
    EXPECT_EQ(layout->SelectEvent().ListenerCount(), 1u) << "the wrapper listens from its first frame";

    struct Case {
        const char* what;
        float at;
        int newCount;
        float expected;
    };
    const Case cases[] = {
        {"at the top", 1.0f, 80, 1.0f},
        {"at the bottom", 0.0f, 120, 0.0f},
        {"near the bottom", 0.03f, 60, 0.03f}, // within 0.05 of it: put back where it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetVerticalNormalizedPosition(c.at);
        Settle();
        wrapper->SetLoopData(c.newCount);
        Frame(); // the refill
        Frame(); // the position put back
        Settle();
        EXPECT_NEAR(view->VerticalNormalizedPosition(), c.expected, 1e-3f);
        EXPECT_FLOAT_EQ(content->Size().y, 40.0f * c.newCount);
    }
    // in the middle the wrapper leaves the offset as it is
    view->SetVerticalNormalizedPosition(0.5f);
    Settle();
    const float offset = content->AnchoredPosition().y;
    wrapper->SetLoopData(200);
    Settle();
    EXPECT_NEAR(content->AnchoredPosition().y, offset, 0.01f);
}
