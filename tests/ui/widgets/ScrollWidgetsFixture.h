// A scene for the components that sit beside the standard scroll view: the event system's scene
// (an overlay canvas, one unit a pixel, scripted input under the manual clock) on a 1280 x 720
// screen, a scroll view without inertia over a plain graphic, and drags scripted in pixels. A
// drag begins 20 pixels from the press, so the content moves by exactly the pixels the pointer
// travels after that.
#pragma once

#include "platform/ui/events/EventsFixture.h"

#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/ui/controls/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ScrollWidgetsTest {

using namespace EventsTest;
using Engine::UI::ScrollView;

class ScrollWidgetsTestBase : public EventsLoopTest {
protected:
    static constexpr float ScreenW = 1280;
    static constexpr float ScreenH = 720;

    UIRectangle* viewRect = nullptr;
    ScrollView* view = nullptr;
    std::vector<std::string> errors;
    int hook = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error) errors.push_back(message);
    });

    ~ScrollWidgetsTestBase() override { Engine::Debug::RemoveLogHook(hook); }

    void SetUp() override
    {
        EventsLoopTest::SetUp();
        device->SetScreenSize(static_cast<int>(ScreenW), static_cast<int>(ScreenH));
    }

    // A scroll view over the area (lower-left corner and size in pixels), without inertia, and
    // its content: a rectangle anchored at the given point of the view, with that pivot, at 0.
    UIRectangle* MakeView(Rect area, Vector2 contentAnchor, bool withScrollView = true)
    {
        viewRect = Place("view", area);
        UIRectangle* content = MakeRect("content", viewRect);
        content->SetAnchors(contentAnchor, contentAnchor);
        content->SetPivot(contentAnchor);
        content->SetAnchoredPosition({0, 0});
        if (withScrollView) {
            view = viewRect->Owner()->AttachComponent<ScrollView>();
            view->SetContent(content);
            view->SetInertia(false);
        }
        return content;
    }
    // The middle of the view, in screen pixels.
    Vector2 ViewMiddle() const
    {
        const auto corners = viewRect->WorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    // Presses in the view, moves 20 pixels to begin the drag, then moves the content by
    // `along` in steps of at most 50 pixels, a frame each; the release is left to the caller.
    void DragBy(Vector2 along)
    {
        // pressed inside the view, as far from the middle as keeps the pointer near it
        const auto corners = viewRect->WorldCorners();
        Vector2 at = ViewMiddle() - along * 0.5f;
        at.x = std::clamp(at.x, corners[0].x + 30, corners[2].x - 30);
        at.y = std::clamp(at.y, corners[0].y + 30, corners[2].y - 30);
        const Vector2 begin = at + Vector2{along.x >= 0 ? 20.0f : -20.0f, 0};
        input->Press(at);
        input->Wait(1);
        input->MoveTo(begin);
        input->Wait(1);
        const float length = along.Magnitude();
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 50.0f)));
        for (int step = 1; step <= steps; ++step) {
            input->MoveTo(begin + along * (static_cast<float>(step) / steps));
            input->Wait(1);
        }
        RunScript();
    }
    // Releases the pointer in the next frame.
    void Release()
    {
        input->Release();
        RunScript();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) Frame();
    }
};

} // namespace ScrollWidgetsTest
