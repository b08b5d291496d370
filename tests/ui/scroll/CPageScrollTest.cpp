// The page scroll on a standard scroll view, under scripted drags and the manual clock: where the
// pages are laid out and shown, the container's extent, the 1-based page reports without repeats,
// fast swipes against slow drags, turning by the buttons and the timer with wrapping, the
// pagination bullets, the pages' scales by distance, and the out-of-range error.
#include "PageScrollFixture.h"

#include "platform/core/Debug.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/CanvasRenderer.h"

#include <string>
#include <vector>

using namespace PageScrollTest;

namespace {

// Collects the error lines logged while it lives.
class ErrorLines {
public:
    ErrorLines()
        : hook_(Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
              if (type == Engine::LogType::Error) lines.push_back(message);
          }))
    {
    }
    ~ErrorLines() { Engine::Debug::RemoveLogHook(hook_); }
    std::vector<std::string> lines;

private:
    int hook_;
};

// Notes where the content was when a drag ended, after the view and the pager had it.
class EndDragProbe : public Engine::Component, public Engine::UI::IEndDragReceiver {
    ENGINE_COMPONENT(EndDragProbe, "PageScrollTest.EndDragProbe")
public:
    EndDragProbe() = default;
    explicit EndDragProbe(UIRectangle* content) : content_(content) {}
    void OnEndDrag(Engine::UI::PointerEvent&) override { releasedAt = content_->LocalPosition().x; }
    float releasedAt = 0;

private:
    UIRectangle* content_ = nullptr;
};

void Click(Engine::SceneObject* buttonObject) { buttonObject->FindComponent<Engine::UI::Button>()->Clicked().Invoke(); }

} // namespace

class CPageScrollTest : public PageScrollLoopTest {};

TEST_F(CPageScrollTest, PagesAreLaidOutInARowAndEachIsShownAtItsOwnPosition)
{
    struct Case {
        const char* what;
        int children;
        int inactiveChild; // -1: all active
        int lastHold;
        std::vector<float> anchored; // along the axis
        int screens;
        int containerSize;
        bool vertical = false;
    };
    const Case cases[] = {
        {"five pages", 5, -1, 0, {150, 460, 770, 1080, 1390}, 5, 1240},
        // the last child is laid out but is no page of its own: 1390 - 150 x 3
        {"the last child held", 5, -1, 1, {150, 460, 770, 1080, 1390}, 4, 940},
        {"an inactive third child ends the row", 5, 2, 0, {150, 460}, 2, 310},
        // pages 400 high: 200 + i x 410
        {"three pages stacked upwards", 3, -1, 0, {200, 610, 1020}, 3, 820, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.children, {}, c.vertical);
        if (c.inactiveChild >= 0) Page(c.inactiveChild)->Owner()->SetActiveSelf(false);
        pager->ResetData(1, c.lastHold);

        EXPECT_EQ(pager->Screens(), c.screens);
        EXPECT_EQ(pager->ContainerSize(), c.containerSize);
        const int axis = c.vertical ? 1 : 0;
        auto alongAxis = [&](float value) { return c.vertical ? Vector2{0, value} : Vector2{value, 0}; };
        ExpectNear(content->UpperRightOffset(), alongAxis(static_cast<float>(c.containerSize)), "upper offset");
        for (std::size_t i = 0; i < c.anchored.size(); ++i) {
            ExpectNear(Page(static_cast<int>(i))->AnchoredPosition(), alongAxis(c.anchored[i]),
                       "page " + std::to_string(i));
            ExpectNear(Page(static_cast<int>(i))->Size(), {PageWidth, PageHeight}, "page size");
        }
        ASSERT_EQ(pager->PagePositions().size(), static_cast<std::size_t>(c.screens));
        // spread evenly over the content's extent, the first with the content's near edge on the view's
        for (int i = 0; i < c.screens; ++i)
            EXPECT_NEAR(pager->PagePositions()[static_cast<std::size_t>(i)][axis],
                        -static_cast<float>(i * c.containerSize) / static_cast<float>(c.screens - 1), 1e-3f)
                << "page " << i;

        // each page position is read back as its page
        for (int i = 0; i < c.screens; ++i) {
            content->SetLocalPosition(pager->PagePositions()[static_cast<std::size_t>(i)]);
            EXPECT_EQ(pager->CurrentScreen(), i);
        }
        viewRect->Owner()->SetActiveSelf(false);
    }
}

TEST_F(CPageScrollTest, ResetDataShowsTheStartPageAndReportsItOnce)
{
    Build(5);
    pager->ResetData(3, 0);
    EXPECT_NEAR(ContentX(), ShownAt(2), 1e-3f);
    EXPECT_EQ(pager->CurrentScreen(), 2);
    EXPECT_EQ(reported, std::vector<int>{3});

    // a drag that ends on the same page glides back without telling it again
    Swipe(40, 40);
    Settle();
    EXPECT_NEAR(ContentX(), ShownAt(2), 0.01f);
    EXPECT_EQ(reported, std::vector<int>{3});
}

TEST_F(CPageScrollTest, OnePageStaysWhereTheContentIs)
{
    Build(1);
    content->SetLocalPosition({-7, 0, 0});
    pager->ResetData(2, 0); // beyond the only page: the content is not sent anywhere
    EXPECT_EQ(pager->Screens(), 1);
    EXPECT_EQ(pager->ContainerSize(), 0);
    ASSERT_EQ(pager->PagePositions().size(), 1u);
    EXPECT_FLOAT_EQ(pager->PagePositions()[0].x, 0.0f) << "the content's left edge on the view's";
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    EXPECT_EQ(reported, std::vector<int>{2});
}

TEST_F(CPageScrollTest, AQuickShortSwipeTurnsOnePageAndASlowDragGlidesToThePageUnderTheContent)
{
    struct Case {
        const char* what;
        float distance;
        int frames;
        float moved; // by the content, at the release
        int startPage;
        int endPage;
        bool fastSwipe;
    };
    const Case cases[] = {
        {"150 to the left in 5 frames", 150, 5, 150, 0, 1, true},
        {"150 to the right in 5 frames", -150, 5, -150, 2, 1, true},
        {"150 to the left in 40 frames", 150, 40, 150, 0, 0, false},
        {"too short to be a swipe", 90, 5, 90, 0, 0, false},
        {"longer than a page", 320, 5, 320, 0, 1, false},
        // past the first page the view's rubber band keeps the content short of a swipe
        {"a swipe back from the first page", -150, 5, -64.7f, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        Build(5);
        pager->ResetData(c.startPage + 1, 0);
        reported.clear();
        auto* probe = viewRect->Owner()->AttachComponent<EndDragProbe>(content);
        const float start = ContentX();
        Swipe(c.distance, c.frames);
        EXPECT_NEAR(start - probe->releasedAt, c.moved, 0.5f) << "how far the content followed the pointer";
        EXPECT_EQ(pager->WasFastSwipe(), c.fastSwipe);
        int glideFrames = 0;
        while (pager->IsGliding() && glideFrames < 240) {
            Frame();
            ++glideFrames;
        }
        // the glide is a few frames; the view's own inertia (on here) must not pull against it
        EXPECT_LT(glideFrames, 30) << "frames the glide took";
        Settle();
        EXPECT_FALSE(pager->IsGliding());
        EXPECT_NEAR(ContentX(), ShownAt(c.endPage), 0.01f);
        EXPECT_EQ(pager->CurrentScreen(), c.endPage);
        const std::vector<int> turned = c.endPage == c.startPage ? std::vector<int>{} : std::vector<int>{c.endPage + 1};
        EXPECT_EQ(reported, turned);
        viewRect->Owner()->SetActiveSelf(false);
    }
}

TEST_F(CPageScrollTest, ButtonsTurnOnePageAndWrapOnlyWithAutomaticTurning)
{
    UIRectangle* next = nullptr;
    UIRectangle* prev = nullptr;
    Build(3, [&](CPageScroll* p) {
        next = Place("next", {0, 0}, {20, 20}, canvasRect);
        prev = Place("prev", {30, 0}, {20, 20}, canvasRect);
        next->Owner()->AttachComponent<Engine::UI::Button>();
        prev->Owner()->AttachComponent<Engine::UI::Button>();
        p->NextButton = next->Owner();
        p->PrevButton = prev->Owner();
    });
    pager->ResetData(1, 0);
    reported.clear();

    auto press = [&](UIRectangle* button) {
        Click(button->Owner());
        Settle(60);
        return pager->CurrentScreen();
    };
    EXPECT_EQ(press(prev), 0) << "nothing before the first page";
    EXPECT_EQ(press(next), 1);
    EXPECT_EQ(press(next), 2);
    EXPECT_EQ(press(next), 2) << "nothing after the last page";
    EXPECT_EQ(press(prev), 1);
    EXPECT_EQ(reported, (std::vector<int>{2, 3, 2}));

    pager->AutoTurnPageInterval(1000); // the timer itself stays out of the way
    EXPECT_EQ(press(next), 2);
    EXPECT_EQ(press(next), 0) << "wraps to the first page";
    EXPECT_EQ(press(prev), 2) << "wraps to the last page";
    EXPECT_EQ(reported, (std::vector<int>{2, 3, 2, 3, 1, 3}));
}

TEST_F(CPageScrollTest, AutomaticTurningWrapsAndWaitsWhileTheUserDrags)
{
    Build(3);
    pager->ResetData(1, 0);
    pager->AutoTurnPageInterval(2);
    // the timer starts from -1 s; after that a turn every 2 s
    Settle(3 * 60 + 10);
    EXPECT_EQ(pager->CurrentScreen(), 1);
    Settle(2 * 60);
    EXPECT_EQ(pager->CurrentScreen(), 2);
    Settle(2 * 60);
    EXPECT_EQ(pager->CurrentScreen(), 0) << "wrapped";
    Settle(60);
    EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 1}));

    // a slow drag of 3 s holds the timer; it counts again from the release
    Swipe(40, 180);
    Settle(60);
    EXPECT_EQ(pager->CurrentScreen(), 0);
    Settle(70);
    EXPECT_EQ(pager->CurrentScreen(), 1);
}

TEST_F(CPageScrollTest, BulletsFollowThePagesShowTheCurrentOneAndTurnToTheirPageWhenClicked)
{
    UIRectangle* pagination = nullptr;
    Build(4, [&](CPageScroll* p) {
        pagination = MakeRect("pagination", canvasRect);
        pagination->SetAnchors({0, 0}, {0, 0});
        pagination->SetPivot({0, 0});
        UIRectangle* dot = Place("dot", {0, 20}, {30, 30}, pagination);
        Place("on", {0, 0}, {30, 30}, dot);
        p->Pagination = pagination->Owner();
    });
    pager->ResetData(2, 0);

    auto alphas = [&] {
        std::vector<float> a;
        for (int i = 0; i < pagination->Owner()->ChildCount(); ++i) {
            Engine::SceneObject* bullet = pagination->Owner()->Child(i);
            if (!bullet->IsActiveSelf()) continue;
            a.push_back(bullet->Child(0)->FindComponent<Engine::UI::CanvasRenderer>()->GetAlpha());
        }
        return a;
    };
    ASSERT_EQ(pagination->Owner()->ChildCount(), 4);
    for (int i = 0; i < 4; ++i) {
        Engine::SceneObject* bullet = pagination->Owner()->Child(i);
        EXPECT_EQ(bullet->Name(), "page_" + std::to_string(i));
        EXPECT_TRUE(bullet->IsActiveSelf());
        EXPECT_NE(bullet->FindComponent<Engine::UI::Button>(), nullptr);
        ExpectNear(UIRectangle::Of(bullet)->AnchoredPosition(), {0, 20}, "copies keep the first one's place");
    }
    EXPECT_EQ(alphas(), (std::vector<float>{0, 1, 0, 0}));

    // a scripted click on the fourth bullet (moved aside to be clicked alone)
    UIRectangle::Of(pagination->Owner()->Child(3))->SetAnchoredPosition({200, 20});
    input->Press({215, 35});
    input->Wait(1);
    input->Release();
    RunScript();
    Settle(60);
    EXPECT_EQ(pager->CurrentScreen(), 3);
    EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(reported, (std::vector<int>{2, 4}));

    // with fewer pages the bullets beyond them are put away
    Page(2)->Owner()->SetActiveSelf(false);
    pager->ResetData(1, 0);
    EXPECT_FALSE(pagination->Owner()->Child(2)->IsActiveSelf());
    EXPECT_FALSE(pagination->Owner()->Child(3)->IsActiveSelf());
    EXPECT_EQ(alphas(), (std::vector<float>{1, 0}));
}

TEST_F(CPageScrollTest, PagesNearTheCentreGrowWithTheirNearnessAndTheOthersStayAtFourFifths)
{
    Build(5);
    pager->ResetData(1, 0);
    auto scales = [&] {
        std::vector<float> s;
        for (int i = 0; i < 5; ++i) s.push_back(Page(i)->LocalScale().x);
        return s;
    };
    auto expectScales = [&](const std::vector<float>& expected, const std::string& what) {
        const std::vector<float> actual = scales();
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << ", page " << i;
    };
    expectScales({1, 0.8f, 0.8f, 0.8f, 0.8f}, "at rest on the first page");

    // held 150 to the left: the first page is half a page away, the second 160 away
    const Vector2 press{ViewLeft + PageWidth * 0.5f, ViewBottom + PageHeight * 0.5f};
    input->Press(press);
    input->Wait(1);
    input->MoveTo(press + Vector2{-10, 0});
    input->Wait(1);
    input->MoveTo(press + Vector2{-160, 0});
    RunScript();
    Frame();
    expectScales({0.9f, 0.8f + 0.2f * (1 - 160.0f / 300), 0.8f, 0.8f, 0.8f}, "while dragging");

    // released after 30 frames: a slow drag, back to the first page, which alone is scaled
    for (int i = 0; i < 30; ++i) Frame();
    input->Release();
    RunScript();
    expectScales({0.9f, 0.8f, 0.8f, 0.8f, 0.8f}, "at the release");

    // constant pages keep their scale
    viewRect->Owner()->SetActiveSelf(false);
    Build(5, [](CPageScroll* p) { p->IsItemConstant = true; });
    pager->ResetData(1, 0);
    Swipe(150, 5);
    Settle();
    expectScales({1, 1, 1, 1, 1}, "constant pages");
}

TEST_F(CPageScrollTest, TurningBackToAPageThatIsNotThereIsLoggedAndNothingMoves)
{
    UIRectangle* prev = nullptr;
    Build(2, [&](CPageScroll* p) {
        prev = Place("prev", {0, 0}, {20, 20}, canvasRect);
        prev->Owner()->AttachComponent<Engine::UI::Button>();
        p->PrevButton = prev->Owner();
    });
    // every child held back: no pages at all
    pager->ResetData(1, 2);
    ASSERT_EQ(pager->Screens(), 0);
    pager->AutoTurnPageInterval(1000);
    const float before = ContentX();
    ErrorLines errors;
    Click(prev->Owner());
    Settle(10);
    EXPECT_EQ(errors.lines,
              std::vector<std::string>{"_positions Argument is out of range ! tIndexNew :-1 _positions.Count:0"});
    EXPECT_FLOAT_EQ(ContentX(), before);
    EXPECT_FALSE(pager->IsGliding());
}
