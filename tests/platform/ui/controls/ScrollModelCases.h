// The scrolling model's cases, written once and run against every scroll view that is built on the
// scrolling core (each suite instantiates them with its kit): the rubber band at each edge and the
// spring back, clamped content that never shows outside the view, inertia that decays the same at
// any frame rate, the release speed a drag leaves, the value-changed event only in frames that
// changed something, bars that follow and move the content, and a viewport that makes room for a
// bar only while the bar is needed.
#pragma once

#include "platform/ui/controls/ScrollFixture.h"

#include <cmath>
#include <functional>
#include <vector>

namespace ScrollTest {

template <class Kit>
class ScrollModel : public ScrollScene<Kit> {};

TYPED_TEST_SUITE_P(ScrollModel);

// Each edge pulled 100 units past shows 500 × (1 − 1 / (100 × 0.55 / 500 + 1)) ≈ 49.5 units of
// space, and springs back once released.
TYPED_TEST_P(ScrollModel, AnEdgePulledPastTheViewGivesWayLikeARubberBandAndSpringsBack)
{
    struct Case {
        const char* what;
        Vector2 start;       // normalised position before the pull
        Vector2 pointerMove; // screen pixels
        float Gaps::*gap;
    };
    const Case cases[] = {
        {"pulled down past the top", {0, 1}, {0, -100}, &Gaps::top},
        {"pulled up past the bottom", {0, 0}, {0, 100}, &Gaps::bottom},
        {"pulled right past the left end", {0, 1}, {100, 0}, &Gaps::left},
        {"pulled left past the right end", {1, 1}, {-100, 0}, &Gaps::right},
    };
    const float expected = 500.0f * (1.0f - 1.0f / (100.0f * 0.55f / 500.0f + 1.0f));
    ASSERT_NEAR(expected, 49.5f, 0.05f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->BuildView({1000, 1000});
        this->view->SetNormalizedPosition(c.start);
        this->Frame();
        const Vector2 from = this->ViewCentre;
        this->BeginDrag(from);
        // in steps, as a finger moves: each step starts again from the press
        for (int step = 1; step <= 4; ++step) {
            this->DragTo(from + c.pointerMove * (step / 4.0f));
            this->Frame();
        }
        EXPECT_NEAR(this->CurrentGaps().*c.gap, expected, 0.01f);

        this->EndDrag(from + c.pointerMove);
        this->Frame();
        EXPECT_GT(this->CurrentGaps().*c.gap, 0.0f) << "the spring takes a few frames";
        // once the spring's speed drops below 1 unit/s it snaps to 0, and from rest each frame
        // closes a few percent of what is left: the last hundredth of a unit creeps in
        this->Run(1.0);
        EXPECT_NEAR(this->CurrentGaps().*c.gap, 0.0f, 0.02f);
        EXPECT_EQ(this->view->Velocity(), Vector2::zero());
    }
}

TYPED_TEST_P(ScrollModel, ClampedContentNeverShowsOutsideTheView)
{
    this->view->SetMovement(MovementType::Clamped);
    auto expectInside = [this](const std::string& when) {
        const Gaps g = this->CurrentGaps();
        EXPECT_LE(g.left, 1e-3f) << when;
        EXPECT_LE(g.right, 1e-3f) << when;
        EXPECT_LE(g.top, 1e-3f) << when;
        EXPECT_LE(g.bottom, 1e-3f) << when;
    };
    // drags past each edge
    const Vector2 moves[] = {{0, -300}, {0, 800}, {300, 0}, {-800, 0}};
    for (Vector2 move : moves) {
        this->BeginDrag(this->ViewCentre);
        this->DragTo(this->ViewCentre + move);
        expectInside("dragging");
        this->Frame();
        this->EndDrag(this->ViewCentre + move);
        for (int i = 0; i < 30; ++i) {
            this->Frame();
            expectInside("after the release");
        }
    }
    // wheel steps far past both ends
    for (float turn : {-2000.0f, 2000.0f}) {
        this->Wheel({0, turn});
        expectInside("after a wheel turn");
        this->Frame();
        expectInside("the frame after a wheel turn");
    }
    // a fling into the top edge: the content stops there, the speed decays as usual
    this->view->SetNormalizedPosition({0, 0.9f});
    this->view->SetVelocity({0, -5000});
    this->Frame();
    this->Frame();
    expectInside("flung into the edge");
    EXPECT_NEAR(this->view->Velocity().y, -5000.0f * std::pow(0.135f, 2.0f / 60.0f), 1.0f);
    EXPECT_NEAR(this->CurrentGaps().top, 0.0f, 1e-3f);
}

// A release at 1000 units/s keeps 0.135 of it after one second, whatever the frames were.
TYPED_TEST_P(ScrollModel, InertiaKeepsTheSameShareOfTheSpeedAfterOneSecondAtAnyFrameRate)
{
    struct Case {
        const char* what;
        std::vector<double> frames;
    };
    auto steady = [](int perSecond) { return std::vector<double>(perSecond, 1.0 / perSecond); };
    std::vector<double> jittered;
    double left = 1.0;
    for (unsigned seed = 7; left > 1e-9;) {
        seed = seed * 1103515245u + 12345u;
        const double dt = std::min(left, 1.0 / 144 + (seed >> 16) % 1000 / 1000.0 * (1.0 / 24 - 1.0 / 144));
        jittered.push_back(dt);
        left -= dt;
    }
    const Case cases[] = {
        {"30 frames a second", steady(30)},
        {"60 frames a second", steady(60)},
        {"144 frames a second", steady(144)},
        {"jittered frame times", jittered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->BuildView({1000, 20000}); // room to travel
        this->view->SetNormalizedPosition({0, 0.5f});
        this->Frame();
        this->view->SetVelocity({0, 1000});
        for (double dt : c.frames) this->Frame(dt);
        EXPECT_NEAR(this->view->Velocity().y, 135.0f, 1.0f);
    }
}

// The speed at release is a running average of the drag's last tenth of a second or so.
TYPED_TEST_P(ScrollModel, AReleaseCarriesOnAtTheSpeedOfTheDrag)
{
    this->BuildView({1000, 20000});
    this->view->SetNormalizedPosition({0, 0.5f});
    this->Frame();
    const Vector2 from = this->ViewCentre - Vector2{0, 400};
    this->BeginDrag(from);
    for (int frame = 1; frame <= 30; ++frame) {
        this->DragTo(from + Vector2{0, 1000.0f * frame / 60.0f});
        this->Frame();
    }
    this->EndDrag(from + Vector2{0, 500});
    const float released = this->view->Velocity().y;
    EXPECT_NEAR(released, 1000.0f, 10.0f);
    this->Run(1.0);
    EXPECT_NEAR(this->view->Velocity().y, released * 0.135f, 1.0f);

    // without inertia a drag leaves no speed, and a speed given stops at once
    this->view->SetInertia(false);
    this->BeginDrag(from);
    this->DragTo(from + Vector2{0, 100});
    this->Frame();
    this->EndDrag(from + Vector2{0, 100});
    EXPECT_EQ(this->view->Velocity(), Vector2::zero());
    const float before = this->content->AnchoredPosition().y;
    this->view->SetVelocity({0, 500});
    this->Frame();
    EXPECT_EQ(this->view->Velocity(), Vector2::zero());
    EXPECT_FLOAT_EQ(this->content->AnchoredPosition().y, before);
}

TYPED_TEST_P(ScrollModel, TheValueChangedEventComesOnlyInFramesThatChangedSomething)
{
    std::vector<Vector2> heard;
    auto listener = Engine::Callback<void(Vector2)>::FromCallable([&](Vector2 p) { heard.push_back(p); });
    this->view->ValueChanged().AddListener(listener);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    const Vector2 centre = this->ViewCentre;
    const Step steps[] = {
        {"an idle frame", [] {}, false},
        {"a wheel turn",
         [&] {
             this->Wheel({0, -30});
         },
         true}, // the content moves up, where it has room
        {"another idle frame", [] {}, false},
        {"a drag's first move",
         [&] {
             this->BeginDrag(centre);
             this->DragTo(centre + Vector2{0, 40});
         },
         true},
        {"the finger held still", [] {}, false},
        {"a normalised position within 0.01 units",
         [&] {
             const float y = this->view->VerticalNormalizedPosition();
             this->EndDrag(centre + Vector2{0, 40});
             this->view->SetVelocity(Vector2::zero());
             this->view->SetVerticalNormalizedPosition(y + 0.001f / 500.0f);
         },
         false},
        {"the content resized",
         [&] {
             this->content->SetSizeDelta({1000, 1200});
         },
         true},
        {"the view resized",
         [&] {
             this->viewRect->SetSizeDelta({500, 480});
         },
         true},
        {"a last idle frame", [] {}, false},
    };
    for (const Step& step : steps) {
        heard.clear();
        step.act();
        this->Frame();
        EXPECT_EQ(heard.size(), step.changes ? 1u : 0u) << step.what;
    }
    // the event carries the normalised position
    this->view->SetNormalizedPosition({0, 0.25f});
    heard.clear();
    this->Frame();
    ASSERT_EQ(heard.size(), 1u);
    ExpectNear(heard[0], {0, 0.25f}, "reported position");
}

TYPED_TEST_P(ScrollModel, BarsFollowThePositionAndMoveTheContent)
{
    auto* vbar = this->MakeBar(true);
    auto* hbar = this->MakeBar(false);
    TypeParam::SetVerticalBar(this->view, vbar);
    TypeParam::SetHorizontalBar(this->view, hbar);
    this->Frame();
    EXPECT_FLOAT_EQ(vbar->Value(), 1.0f) << "the content starts at its top";
    EXPECT_FLOAT_EQ(hbar->Value(), 0.0f);

    this->view->SetNormalizedPosition({0.5f, 0.25f});
    this->Frame();
    EXPECT_NEAR(vbar->Value(), 0.25f, 1e-5f);
    EXPECT_NEAR(hbar->Value(), 0.5f, 1e-5f);
    EXPECT_NEAR(vbar->Size(), 0.2f, 1e-6f) << "the view leaves the handle's size alone";

    // the bar moves the content: 0 is the bottom end
    vbar->SetValue(0.0f);
    EXPECT_NEAR(this->CurrentGaps().bottom, 0.0f, 1e-3f);
    hbar->SetValue(1.0f);
    EXPECT_NEAR(this->CurrentGaps().right, 0.0f, 1e-3f);

    // a bar in steps puts the content on a step when the view reports its position
    vbar->SetNumberOfSteps(5);
    this->view->SetNormalizedPosition({1.0f, 0.3f});
    this->Frame();
    EXPECT_NEAR(vbar->Value(), 0.25f, 1e-5f);
    EXPECT_NEAR(this->view->VerticalNormalizedPosition(), 0.25f, 1e-4f);
}

// With the bar set to hide and expand the viewport, content 1.5 times the view's height shows
// the bar and takes its width and the spacing off the viewport; smaller content hides it and
// gives the viewport the whole width.
TYPED_TEST_P(ScrollModel, AnExpandingViewportMakesRoomForTheBarOnlyWhileItIsNeeded)
{
    struct Case {
        const char* what;
        float contentHeight;
        bool barShows;
        float viewportSizeDeltaX;
    };
    const Case cases[] = {
        {"content 1.5 times the view", 750, true, -(20.0f + 5.0f)},
        {"content smaller than the view", 400, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->BuildView({400, c.contentHeight});
        UIRectangle* viewport = this->MakeRect("Viewport", this->viewRect);
        this->content->SetParent(viewport);
        this->HangFromTopLeft(this->content, {400, c.contentHeight});
        auto* bar = this->MakeBar(true);
        this->view->SetViewport(viewport);
        TypeParam::SetVerticalBar(this->view, bar);
        this->view->SetVerticalScrollbarVisibility(ScrollbarVisibility::AutoHideAndExpandViewport);
        this->view->SetVerticalScrollbarSpacing(5);
        this->Frame();
        this->Frame();
        EXPECT_EQ(bar->Owner()->IsActiveSelf(), c.barShows);
        EXPECT_FLOAT_EQ(viewport->SizeDelta().x, c.viewportSizeDeltaX);
        EXPECT_EQ(viewport->AnchorMin(), Vector2(0, 0)) << "the viewport fills the view";
        EXPECT_EQ(viewport->AnchorMax(), Vector2(1, 1));
        EXPECT_TRUE(Engine::UI::Includes(viewport->Driven(), Engine::UI::DrivenProperties::SizeDelta));
    }
}

REGISTER_TYPED_TEST_SUITE_P(ScrollModel, AnEdgePulledPastTheViewGivesWayLikeARubberBandAndSpringsBack,
                            ClampedContentNeverShowsOutsideTheView,
                            InertiaKeepsTheSameShareOfTheSpeedAfterOneSecondAtAnyFrameRate,
                            AReleaseCarriesOnAtTheSpeedOfTheDrag,
                            TheValueChangedEventComesOnlyInFramesThatChangedSomething,
                            BarsFollowThePositionAndMoveTheContent,
                            AnExpandingViewportMakesRoomForTheBarOnlyWhileItIsNeeded);

} // namespace ScrollTest
