// A pager scene for the page scroll's suite: a fresh 360 x 640 device, an overlay canvas with a
// ray caster and an event system on a scripted source, a horizontal standard scroll view of
// 300 x 400 whose content stretches over it, a row of page images in the content, and the page
// scroll on the view's object, set up as a scene does it (settings given while inactive).
#pragma once

#include "platform/ui/UIFixture.h"

#include "platform/core/SceneObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/events/CanvasRayCaster.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "services/FreshDevice.h"
#include "ui/scroll/CPageScroll.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PageScrollTest {

using namespace UITest;
using Engine::ScriptedInput;
using Engine::UI::ScrollView;
using ZK_UIFramework::UI::CPageScroll;
using ZK_UIFramework::UI::PageBackFunction;

inline constexpr float PageWidth = 300;
inline constexpr float PageHeight = 400;
// where the view's lower-left corner is on the screen
inline constexpr float ViewLeft = 30;
inline constexpr float ViewBottom = 120;

class PageScrollLoopTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    UIRectangle* canvasRect = nullptr;
    UIRectangle* viewRect = nullptr;
    UIRectangle* content = nullptr;
    ScrollView* view = nullptr;
    CPageScroll* pager = nullptr;
    std::vector<int> reported; // what the page-changed callback was told

    void SetUp() override
    {
        device->SetScreenSize(360, 640);
        canvasRect = MakeRect("Canvas");
        canvasRect->Owner()->AttachComponent<Engine::UI::Canvas>();
        canvasRect->Owner()->AttachComponent<Engine::UI::CanvasRayCaster>();
        auto* events = SceneObject::Create("EventSystem")->AttachComponent<Engine::UI::EventSystem>();
        events->SetInputSource(input);
    }

    // The pager over `pages` page images; `configure` gives the page scroll's settings before its
    // object is activated.
    // A vertical pager stacks its pages upwards from the bottom.
    void Build(int pages, const std::function<void(CPageScroll*)>& configure = {}, bool vertical = false)
    {
        viewRect = Place("pager", {ViewLeft, ViewBottom}, {PageWidth, PageHeight}, canvasRect);
        viewRect->Owner()->SetActiveSelf(false);
        view = viewRect->Owner()->AttachComponent<ScrollView>();
        view->SetHorizontal(!vertical);
        view->SetVertical(vertical);
        content = MakeRect("content", viewRect);
        content->SetAnchors({0, 0}, {1, 1});
        content->SetPivot(vertical ? Vector2{0.5f, 0} : Vector2{0, 0.5f});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        view->SetContent(content);
        for (int i = 0; i < pages; ++i) {
            UIRectangle* page = MakeRect("page " + std::to_string(i), content);
            page->SetAnchors(vertical ? Vector2{0.5f, 0} : Vector2{0, 0.5f},
                             vertical ? Vector2{0.5f, 0} : Vector2{0, 0.5f});
            page->SetSizeDelta({100, 100}); // the pager sizes them
            page->Owner()->AttachComponent<Engine::UI::Image>();
        }
        pager = viewRect->Owner()->AttachComponent<CPageScroll>();
        if (configure) configure(pager);
        viewRect->Owner()->SetActiveSelf(true);
        pager->SetPageChangedCallback(PageBackFunction::FromCallable([this](int page) { reported.push_back(page); }),
                                      0);
    }

    // A UI object with an image, its lower-left corner at `at` in the parent's lower-left space.
    static UIRectangle* Place(const std::string& name, Vector2 at, Vector2 size, UIRectangle* parent)
    {
        UIRectangle* rect = MakeRect(name, parent);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        rect->Owner()->AttachComponent<Engine::UI::Image>();
        return rect;
    }

    UIRectangle* Page(int i) const { return UIRectangle::Of(content->Owner()->Child(i)); }
    float ContentX() const { return content->LocalPosition().x; }
    // The content's x at which page i is shown: each page is a page and a gap further left.
    float ShownAt(int i, int gap = 10) const
    {
        return PagePositionOrigin() - static_cast<float>(i) * (PageWidth + gap);
    }
    // The content's x with its left edge on the view's left edge.
    float PagePositionOrigin() const { return viewRect->GetRect().XMin(); }

    // Runs frames until the queued input was read.
    void RunScript()
    {
        Engine::UI::RebuildRegistry::ForceUpdate();
        while (input->HasPendingActions()) Frame();
    }
    // A drag from the middle of the view, `distance` to the left (negative: to the right) after
    // the pointer passed the drag threshold, in `frames` equal steps, released at once.
    void Swipe(float distance, int frames)
    {
        const Vector2 press{ViewLeft + PageWidth * 0.5f, ViewBottom + PageHeight * 0.5f};
        const float sign = distance >= 0 ? -1.0f : 1.0f;
        input->Press(press);
        input->Wait(1);
        Vector2 at = press + Vector2{sign * Engine::UI::EventSystem::DefaultDragThreshold, 0};
        input->MoveTo(at); // the drag begins here
        for (int i = 0; i < frames; ++i) {
            input->Wait(1);
            at = at + Vector2{-distance / static_cast<float>(frames), 0};
            input->MoveTo(at);
        }
        input->Wait(1);
        input->Release();
        RunScript();
    }
    // Lets a glide finish (a few seconds of frames).
    void Settle(int frames = 240)
    {
        for (int i = 0; i < frames; ++i) Frame();
    }
};

} // namespace PageScrollTest
