// Navigation of the recycling list from data: scrolling to a cell at a capped speed, paused by a
// drag, stopped by the end of the data; the warnings for bad arguments; focusing an index at
// once, or on enable for an inactive list; and page snapping, which glides a fling onto a row.
#include "LoopListFixture.h"

#include "platform/core/Time.h"

#include <cmath>

using namespace LoopListTest;

// Builds recycling lists of 1000 rows, moves them by a call, a drag or a direct position, and
// compares cell edges and index ranges with the view. Rows are 100 high and eight fill the view,
// so 992 is the last index that can stand at the top. The range from itemTypeStart up to, but not
// including, itemTypeEnd must match the cells really shown. The page-snap tests share a set-up
// that turns row snapping on, and follow the list's glide flags from frame to frame.
class LoopScrollNavigationTest : public LoopListScene {};

TEST_F(LoopScrollNavigationTest, ScrollingToACellEndsWithItsTopOnTheViewsTopWithoutPassingTheSpeed)
{
    struct Case {
        const char* what;
        int dragAtFrame; // -1: no drag
    };
    const Case cases[] = {{"straight", -1}, {"paused by a drag", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first pass has no list yet, hence the null check; later passes switch the former
        // list off before building the next one.
        if (listRect) listRect->Owner()->SetActiveSelf(false);
        Build({.totalCount = 1000});
        list->SrollToCell(500, 2000);
        EXPECT_TRUE(list->IsScrollingToCell());
        float last = Scrolled();
        int frames = 0;
        for (; list->IsScrollingToCell() && frames < 2000; ++frames) {
            // The hold stays outside the count: its 20 frames do not raise frames, and last keeps
            // the position from before the press, so even a slow creep would add up and show.
            if (frames == c.dragAtFrame) {
                BeginDrag(ViewCentre);
                for (int held = 0; held < 20; ++held) {
                    DragTo(ViewCentre);
                    Frame();
                    EXPECT_NEAR(Scrolled(), last, 0.01f) << "the drag holds the list";
                    EXPECT_TRUE(list->IsScrollingToCell());
                }
                EndDrag(ViewCentre);
            }
            Frame();
            const float moved = Scrolled() - last;
            EXPECT_LE(std::fabs(moved), 2000.0f * Engine::Time::FrameTime() + 0.01f) << "frame " << frames;
            // Only frames between the first and the arriving one must make a full step, about 33.3
            // at 60 frames a second; the arriving step may be cut short at the target.
            if (c.dragAtFrame < 0 && frames > 0 && list->IsScrollingToCell()) {
                EXPECT_NEAR(moved, 2000.0f * Engine::Time::FrameTime(), 0.01f) << "a steady speed, frame " << frames;
            }
            last = Scrolled();
        }
        EXPECT_FALSE(list->IsScrollingToCell());
        // 500 rows of 100 at 2000 a second: 25 seconds of frames (the held ones not counted)
        EXPECT_NEAR(frames, 1500, 2);
        ASSERT_NE(CellFor(500), nullptr);
        EXPECT_NEAR(TopOf(CellFor(500)), ViewTop(), 0.01f);
        Run(1.0);
        EXPECT_NEAR(TopOf(CellFor(500)), ViewTop(), 0.01f) << "and stays there";
    }
}

TEST_F(LoopScrollNavigationTest, ScrollingToTheLastCellStopsOnceTheEndOfTheDataShows)
{
    Build({.totalCount = 1000});
    // Starting near the end keeps the way short: the list can go no further than row 992 at the
    // top, 700 units from 985, or about 42 frames. The 600 below is only a ceiling against an
    // endless loop.
    list->RefillCells(985);
    Frame();
    list->SrollToCell(999, 1000);
    for (int i = 0; i < 600 && list->IsScrollingToCell(); ++i) Frame();
    EXPECT_FALSE(list->IsScrollingToCell()) << "the last cell's top cannot reach the view's top";
    Run(1.0);
    EXPECT_NEAR(BottomOf(CellFor(999)), ViewBottom(), 0.05f);
}

TEST_F(LoopScrollNavigationTest, BadArgumentsAreLoggedAndChangeNothing)
{
    struct Case {
        int index;
        float speed;
        const char* line;
    };
    const Case cases[] = {
        {3, 0.0f, "invalid speed 0"},         {3, -2.5f, "invalid speed -2.5"}, {-1, 100.0f, "invalid index -1"},
        {1000, 100.0f, "invalid index 1000"}, {-1, 0.0f, "invalid index -1"}, // the index is checked first
    };
    Build({.totalCount = 1000});
    for (const Case& c : cases) {
        // A new capture per case keeps earlier warnings out, so a size of one proves that a call
        // with both values bad reports the index alone.
        LogLines log;
        list->SrollToCell(c.index, c.speed);
        ASSERT_EQ(log.lines.size(), 1u) << c.line;
        EXPECT_EQ(log.lines[0].message, c.line);
        EXPECT_EQ(log.lines[0].type, Engine::LogType::Warning);
        EXPECT_FALSE(list->IsScrollingToCell());
        Frame();
        EXPECT_EQ(ShownIndices(), Range(0, 8));
    }
}

TEST_F(LoopScrollNavigationTest, FocusingShowsTheIndexAtTheTopOrTheLastRowsFlushWithTheEnd)
{
    struct Case {
        const char* what;
        bool refill; // FocusTo, else FocusToIndex
        int index;
        int firstShown;
    };
    // The highest possible first row is 1000 - 8 = 992, so 998 and 996 both end there, while 500
    // itself can stand at the top.
    const Case cases[] = {
        {"FocusToIndex in the middle", false, 500, 500},
        {"FocusToIndex near the end", false, 998, 992},
        {"FocusTo in the middle", true, 500, 500},
        {"FocusTo near the end", true, 996, 992},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (listRect) listRect->Owner()->SetActiveSelf(false);
        Build({.totalCount = 1000});
        if (c.refill) {
            list->FocusTo(c.index);
        } else {
            list->FocusToIndex(c.index);
        }
        Frame();
        EXPECT_EQ(list->itemTypeStart, c.firstShown);
        EXPECT_EQ(ShownIndices(), Range(list->itemTypeStart, list->itemTypeEnd));
        EXPECT_NEAR(TopOf(CellFor(c.firstShown)), ViewTop(), 0.01f);
        // itemTypeEnd is one past the last shown index, so it must be at least index + 1 for the
        // asked row to be in view.
        EXPECT_GE(list->itemTypeEnd, c.index + 1);
    }
}

TEST_F(LoopScrollNavigationTest, AnInactiveListFocusesWhenItIsEnabled)
{
    Build({.totalCount = 1000});
    listRect->Owner()->SetActiveSelf(false);
    // While the list is inactive the index is only kept as a request; enabling carries it out and
    // sets the request back to -1.
    list->FocusToIndex(300);
    EXPECT_EQ(list->FocusRequest(), 300);
    EXPECT_EQ(list->itemTypeStart, 0) << "nothing happens while inactive";
    listRect->Owner()->SetActiveSelf(true);
    Frame();
    EXPECT_EQ(list->FocusRequest(), -1);
    EXPECT_EQ(list->itemTypeStart, 300);
    EXPECT_NEAR(TopOf(CellFor(300)), ViewTop(), 0.01f);

    list->FocusToIndex(5000); // outside the data: ignored
    Frame();
    EXPECT_EQ(list->itemTypeStart, 300);
}

class LoopPageSnapTest : public LoopListScene {
protected:
    void SetUp() override
    {
        Build({.totalCount = 1000});
        list->snapToRows = true;
        list->isPageScrollMode = true;
    }
    // A quick drag upwards and its release.
    void Fling(float perFrame, int frames)
    {
        // There is no frame between the last move and the release, so the list is let go while
        // still in motion.
        BeginDrag(ViewCentre);
        for (int i = 1; i <= frames; ++i) {
            DragTo(ViewCentre + Engine::Vector2{0, perFrame * i});
            Frame();
        }
        EndDrag(ViewCentre + Engine::Vector2{0, perFrame * frames});
    }
    // Positive when the first cell sticks out above the view; negative when a gap is left above
    // it.
    float TopRowOffset() const { return TopOf(ContentObject()->Child(0)) - ViewTop(); }
};

TEST_F(LoopPageSnapTest, AFlingSlowsDownAndGlidesExactlyOntoARow)
{
    // The drag covers 370, which is no multiple of the row height, so a stop on a row has to come
    // from the glide.
    Fling(37.0f, 10);
    bool glided = false;
    // Waiting for isPageFinished alone could end the loop before a glide was seen, hence the extra
    // flag.
    for (int i = 0; i < 600 && !(glided && list->isPageFinished); ++i) {
        Frame();
        if (list->isPageScrolling) {
            glided = true;
            EXPECT_TRUE(list->isDragPageIn);
            EXPECT_EQ(ShownIndices(), Range(list->itemTypeStart, list->itemTypeEnd));
            EXPECT_LE(BottomOf(ContentObject()->Child(ContentObject()->ChildCount() - 1)), ViewBottom() + 1e-3f)
                << "the cells cover the view while it glides";
        }
    }
    ASSERT_TRUE(glided);
    EXPECT_TRUE(list->isPageFinished);
    EXPECT_FALSE(list->isDragScroll);
    EXPECT_NEAR(content->AnchoredPosition().y, list->pageStopPosition.y, 0.01f);
    // fmod keeps the sign of its first argument, so 1000 rows are added to make it positive. An
    // offset just below zero, such as -0.008, then comes out near 99.992, which is why both ends
    // of the range are accepted.
    const float offset = std::fmod(TopRowOffset() + 1000.0f * RowHeight, RowHeight);
    EXPECT_TRUE(offset < 0.01f || offset > RowHeight - 0.01f) << "a row's top on the view's top: " << offset;

    // once the glide is over the list recycles again when it moves
    list->SetContentAnchoredPosition(content->AnchoredPosition() + Engine::Vector2{0, 450});
    EXPECT_EQ(ShownIndices(), Range(list->itemTypeStart, list->itemTypeEnd));
    EXPECT_LE(BottomOf(ContentObject()->Child(ContentObject()->ChildCount() - 1)), ViewBottom());
}

TEST_F(LoopPageSnapTest, AReleaseAtRestOrAMotionNotStartedByADragDoesNotSnap)
{
    // 130 lies 30 past a row's edge, so an unwanted snap would visibly change the position.
    list->SetContentAnchoredPosition({0, 130});
    BeginDrag(ViewCentre);
    EndDrag(ViewCentre);
    Run(1.0);
    EXPECT_FALSE(list->isPageScrolling);
    EXPECT_NEAR(Scrolled(), 130.0f, 0.01f);

    list->isDragScroll = false;
    list->velocity({0, 800});
    Frame();
    EXPECT_EQ(list->velocity(), Engine::Vector2::zero());
    EXPECT_NEAR(Scrolled(), 130.0f, 0.01f) << "in page mode only a drag's fling moves on";
}

TEST_F(LoopPageSnapTest, PullingPastTheStartAbandonsTheGlide)
{
    // From 60, the pull of 12 steps of 8 is 96 long and so reaches past the start of the data,
    // where no row can be glided to.
    list->SetContentAnchoredPosition({0, 60});
    Frame();
    // a slow downwards fling past the top: the glide starts, the spring takes over
    Fling(-8.0f, 12);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FALSE(list->isPageScrolling);
    // An abandoned glide must also count as finished, not stay pending.
    EXPECT_TRUE(list->isPageFinished);
    EXPECT_NEAR(TopOf(CellFor(0)), ViewTop(), 0.05f);
}
