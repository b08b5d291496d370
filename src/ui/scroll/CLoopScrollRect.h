// The recycling list: a scroll rect whose content never holds more cells than cover the view plus
// a margin. As the content moves, rows that left the view by more than `threshold` are parked in
// a cache object ("root_cache", beside the content and far outside the view) and the rows that
// come into view are taken from that cache, or copied from a template, and bound to their data
// index by the game module's callback. The content's children are always the cells for the data
// indices [itemTypeStart, itemTypeEnd) in sibling order; any number of items is shown with a
// handful of scene objects, and cells are never destroyed.
//
// The content carries a vertical, horizontal or grid layout group that stacks the cells along
// the axis, and a size fitter so that it follows them. The axis comes from the subclasses (the
// vertical and horizontal lists), which give the three axis operations and the recycling step.
//
// The files: this header; CLoopScrollRectCells.cpp (the cell cache: templates, names, parking);
// CLoopScrollRectRows.cpp (a row added or removed at either end, the recycling passes);
// CLoopScrollRectFill.cpp (refill, refresh, count changes); CLoopScrollRectScrolling.cpp (bounds,
// drags, the per-frame step, the estimated scrollbars); CLoopScrollRectNavigation.cpp (scroll to
// a cell, focus an index); CLoopScrollRectPageSnap.cpp (the page-snap glide);
// CLoopScrollRectWiring.cpp (the concrete lists' wiring from their children's names).
//
// Main thread only. The list refers to its content, templates and cache; it owns none of them.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/controls/ScrollCore.h"
#include "platform/ui/controls/Scrollbar.h"
#include "platform/ui/layout/GridLayoutGroup.h"
#include "ui/scroll/LoopScrollCallbacks.h"

#include <functional>
#include <string>
#include <vector>

namespace ZK_UIFramework::UI {

class CLoopScrollRect : public Engine::UI::ScrollCore {
public:
    using MovementType = Engine::UI::MovementType;
    using ScrollbarVisibility = Engine::UI::ScrollbarVisibility;
    using ScrollRectEvent = Engine::UI::ScrollCore::ScrollRectEvent;

    // --- the game module's settings and the cell window (set and read directly)
    // The current template: new cells are copies of it and its name prefixes theirs.
    Engine::Ref<Engine::SceneObject> itemTemplate;
    // The templates the select callback chooses from by name.
    std::vector<Engine::Ref<Engine::SceneObject>> itemTemplates;
    // Page-snap mode: a fling glides the nearest cell onto the page anchor.
    bool isPageScrollMode = false;
    // Seconds over which a page snap closes the remaining distance.
    float pageScrollDuration = 3.0f;
    bool isPageScrolling = false;
    bool isPageFinished = true;
    // Target of the running page snap (only y is used).
    Engine::Vector2 pageStopPosition;
    float pageScrollTime = 0.0f;
    // The current motion was started by a drag.
    bool isDragScroll = false;
    // A page snap that a drag started is running.
    bool isDragPageIn = false;
    // Number of cells made so far; numbers the cell names.
    int _cacheIndex = 0;
    CallBackFunction itemUpdateCallback;
    RecycleBackFunction itemRecycleCallback;
    // When not set, every cell is a copy of itemTemplate.
    SelectBackFunction itemSelectCallback;
    PageBackFunction pageSelectedCallback;
    // Number of data items; negative: unbounded in both directions.
    int totalCount = 0;
    // Fill from the last index backwards.
    bool reverseDirection = false;
    // Factor on the rubber band of a drag past an edge.
    float rubberScale = 1.0f;
    // How far a row must be outside the view before it is parked; only grows.
    float threshold = 0.0f;
    // Data index of the first content child, and one past that of the last.
    int itemTypeStart = 0;
    int itemTypeEnd = 0;
    // Set by the subclass: -1 vertical, +1 horizontal.
    int directionSign = 0;
    float lastDistanceForPageStop = 0.0f;

    // --- layout values of the content, read once
    // The spacing along the axis of the content's layout group (0 without one).
    float contentSpacing();
    // The leading padding of the content's layout group (left when scrolling along x, else top).
    int contentPadding();
    // Cells per row: the grid's constraint count, else 1. Read again after ResetData.
    int contentConstraintCount();

    // --- the scroll rect's settings under the toolkit's names (see ScrollCore.h for each)
    Engine::UI::UIRectangle* content() const { return Content(); }
    void content(Engine::UI::UIRectangle* rect) { SetContent(rect); }
    bool horizontal() const { return Horizontal(); }
    void horizontal(bool value) { SetHorizontal(value); }
    bool vertical() const { return Vertical(); }
    void vertical(bool value) { SetVertical(value); }
    MovementType movementType() const { return Movement(); }
    void movementType(MovementType value) { SetMovement(value); }
    bool inertia() const { return Inertia(); }
    void inertia(bool value) { SetInertia(value); }
    Engine::UI::UIRectangle* viewport() const { return Viewport(); }
    // Sets the view and redoes the cached data and the layout.
    void viewport(Engine::UI::UIRectangle* rect) { SetViewport(rect); }
    Engine::UI::Scrollbar* horizontalScrollbar() const { return static_cast<Engine::UI::Scrollbar*>(HorizontalBar()); }
    // Moves this list's listener from the old bar to the new one.
    void horizontalScrollbar(Engine::UI::Scrollbar* bar) { AssignScrollbar(0, bar); }
    Engine::UI::Scrollbar* verticalScrollbar() const { return static_cast<Engine::UI::Scrollbar*>(VerticalBar()); }
    // Moves this list's listener from the old bar to the new one.
    void verticalScrollbar(Engine::UI::Scrollbar* bar) { AssignScrollbar(1, bar); }
    void horizontalScrollbarVisibility(ScrollbarVisibility value) { SetHorizontalScrollbarVisibility(value); }
    void verticalScrollbarVisibility(ScrollbarVisibility value) { SetVerticalScrollbarVisibility(value); }
    ScrollRectEvent& onValueChanged() { return m_OnValueChanged; }
    Engine::Vector2 velocity() const { return Velocity(); }
    void velocity(Engine::Vector2 value) { SetVelocity(value); }
    // The vertical bar's handle follows the visible share (else it is 0).
    bool m_IsVerticalScrollbarRect = true;
    bool m_IsHorizontalScrollbarRect = true;

    // --- run-time state, read and written directly
    bool Dragging() const { return m_Dragging; }
    void Dragging(bool value) { m_Dragging = value; }
    Engine::Box ViewBounds() const { return m_ViewBounds; }
    void ViewBounds(Engine::Box value) { m_ViewBounds = value; }
    Engine::Vector2 PrevPosition() const { return m_PrevPosition; }
    void PrevPosition(Engine::Vector2 value) { m_PrevPosition = value; }
    Engine::Vector2 ContentStartPosition() const { return m_ContentStartPosition; }
    void ContentStartPosition(Engine::Vector2 value) { m_ContentStartPosition = value; }
    // The cache object that holds parked cells (none before Init).
    Engine::SceneObject* RootCache() const { return _rootCache.Get(); }
    // True while a scroll-to-cell or scroll-to-page routine runs.
    bool IsScrollingToCell() const { return _isScrollingToCell; }
    // A focus request kept for the next enable (-1: none).
    int FocusRequest() const { return m_FocusTo; }

    // --- fill operations (all do nothing while the application is not running)
    // Rebuilds the cells so that the list starts at data index offset; fills the given length
    // along the axis, or the view's when it is 0 or less. Needs a template.
    void RefillCells(int offset = 0, float viewprotSize = 0.0f);
    // Rebuilds the cells so that the list ends offset items before the end of the data, its last
    // cell flush with the view's far edge. Needs a template.
    void RefillCellsFromEnd(int offset = 0);
    // Rebinds the present cells from index (-1: the current start), parking those past the data,
    // and adds rows until endIndex when that is more than there are cells. Only while active.
    void RefreshCells(int index = -1, int endIndex = -1);
    // Rebinds the present cells from the current start, parking those past the data.
    void RefreshCellsAtStart();
    // Changes totalCount (-1 keeps it) and updates the cells: refilled from the end (toEnd), or
    // focused on the current start, or rebound.
    void RefreshCount(int count = -1, bool toEnd = false, bool conType = false);
    // Parks every cell and sets the window and the count to 0.
    void ClearCells();
    // Reads the cells per row again at the next use.
    void ResetData() { m_ContentConstraintCount = 0; }
    // Makes the cache object when there is none (needs content).
    virtual void Init();

    // --- navigation
    // Scrolls at speed units a second until the cell's leading edge is on the view's leading edge
    // (or the end of the data shows). A drag pauses it. Logs and does nothing for an index outside
    // the data or a speed of 0 or less.
    void SrollToCell(int index, float speed);
    // Refills at once so that the index is shown (from the leading edge when enough rows follow,
    // else the last rows flush with the far edge).
    void FocusTo(int index);
    // Rebinds the cells on the index's row without scrolling; an inactive list does it on enable.
    void FocusToIndex(int index);
    // The shift that would bring the nearest cell onto the page anchor; none here.
    virtual Engine::Vector2 GetPageStopPosition() { return Engine::Vector2::zero(); }
    // The box, in the view's space, of the present cell for the index; empty when not present.
    Engine::Box GetBounds4Item(int index);

    // --- scroll rect overrides
    // Moves the content as a scroll rect does, then recycles rows for the new position.
    void SetContentAnchoredPosition(Engine::Vector2 position) override;
    // Moves the content so that the estimated position on the axis is value (0 top or left, 1
    // bottom or right); nothing without cells or when it moves by 0.01 or less.
    void SetNormalizedPosition(float value, int axis) override;
    using ScrollCore::SetNormalizedPosition;
    // A drag: as a scroll rect's, with the page-snap flags and the rubber scale.
    void OnBeginDrag(Engine::UI::PointerEvent& e) override;
    void OnDrag(Engine::UI::PointerEvent& e) override;
    void OnEndDrag(Engine::UI::PointerEvent& e) override;
    // The flexible width is flexibleWidth on x; every other size answers none (-1).
    float FlexibleSize(int axis) const override { return axis == 0 ? m_FlexibleWidth : -1.0f; }
    float flexibleWidth() const { return m_FlexibleWidth; }
    void flexibleWidth(float value) { m_FlexibleWidth = value; }

    // Gives the component of type T on the object, adding one when there is none and add is set.
    template <class T>
    static T* FindComponent(Engine::SceneObject* object, bool add)
    {
        if (!object) return nullptr;
        T* found = object->FindComponent<T>();
        if (!found && add) found = object->AttachComponent<T>();
        return found;
    }

    // Lists the templates, the cache and the scroll rect's references for a copied tree.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    CLoopScrollRect() = default;
    CLoopScrollRect(const CLoopScrollRect& other) = default;

    // --- axis operations of the subclasses
    // The size of one cell along the axis, spacing included.
    virtual float GetSize(Engine::UI::UIRectangle* item) = 0;
    // The component of a vector along the axis.
    virtual float GetDimension(Engine::Vector2 vector) = 0;
    // The content shift for a distance along the axis.
    virtual Engine::Vector2 GetVector(float value) = 0;
    // The recycling step for the two boxes (copies); true when rows were added or removed.
    virtual bool UpdateItems(Engine::Box viewBounds, Engine::Box contentBounds) { return false; }

    // Wires the list from its children's names: templates, content, viewport and the bar of its
    // axis (vertical lists when vertical is set, else horizontal ones).
    void WireFromChildNames(bool vertical);

    // --- the cell cache
    // A cell for the index, from the cache or copied from a template, bound and placed last.
    virtual Engine::UI::UIRectangle* InstantiateNextItem(int itemIdx);
    // Parks the cell under the cache object (it stays active) and tells the recycle callback.
    virtual void RecycleItem(Engine::UI::UIRectangle* target);
    // Binds the cell to the index through the update callback.
    virtual void RefreshItem(Engine::UI::UIRectangle* target, int index);
    // Writes the index into a cell's name (every "_digits" becomes "_" + index).
    static std::string NameForIndex(const std::string& name, int index);
    // Parks every content child, first child first.
    void RecycleAllChildren();

    // --- rows at either end (each returns the size added or removed along the axis)
    float NewItemAtStart();
    float NewItemAtEnd();
    float DeleteItemAtStart();
    float DeleteItemAtEnd();
    // The recycling passes for a vertical (index grows downwards) or horizontal list.
    bool UpdateItemsVertical(const Engine::Box& view, const Engine::Box& content);
    bool UpdateItemsHorizontal(const Engine::Box& view, const Engine::Box& content);
    // The recycling passes on the edges of the view and the content along the list's growth.
    bool UpdateItemsAlong(float viewStart, float viewEnd, float contentStart, float contentEnd);
    // Moves the content, the drag start and the previous position by the same shift, so that the
    // cells already shown, a running drag and the velocity estimate see no jump.
    void ShiftContent(Engine::Vector2 shift);

    // --- scrolling
    // Fresh view and content boxes; with updateItems, recycles rows first (not at design time).
    void UpdateBounds(bool updateItems);
    using ScrollCore::UpdateBounds;
    float GetNormalizedPosition(int axis) override;
    void UpdateScrollbars(Engine::Vector2 offset) override;
    void UpdateScrollbarVisibility() override;
    // Sets only the bars' values to the normalised positions, leaving the handles' sizes.
    void UpdateScrollbarValuesOnly();
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override { Init(); }
    void OnAfterUpdates() override;

    // --- page snap (CLoopScrollRectPageSnap.cpp)
    // An elastic correction on y abandons a running glide; returns the offset left to correct.
    Engine::Vector2 AbandonPageSnapForCorrection(Engine::Vector2 offset);
    // The inertia of one axis in page-snap mode: a drag's fling on y decays until it is slow
    // enough to turn into a glide onto the nearest page; any other motion stops.
    void PageSnapInertia(int axis, Engine::Vector2& position, float dt);
    // One frame of the glide onto pageStopPosition.
    void StepPageGlide();

    // --- navigation routines (CLoopScrollRectNavigation.cpp)
    Engine::Routine ScrollToCellRoutine(int index, float speed);
    // How a scroll to a present cell measures what is left, and what ends it.
    struct CellScroll {
        // The distance along the axis still to go, from the view box and the cell's box.
        std::function<float(const Engine::Box& view, const Engine::Box& item)> presentOffset;
        // A drag ends the scroll (else it only pauses it).
        bool dragEnds = false;
        // Called once the scroll has ended by itself.
        std::function<void()> atEnd;
    };
    // Moves the content at speed towards the index until the cell is where `how` wants it or the
    // end of the data shows; _isScrollingToCell is true meanwhile.
    Engine::Routine ScrollRoutine(int index, float speed, CellScroll how);
    Engine::Routine FocusToIndexImplement(int index);
    // The view box from the view rectangle (centre and size).
    Engine::Box ViewRectBox();

    float m_ContentSpacing = -1.0f;
    Engine::Ref<Engine::UI::GridLayoutGroup> m_GridLayout;
    int m_ContentPadding = -1;
    int m_ContentConstraintCount = 0;
    int m_FocusTo = -1;
    Engine::Ref<Engine::SceneObject> _rootCache;
    bool _isScrollingToCell = false;
    float m_FlexibleWidth = -1.0f;
};

} // namespace ZK_UIFramework::UI
