// A scroll scene on a manual clock for the scroll suites: a 500 x 500 view in the middle of a
// 1080 x 1920 screen (an overlay: world units are screen pixels), a 1000 x 1000 content hung from
// the view's top-left corner, and drags given as pointer events to the view's receivers. The kit
// names the view and bar types, so that the engine's scroll view and the toolkit's scroll rect
// run the same cases.
#pragma once

#include "platform/ui/UIFixture.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/controls/ScrollCore.h"
#include "platform/ui/controls/ScrollbarCore.h"
#include "platform/ui/events/UIEvents.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "services/FreshDevice.h"

#include <string>

namespace ScrollTest {

using namespace UITest;
using Engine::UI::MovementType;
using Engine::UI::PointerEvent;
using Engine::UI::ScrollbarVisibility;

// Where the content's edges are against the view's: positive when the content's edge lies inside
// the view (empty space shows), negative when it reaches beyond.
struct Gaps {
    float left, right, top, bottom;
};

inline Gaps GapsOf(const UIRectangle* view, const UIRectangle* content)
{
    const auto v = view->WorldCorners(); // bottom-left, top-left, top-right, bottom-right
    const auto c = content->WorldCorners();
    return {c[0].x - v[0].x, v[2].x - c[2].x, v[2].y - c[2].y, c[0].y - v[0].y};
}

template <class Kit>
class ScrollScene : public UILoopTest {
protected:
    using View = typename Kit::View;
    using Bar = typename Kit::Bar;

    static constexpr Vector2 ViewCentre{540, 960};

    ServicesTest::FreshDevice device;
    UIRectangle* screen = MakeScreen({1080, 1920});
    UIRectangle* viewRect = nullptr;
    UIRectangle* content = nullptr;
    View* view = nullptr;

    void SetUp() override { BuildView({1000, 1000}); }

    // A fresh scroll view (the previous one is deactivated) whose own rectangle is the view.
    void BuildView(Vector2 contentSize)
    {
        if (viewRect) viewRect->Owner()->SetActiveSelf(false);
        viewRect = MakeRect("scroll", screen);
        viewRect->SetSizeDelta({500, 500});
        content = MakeRect("content", viewRect);
        HangFromTopLeft(content, contentSize);
        view = Kit::AddView(viewRect->Owner());
        view->SetContent(content);
        Frame();
    }
    static void HangFromTopLeft(UIRectangle* rect, Vector2 size)
    {
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition({0, 0});
    }

    // A bar on the view's right edge (or bottom edge for a horizontal one), 20 wide, with a
    // sliding area that fills it and a handle inside that.
    Bar* MakeBar(bool vertical, float size = 0.2f)
    {
        UIRectangle* barRect = MakeRect(vertical ? "vbar" : "hbar", viewRect);
        if (vertical) {
            barRect->SetAnchors({1, 0}, {1, 1});
            barRect->SetPivot({1, 0.5f});
            barRect->SetSizeDelta({20, 0});
        } else {
            barRect->SetAnchors({0, 0}, {1, 0});
            barRect->SetPivot({0.5f, 0});
            barRect->SetSizeDelta({0, 20});
        }
        barRect->SetAnchoredPosition({0, 0});
        UIRectangle* area = MakeRect("Sliding Area", barRect);
        area->SetAnchors({0, 0}, {1, 1});
        area->SetSizeDelta({0, 0});
        UIRectangle* handle = MakeRect("Handle", area);
        handle->SetSizeDelta({0, 0});
        Bar* bar = barRect->Owner()->template AttachComponent<Bar>();
        Kit::ConfigureSize(bar, size);
        bar->SetDirection(vertical ? Bar::Direction::BottomToTop : Bar::Direction::LeftToRight);
        bar->SetHandleRect(handle);
        return bar;
    }

    // --- pointers, straight to the view's receivers
    static PointerEvent PointerAt(Vector2 at)
    {
        PointerEvent e(nullptr);
        e.position = at;
        e.pressPosition = at;
        return e;
    }
    void BeginDrag(Vector2 at)
    {
        PointerEvent e = PointerAt(at);
        view->OnPotentialDrag(e);
        view->OnBeginDrag(e);
    }
    void DragTo(Vector2 at)
    {
        PointerEvent e = PointerAt(at);
        view->OnDrag(e);
    }
    void EndDrag(Vector2 at)
    {
        PointerEvent e = PointerAt(at);
        view->OnEndDrag(e);
    }
    void Wheel(Vector2 delta)
    {
        PointerEvent e = PointerAt(ViewCentre);
        e.scrollDelta = delta;
        view->OnScroll(e);
    }

    Gaps CurrentGaps() const { return GapsOf(viewRect, content); }
    // Runs frames for the seconds at 60 a second.
    void Run(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
};

} // namespace ScrollTest
