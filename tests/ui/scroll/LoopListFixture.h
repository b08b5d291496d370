// A recycling list on a manual clock for the list suites: a 600 x 800 vertical list in the middle
// of a 1080 x 1920 screen (an overlay: world units are screen pixels), its content stacking rows
// 100 high (or a grid of several cells a row), a template named "Item", and drags given as
// pointer events to the list's receivers. A probe subclass opens the list's row operations.
#pragma once

#include "platform/ui/UIFixture.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/events/UIEvents.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/GridLayoutGroup.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "services/FreshDevice.h"
#include "ui/scroll/CVerticalLoopScrollRect.h"

#include <functional>
#include <string>
#include <vector>

namespace LoopListTest {

using namespace UITest;
using Engine::Box;
using Engine::UI::PointerEvent;
using ZK_UIFramework::UI::CLoopScrollRect;
using ZK_UIFramework::UI::CVerticalLoopScrollRect;

// A vertical list with its row operations and its page-stop position open to the tests. The page
// stop brings the nearest row's top edge onto the view's top edge.
class ProbeList : public CVerticalLoopScrollRect {
public:
    using CLoopScrollRect::DeleteItemAtEnd;
    using CLoopScrollRect::DeleteItemAtStart;
    using CLoopScrollRect::NameForIndex;
    using CLoopScrollRect::NewItemAtEnd;
    using CLoopScrollRect::NewItemAtStart;
    bool snapToRows = false;
    Engine::Vector2 GetPageStopPosition() override
    {
        if (!snapToRows) return CVerticalLoopScrollRect::GetPageStopPosition();
        const float y = Content()->AnchoredPosition().y;
        const float row = 100.0f;
        return {0.0f, std::round(y / row) * row - y};
    }
};

struct ListOptions {
    int totalCount = 1000;
    int perRow = 1; // more than 1: a grid with that many columns
    float viewHeight = 800.0f;
    bool reverse = false;
    bool fill = true; // RefillCells once built
};

class LoopListScene : public UILoopTest {
protected:
    static constexpr float RowHeight = 100.0f;
    static constexpr Engine::Vector2 ViewCentre{540, 960};

    ServicesTest::FreshDevice device;
    UIRectangle* screen = MakeScreen({1080, 1920});
    UIRectangle* listRect = nullptr;
    UIRectangle* content = nullptr;
    SceneObject* item = nullptr;
    ProbeList* list = nullptr;
    CLoopScrollRect* current = nullptr; // the list the helpers below look at (the last built)
    std::vector<int> bound;             // indices the update callback was given, in order
    std::vector<std::string> recycled;

    // A list set up as a scene would be: its children first, the component attached while the
    // object is inactive, then activated (which wires it) and given its template and data.
    void Build(const ListOptions& options = {})
    {
        listRect = MakeRect("list", screen);
        listRect->SetSizeDelta({600, options.viewHeight});
        listRect->Owner()->SetActiveSelf(false);
        content = MakeRect("Content", listRect);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        if (options.perRow > 1) {
            auto* grid = content->Owner()->AttachComponent<Engine::UI::GridLayoutGroup>();
            grid->SetCellSize({600.0f / options.perRow, RowHeight});
            grid->SetConstraint(Engine::UI::GridConstraint::FixedColumnCount);
            grid->SetConstraintCount(options.perRow);
        } else {
            auto* stack = content->Owner()->AttachComponent<Engine::UI::VerticalLayoutGroup>();
            stack->SetForceExpandChildren(1, false);
        }
        content->Owner()->AttachComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
            Engine::UI::FitMode::PreferredSize);
        UIRectangle* itemRect = MakeRect("Item", listRect);
        itemRect->SetSizeDelta({600, RowHeight});
        itemRect->Owner()->AttachComponent<Engine::UI::LayoutElement>()->SetPreferredSize(1, RowHeight);
        item = itemRect->Owner();

        list = listRect->Owner()->AttachComponent<ProbeList>();
        current = list;
        listRect->Owner()->SetActiveSelf(true);
        list->itemTemplate = item;
        list->totalCount = options.totalCount;
        list->reverseDirection = options.reverse;
        list->itemUpdateCallback = ZK_UIFramework::UI::CallBackFunction::FromCallable(
            [this](SceneObject*, int index) { bound.push_back(index); });
        list->itemRecycleCallback = ZK_UIFramework::UI::RecycleBackFunction::FromCallable(
            [this](SceneObject* cell) { recycled.push_back(cell->Name()); });
        Frame();
        if (options.fill) {
            list->RefillCells();
            Frame();
        }
    }

    // --- pointers, straight to the current list's receivers
    static PointerEvent PointerAt(Engine::Vector2 at)
    {
        PointerEvent e(nullptr);
        e.position = at;
        e.pressPosition = at;
        return e;
    }
    void BeginDrag(Engine::Vector2 at)
    {
        PointerEvent e = PointerAt(at);
        current->OnPotentialDrag(e);
        current->OnBeginDrag(e);
    }
    void DragTo(Engine::Vector2 at)
    {
        PointerEvent e = PointerAt(at);
        current->OnDrag(e);
    }
    void EndDrag(Engine::Vector2 at)
    {
        PointerEvent e = PointerAt(at);
        current->OnEndDrag(e);
    }
    void Run(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }

    // --- what the list shows
    SceneObject* ContentObject() const { return content->Owner(); }
    SceneObject* Cache() const { return current->RootCache(); }
    int CellObjects() const { return ContentObject()->ChildCount() + (Cache() ? Cache()->ChildCount() : 0); }
    // The data index in a cell's name (the digits after the first underscore).
    static int IndexOf(const SceneObject* cell)
    {
        const std::string& name = cell->Name();
        return std::stoi(name.substr(name.find('_') + 1));
    }
    std::vector<int> ShownIndices() const
    {
        std::vector<int> indices;
        for (const auto& cell : ContentObject()->Children()) indices.push_back(IndexOf(cell.get()));
        return indices;
    }
    static std::vector<int> Range(int first, int endExclusive)
    {
        std::vector<int> r;
        for (int i = first; i < endExclusive; ++i) r.push_back(i);
        return r;
    }
    float ViewTop() const { return listRect->WorldCorners()[1].y; }
    float ViewBottom() const { return listRect->WorldCorners()[0].y; }
    // The world y of a content child's top edge.
    static float TopOf(const SceneObject* cell) { return UIRectangle::Of(cell)->WorldCorners()[1].y; }
    static float BottomOf(const SceneObject* cell) { return UIRectangle::Of(cell)->WorldCorners()[0].y; }
    // How far a list of single rows has scrolled from index 0's top: unlike the anchored position
    // it does not jump when rows are recycled.
    float Scrolled() const { return content->AnchoredPosition().y + current->itemTypeStart * RowHeight; }
    // The cell showing the index, or null.
    SceneObject* CellFor(int index) const
    {
        const int at = index - current->itemTypeStart;
        return at >= 0 && at < ContentObject()->ChildCount() ? ContentObject()->Child(at) : nullptr;
    }
};

// Collects the log lines written while it lives.
class LogLines {
public:
    LogLines()
    {
        id_ = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
            lines.push_back({message, type});
        });
    }
    ~LogLines() { Engine::Debug::RemoveLogHook(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    struct Line {
        std::string message;
        Engine::LogType type;
    };
    std::vector<Line> lines;
    int Count(const std::string& message) const
    {
        int n = 0;
        for (const Line& l : lines) n += l.message == message;
        return n;
    }

private:
    int id_ = 0;
};

} // namespace LoopListTest
