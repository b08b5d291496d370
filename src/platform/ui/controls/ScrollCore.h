// The scrolling core: one child rectangle (the content) moved inside a view rectangle by drags and
// the wheel, carried on by inertia after a release, pulled back by a spring when dragged past an
// edge (elastic) or never let past one (clamped), with up to two scrollbars kept in step both
// ways. It takes part in the layout pass: it can hide its bars when the content fits and stretch
// the viewport over the space of a hidden bar.
//
// Written once for every scroll view: the engine's standard ScrollView and the toolkit's own
// scroll rectangles derive from it and differ only in the scrollbars they take and in the names
// they show. The variants that estimate positions from recycled cells override the virtual steps.
//
// The frame: drags and the wheel arrive in the input stage; the per-frame step (inertia, the
// elastic return, the velocity estimate, the value-changed event) runs after all updates; the
// layout steps run in the canvas stage. Main thread only. The core owns its event; the content,
// viewport and bars are scene objects it only refers to.
#pragma once

#include "platform/core/base/Event.h"
#include "platform/math/Box.h"
#include "platform/math/Vector2.h"
#include "platform/ui/controls/ScrollTypes.h"
#include "platform/ui/events/UIEvents.h"
#include "platform/ui/rect/DrivenProperties.h"
#include "platform/ui/rect/LayoutInterfaces.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIComponent.h"
#include "platform/ui/rect/UIRectangle.h"

namespace Engine::UI {

class ScrollbarCore;

class ScrollCore : public UIComponent,
                   public ILayoutElement,
                   public ILayoutController,
                   public IRebuildElement,
                   public IPotentialDragReceiver,
                   public IBeginDragReceiver,
                   public IDragReceiver,
                   public IEndDragReceiver,
                   public IScrollReceiver {
public:
    // Raised with the normalised position whenever the position, the content or the view changed.
    using ScrollRectEvent = Event<Vector2>;

    // --- settings
    // The rectangle that is moved (none: the view does nothing).
    UIRectangle* Content() const { return m_Content.Get(); }
    // Moves another rectangle from the next drag, wheel or frame on; nothing is laid out anew.
    void SetContent(UIRectangle* content) { m_Content = content; }
    // Whether the content scrolls along x (default on).
    bool Horizontal() const { return m_Horizontal; }
    // Switches scrolling along x; a switched-off axis keeps the content where it is.
    void SetHorizontal(bool horizontal) { m_Horizontal = horizontal; }
    // Whether the content scrolls along y (default on).
    bool Vertical() const { return m_Vertical; }
    // Switches scrolling along y; a switched-off axis keeps the content where it is.
    void SetVertical(bool vertical) { m_Vertical = vertical; }
    // What happens at the view's edges (default elastic).
    MovementType Movement() const { return m_MovementType; }
    // Sets the edge behaviour from the next drag, wheel or frame on.
    void SetMovement(MovementType movement) { m_MovementType = movement; }
    // The smoothing time in seconds of the elastic return (default 0.1).
    float Elasticity() const { return m_Elasticity; }
    // Sets the elastic return's smoothing time (below 0.0001 s counts as 0.0001 s).
    void SetElasticity(float seconds) { m_Elasticity = seconds; }
    // Whether the content keeps moving after a release (default on).
    bool Inertia() const { return m_Inertia; }
    // Switches inertia; without it the speed drops to 0 in the next frame.
    void SetInertia(bool inertia) { m_Inertia = inertia; }
    // The share of the speed kept after one second of inertia (default 0.135).
    float DecelerationRate() const { return m_DecelerationRate; }
    // Sets the share of the speed kept per second of inertia.
    void SetDecelerationRate(float rate) { m_DecelerationRate = rate; }
    // Units moved per unit of wheel movement (default 1).
    float ScrollSensitivity() const { return m_ScrollSensitivity; }
    // Sets the units moved per unit of wheel movement.
    void SetScrollSensitivity(float sensitivity) { m_ScrollSensitivity = sensitivity; }
    // The view rectangle; none means the component's own rectangle.
    UIRectangle* Viewport() const { return m_Viewport.Get(); }
    // Sets the view; the view is looked up again and the layout redone.
    void SetViewport(UIRectangle* viewport);
    // When the horizontal bar shows (default permanent).
    ScrollbarVisibility HorizontalScrollbarVisibility() const { return m_HorizontalScrollbarVisibility; }
    // Sets when the horizontal bar shows; the bars and the layout are looked at anew.
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility visibility);
    // When the vertical bar shows (default permanent).
    ScrollbarVisibility VerticalScrollbarVisibility() const { return m_VerticalScrollbarVisibility; }
    // Sets when the vertical bar shows; the bars and the layout are looked at anew.
    void SetVerticalScrollbarVisibility(ScrollbarVisibility visibility);
    // The gap between an expanded viewport and a visible horizontal bar (default 0).
    float HorizontalScrollbarSpacing() const { return m_HorizontalScrollbarSpacing; }
    // Sets the gap; the layout is redone.
    void SetHorizontalScrollbarSpacing(float spacing);
    // The gap between an expanded viewport and a visible vertical bar (default 0).
    float VerticalScrollbarSpacing() const { return m_VerticalScrollbarSpacing; }
    // Sets the gap; the layout is redone.
    void SetVerticalScrollbarSpacing(float spacing);
    // The event raised with the normalised position in frames where something changed.
    ScrollRectEvent& ValueChanged() { return m_OnValueChanged; }

    // --- state
    // The view: the viewport, else the own rectangle (looked up once and kept).
    UIRectangle* ViewRect();
    // The content's speed in units a second.
    Vector2 Velocity() const { return m_Velocity; }
    // Sets the speed directly (inertia carries it on from the next frame).
    void SetVelocity(Vector2 velocity) { m_Velocity = velocity; }
    // True between a primary-button drag's begin and its end.
    bool IsDragging() const { return m_Dragging; }

    // --- the normalised position: 0 at the left or bottom end, 1 at the right or top end
    // Both axes, from fresh bounds; beyond 0..1 while the content is pulled past an edge.
    Vector2 NormalizedPosition();
    // Sets x first, then y (see SetNormalizedPosition(value, axis)).
    void SetNormalizedPosition(Vector2 position);
    // Where the view sits along x, from fresh bounds.
    float HorizontalNormalizedPosition() { return GetNormalizedPosition(0); }
    // Moves the content to a horizontal normalised position (the horizontal bar's listener).
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    // Where the view sits along y, from fresh bounds.
    float VerticalNormalizedPosition() { return GetNormalizedPosition(1); }
    // Moves the content to a vertical normalised position (the vertical bar's listener).
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // --- operations
    // Moves the content's local position so that the view sits at the normalised value on the
    // axis; nothing (not even the velocity) changes when that moves it by 0.01 or less, so a
    // value that is not a number leaves the content in place. Axis 0 or 1; an axis beyond 2
    // raises IndexOutOfRangeException.
    virtual void SetNormalizedPosition(float value, int axis);
    // Moves the content to an anchored position, keeping the axes that do not scroll; the bounds
    // follow. Nothing when it is there already.
    virtual void SetContentAnchoredPosition(Vector2 position);
    // Stops the content's motion.
    virtual void StopMovement() { m_Velocity = Vector2::zero(); }
    // Enabled on an active object and with content.
    virtual bool IsActive() const;
    // Asks for a layout rebuild of the own rectangle (when active).
    void SetDirty();
    // Also looks up the bars and the view's layout again in the next rebuild pass (when active).
    void SetDirtyCaching();

    // --- pointer and wheel (the event system calls these; other components may forward to them)
    // A primary press stops the content's motion.
    void OnPotentialDrag(PointerEvent& e) override;
    // A primary drag takes the content from where the pointer is in the view (pressing camera).
    void OnBeginDrag(PointerEvent& e) override;
    // Moves the content with the pointer, against the rubber band past an edge (elastic) or not
    // past it (clamped); a pointer whose ray misses the view is dropped.
    void OnDrag(PointerEvent& e) override;
    // A primary drag ends; inertia or the spring takes over in the per-frame step.
    void OnEndDrag(PointerEvent& e) override;
    // Moves the content by the wheel (x, −y) times the sensitivity; a one-axis view takes the
    // larger part on its axis. No speed is given.
    void OnScroll(PointerEvent& e) override;

    // --- layout: a scroll view never sways its parent's layout, and it lays out its viewport
    // Nothing to compute; every size answers none (-1), at priority -1.
    void ComputeLayoutInput(int) override {}
    float MinSize(int) const override { return -1.0f; }
    float PreferredSize(int) const override { return -1.0f; }
    float FlexibleSize(int) const override { return -1.0f; }
    int LayoutPriority() const override { return -1; }
    // The horizontal step stretches the viewport over hidden bars; the vertical one lays the bars.
    void SetLayout(int axis) override;
    // It places its children (the viewport and the bars).
    LayoutScope ControlScope() const override { return LayoutScope::Children; }

    // --- the rebuild pass
    // The component itself takes part.
    Object* RebuildOwner() override { return this; }
    // Before the layout: looks up the bars; after it: takes up the new bounds.
    void Rebuild(RebuildStage stage) override;

    // Lists the content, viewport and bars for a copied tree.
    void VisitReferences(ReferenceVisitor& visitor) override;

protected:
    ScrollCore() = default;
    // A copy has the settings and the references (remapped into a copied tree); its event starts
    // with no listeners, so that a copied view does not report to the original's listeners.
    ScrollCore(const ScrollCore& other);

    void OnEnable() override;
    void OnDisable() override;
    // The per-frame step: the elastic return, inertia, the velocity estimate while dragging, the
    // value-changed event and the bars' visibility.
    void OnAfterUpdates() override;
    void OnRectangleSizeChanged() override { SetDirty(); }

    // The bars, as the derived views type them.
    ScrollbarCore* HorizontalBar() const { return m_HorizontalScrollbar.Get(); }
    ScrollbarCore* VerticalBar() const { return m_VerticalScrollbar.Get(); }
    // Stores a bar for the axis (0: x, 1: y), moving this view's listener from the old bar to it.
    void AssignScrollbar(int axis, ScrollbarCore* bar);

    // --- the steps of the model, for variants to override or call
    // The normalised position along the axis, from fresh bounds.
    virtual float GetNormalizedPosition(int axis);
    // Sets the bars' values to the normalised position (with notification); the handles keep the
    // size they have. The offset is the current correction into the view (unused here).
    virtual void UpdateScrollbars(Vector2 offset);
    // Shows or hides each bar as its visibility setting says (vertical first).
    virtual void UpdateScrollbarVisibility();
    // The view box and the content box (at least view-sized), in the view's space.
    void UpdateBounds();
    // The content's box from its world corners, in the view's space (empty without content).
    Box GetBounds();
    // The correction that brings the content, moved by delta, back into the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    // Remembers the position and boxes the value-changed event was last considered with.
    void UpdatePrevData();
    // Runs a forced canvas update when no layout pass has happened since enable (and none runs).
    void EnsureLayoutHasRebuilt();
    // Looks up the bar rectangles and whether each bar takes part in stretching the viewport.
    void UpdateCachedData();
    // Whether the content needs scrolling along x (always at design time).
    bool HScrollingNeeded() const;
    bool VScrollingNeeded() const;
    // Lays each bar across the view, leaving room for the other one when it shows.
    void UpdateScrollbarLayout();

    // --- settings
    Ref<UIRectangle> m_Content;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;
    Ref<UIRectangle> m_Viewport;
    Ref<ScrollbarCore> m_HorizontalScrollbar;
    Ref<ScrollbarCore> m_VerticalScrollbar;
    ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float m_HorizontalScrollbarSpacing = 0.0f;
    float m_VerticalScrollbarSpacing = 0.0f;
    ScrollRectEvent m_OnValueChanged;

    // --- run-time state
    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    Ref<UIRectangle> m_ViewRect;
    Box m_ContentBounds;
    Box m_ViewBounds;
    Vector2 m_Velocity;
    bool m_Dragging = false;
    Vector2 m_PrevPosition;
    Box m_PrevContentBounds;
    Box m_PrevViewBounds;
    bool m_HasRebuiltLayout = false;
    bool m_HSliderExpand = false;
    bool m_VSliderExpand = false;
    float m_HSliderHeight = 0.0f;
    float m_VSliderWidth = 0.0f;
    Ref<UIRectangle> m_HorizontalScrollbarRect;
    Ref<UIRectangle> m_VerticalScrollbarRect;
    DrivenPropertiesRecord m_Tracker;

private:
    // The view's box from its rectangle, depth 0.
    Box ViewBox();
    // The bars' listeners on and off.
    void ListenToScrollbars();
    void StopListeningToScrollbars();
};

} // namespace Engine::UI
