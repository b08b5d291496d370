// The paged recycling list from data: page numbers on its cells, one cell each for the first and
// the last item, the page under the anchor reported once per change, a fling and ScrollToPage
// that both come to rest with a page's centre on the anchor, reverse numbering, and regular
// cells reused after the window touched an end.
#include "LoopListFixture.h"

#include "ui/scroll/CPageProperty.h"
#include "ui/scroll/CPageVerticalLoopScrollRect.h"

using namespace LoopListTest;
using ZK_UIFramework::UI::CPageProperty;
using ZK_UIFramework::UI::CPageVerticalLoopScrollRect;

// Drives a recycling list of 400-high pages through pointer events and a manual clock, then checks
// which cells it shows, which pages it reports and where it comes to rest. BuildPages stands in
// for the base scene's Build and must run first in a test; it fills the list from data and points
// the base helpers at it. The list's callbacks append to two vectors, one of bound indices and one
// of selected pages, which the tests read after stepping frames.
class LoopPageListTest : public LoopListScene {
protected:
    static constexpr float PageHeight = 400.0f;
    CPageVerticalLoopScrollRect* pages = nullptr;
    UIRectangle* anchor = nullptr;
    std::vector<int> selected; // what pageSelectedCallback was told, in order

    // Pages 400 high in an 800-high view wired from its children; the anchor in the middle of
    // the viewport.
    void BuildPages(int totalCount, bool reverse = false)
    {
        listRect = MakeRect("pages", screen);
        listRect->SetSizeDelta({600, 800});
        // Kept inactive until the children, both end templates and the anchor are in place,
        // because activation is what wires the list from them.
        listRect->Owner()->SetActiveSelf(false);
        UIRectangle* viewport = MakeRect("ViewPort", listRect);
        viewport->SetAnchors({0, 0}, {1, 1});
        viewport->SetSizeDelta({0, 0});
        content = MakeRect("Content", viewport);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        // Axis 1 is the vertical one: without expansion there, pages keep their preferred 400
        // instead of sharing out spare height.
        content->Owner()->AttachComponent<Engine::UI::VerticalLayoutGroup>()->SetForceExpandChildren(1, false);
        content->Owner()->AttachComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
            Engine::UI::FitMode::PreferredSize);
        anchor = MakeRect("anchor", viewport);
        auto page = [this](const char* name) {
            UIRectangle* rect = MakeRect(name, listRect);
            rect->Owner()->AttachComponent<Engine::UI::LayoutElement>()->SetPreferredSize(1, PageHeight);
            return rect->Owner();
        };
        // Not assigned to the list by hand, unlike the two end templates: the list picks it up
        // from its children when activated.
        page("Template_Page");
        SceneObject* top = page("Cover");
        SceneObject* bottom = page("Back");
        pages = listRect->Owner()->AttachComponent<CPageVerticalLoopScrollRect>();
        // CellFor and the drag helpers go through this pointer; the base's own list pointer stays
        // null here.
        current = pages;
        pages->itemTemplateTop = top;
        pages->itemTemplateBottom = bottom;
        pages->pageScrollAnchor = anchor;
        listRect->Owner()->SetActiveSelf(true);
        pages->totalCount = totalCount;
        pages->reverseDirection = reverse;
        // Both callbacks have to be set before RefillCells, which binds the first cells, or those
        // first calls would go unrecorded.
        pages->itemUpdateCallback = ZK_UIFramework::UI::CallBackFunction::FromCallable(
            [this](SceneObject*, int index) { bound.push_back(index); });
        pages->pageSelectedCallback = ZK_UIFramework::UI::PageBackFunction::FromCallable(
            [this](int page) { selected.push_back(page); });
        Frame();
        pages->RefillCells();
        Frame();
    }
    static int PageOf(const SceneObject* cell) { return cell->FindComponent<CPageProperty>()->pageIndex; }
    // How far the centre of the cell for the index is from the anchor along y.
    float FromAnchor(int index) const
    {
        // The index must be inside the current window, as CellFor gives null otherwise. Corners 0
        // and 1 are the bottom and top of one side, so their mean is the centre.
        const auto c = UIRectangle::Of(CellFor(index))->WorldCorners();
        return (c[0].y + c[1].y) * 0.5f - anchor->Position().y;
    }
    static void ExpectNoRepeats(const std::vector<int>& pages)
    {
        // Compares neighbours only, so returning to an earlier page is allowed; starting at 1 lets
        // an empty list pass.
        for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_NE(pages[i], pages[i - 1]) << "told twice at " << i;
    }
};

TEST_F(LoopPageListTest, CellsCarryTheirPageNumbersAndTheEndsHaveTheirOwnCells)
{
    BuildPages(10);
    EXPECT_TRUE(pages->isPageScrollMode);
    ASSERT_NE(pages->TopBottomCache(), nullptr);
    EXPECT_EQ(pages->TopBottomCache()->Name(), "top_bottom_cache");
    EXPECT_FALSE(pages->TopBottomCache()->IsActiveSelf());
    EXPECT_EQ(pages->itemTypeStart, 0);
    // The end is exclusive: 800 of view over 400 a page shows indices 0 and 1.
    EXPECT_EQ(pages->itemTypeEnd, 2);
    EXPECT_EQ(ContentObject()->Child(0), pages->TopItem());
    EXPECT_EQ(ContentObject()->Child(1)->Name(), "item_1(0)");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(PageOf(ContentObject()->Child(i)), i);
    EXPECT_EQ(selected, std::vector<int>{0}) << "the first bound cell selects its page";

    pages->RefillCellsFromEnd();
    Frame();
    EXPECT_EQ(CellFor(9), pages->BottomItem());
    EXPECT_EQ(pages->TopItem()->Parent(), pages->TopBottomCache()) << "out of the window, held apart";
}

TEST_F(LoopPageListTest, AFlingComesToRestWithAPagesCentreOnTheAnchor)
{
    BuildPages(30);
    BeginDrag(ViewCentre);
    // Eight moves of 70, one a frame, carry the content 560, more than a page, and leave it with
    // speed at the release.
    for (int i = 1; i <= 8; ++i) {
        DragTo(ViewCentre + Engine::Vector2{0, 70.0f * i});
        Frame();
    }
    EndDrag(ViewCentre + Engine::Vector2{0, 560});
    // Rest needs all three at once: page finished, no velocity and no drag scroll. The cap of 900
    // frames is 15 s, so a list that never settles fails below instead of hanging.
    for (int i = 0;
         i < 900 && !(pages->isPageFinished && pages->velocity() == Engine::Vector2::zero() && !pages->isDragScroll);
         ++i)
        Frame();
    ASSERT_FALSE(pages->isPageScrolling);
    const int page = pages->CurrentPage();
    ASSERT_GT(page, 1);
    EXPECT_NEAR(FromAnchor(page), 0.0f, 0.02f);
    EXPECT_EQ(selected.back(), page);
    ExpectNoRepeats(selected);
}

TEST_F(LoopPageListTest, ScrollToPageGlidesThePageOntoTheAnchorAndADragEndsIt)
{
    BuildPages(30);
    pages->ScrollToPage(12, 3000);
    for (int i = 0; i < 600 && pages->IsScrollingToCell(); ++i) Frame();
    EXPECT_FALSE(pages->IsScrollingToCell());
    EXPECT_EQ(pages->CurrentPage(), 12);
    EXPECT_NEAR(FromAnchor(12), 0.0f, 0.02f);
    ExpectNoRepeats(selected);

    pages->ScrollToPage(2, 3000);
    // Six frames (0.1 x 60, rounded), so the drag comes early in the way from page 12 to page 2.
    Run(0.1);
    BeginDrag(ViewCentre);
    Frame();
    EXPECT_FALSE(pages->IsScrollingToCell()) << "a drag ends the scroll to a page";
    EndDrag(ViewCentre);

    // Just outside both ends of the valid range 0 to 29.
    for (int bad : {-1, 30}) {
        pages->ScrollToPage(bad, 3000);
        EXPECT_FALSE(pages->IsScrollingToCell());
    }
    pages->ScrollToPage(3, 0);
    EXPECT_FALSE(pages->IsScrollingToCell());
}

TEST_F(LoopPageListTest, InReverseThePagesCountDownAndTheCallbackGetsTheCountLessTheIndex)
{
    BuildPages(10, true);
    pages->RefillCells(7); // in reverse: the window ends before index 10 - 7 = 3
    Frame();
    ASSERT_NE(CellFor(2), nullptr);
    // The page number is 10 - 1 - 2 = 7, one less than the 8 the callback gets for the same cell.
    EXPECT_EQ(PageOf(CellFor(2)), 7);
    EXPECT_NE(std::find(bound.begin(), bound.end(), 8), bound.end()) << "index 2 is bound as 10 - 2";
}

TEST_F(LoopPageListTest, RegularCellsParkedAtAnEndAreReused)
{
    BuildPages(30);
    auto roundTrip = [this] {
        pages->FocusTo(20);
        Frame();
        pages->RefillCells();
        Frame();
    };
    roundTrip();
    // Read after the first trip, which fills the caches; the later trips should then leave the
    // count unchanged.
    const int made = pages->_cacheIndex;
    roundTrip();
    roundTrip();
    EXPECT_EQ(pages->_cacheIndex, made) << "no cell made anew once the caches hold enough";
    // Each trip ends at the top, so the first page's cell is back in the content.
    EXPECT_EQ(pages->TopBottomCache()->ChildCount(), 1) << "only the last page's own cell waits there";
    EXPECT_EQ(pages->TopBottomCache()->Child(0), pages->BottomItem());
}
