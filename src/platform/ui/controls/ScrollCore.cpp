// The scrolling core's steps; see ScrollCore.h and ScrollRules.h.
#include "platform/ui/controls/ScrollCore.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/services/Device.h"
#include "platform/ui/controls/ScrollRules.h"
#include "platform/ui/controls/ScrollbarCore.h"
#include "platform/ui/events/ScreenPoint.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>
#include <optional>

namespace Engine::UI {

using namespace ScrollRules;

namespace {

using BarListener = Callback<void(float)>;

// Builds the callback afresh from the view and the setter. Listeners are matched by identity, so a
// second call for the same view and axis yields one equal to the first; that is how StopListening
// finds it without the view storing it.
BarListener ListenerFor(ScrollCore* view, int axis)
{
    return axis == 0 ? BarListener(view, &ScrollCore::SetHorizontalNormalizedPosition)
                     : BarListener(view, &ScrollCore::SetVerticalNormalizedPosition);
}

void Listen(ScrollbarCore* bar, const BarListener& listener)
{
    // Enabling the view and AssignScrollbar can both reach the same bar; without this test it
    // could hold the listener twice.
    if (bar && !bar->ValueChanged().HasListener(listener)) bar->ValueChanged().AddListener(listener);
}

void StopListening(ScrollbarCore* bar, const BarListener& listener)
{
    if (bar) bar->ValueChanged().RemoveListener(listener);
}

// Activates or deactivates the bar's object, writing only a change.
void ShowBar(ScrollbarCore* bar, bool show)
{
    SceneObject* object = bar->Owner();
    if (object && object->IsActiveSelf() != show) object->SetActiveSelf(show);
}

} // namespace

// The run-time members are left at their defaults: no speed, no drag, no finished layout, and an
// empty m_ViewRect, so the copy looks up its own view. A new setting has to be added to this list
// by hand, or copies silently get its default.
ScrollCore::ScrollCore(const ScrollCore& other)
    : UIComponent(other), m_Content(other.m_Content), m_Horizontal(other.m_Horizontal), m_Vertical(other.m_Vertical),
      m_MovementType(other.m_MovementType), m_Elasticity(other.m_Elasticity), m_Inertia(other.m_Inertia),
      m_DecelerationRate(other.m_DecelerationRate), m_ScrollSensitivity(other.m_ScrollSensitivity),
      m_Viewport(other.m_Viewport), m_HorizontalScrollbar(other.m_HorizontalScrollbar),
      m_VerticalScrollbar(other.m_VerticalScrollbar),
      m_HorizontalScrollbarVisibility(other.m_HorizontalScrollbarVisibility),
      m_VerticalScrollbarVisibility(other.m_VerticalScrollbarVisibility),
      m_HorizontalScrollbarSpacing(other.m_HorizontalScrollbarSpacing),
      m_VerticalScrollbarSpacing(other.m_VerticalScrollbarSpacing)
{
}

// A new reference setting has to be listed here as well as in the copy constructor, or a copied
// tree would go on referring to the original's object.
void ScrollCore::VisitReferences(ReferenceVisitor& visitor)
{
    visitor(m_Content);
    visitor(m_Viewport);
    visitor(m_HorizontalScrollbar);
    visitor(m_VerticalScrollbar);
    visitor(m_ViewRect);
    visitor(m_HorizontalScrollbarRect);
    visitor(m_VerticalScrollbarRect);
}

// --- settings

void ScrollCore::SetViewport(UIRectangle* viewport)
{
    m_Viewport = viewport;
    // the view is looked up again, or a new viewport would go unused behind the one kept
    m_ViewRect.Reset();
    SetDirtyCaching();
}

void ScrollCore::SetHorizontalScrollbarVisibility(ScrollbarVisibility visibility)
{
    m_HorizontalScrollbarVisibility = visibility;
    // UpdateCachedData derives the expand flags from this setting in the pre-layout stage, and
    // SetDirty alone would not ask for that stage.
    SetDirtyCaching();
}

void ScrollCore::SetVerticalScrollbarVisibility(ScrollbarVisibility visibility)
{
    m_VerticalScrollbarVisibility = visibility;
    SetDirtyCaching();
}

void ScrollCore::SetHorizontalScrollbarSpacing(float spacing)
{
    m_HorizontalScrollbarSpacing = spacing;
    // The layout steps read the spacing directly and no cached value depends on it, so no new
    // lookup is needed.
    SetDirty();
}

void ScrollCore::SetVerticalScrollbarSpacing(float spacing)
{
    m_VerticalScrollbarSpacing = spacing;
    SetDirty();
}

void ScrollCore::AssignScrollbar(int axis, ScrollbarCore* bar)
{
    Ref<ScrollbarCore>& slot = axis == 0 ? m_HorizontalScrollbar : m_VerticalScrollbar;
    // The listener must leave the old bar before the slot is overwritten; otherwise that bar would
    // go on moving this view. A null bar just empties the slot.
    const BarListener listener = ListenerFor(this, axis);
    StopListening(slot.Get(), listener);
    slot = bar;
    Listen(bar, listener);
    SetDirtyCaching();
}

UIRectangle* ScrollCore::ViewRect()
{
    if (!m_ViewRect) m_ViewRect = m_Viewport ? m_Viewport.Get() : Rectangle();
    return m_ViewRect.Get();
}

// The pointer handlers dereference m_Content on the strength of this test, so an override must
// keep the content check.
bool ScrollCore::IsActive() const { return IsActiveAndEnabled() && m_Content; }

void ScrollCore::SetDirty()
{
    if (!IsActive()) return;
    LayoutRebuild::MarkForRebuild(Rectangle());
}

void ScrollCore::SetDirtyCaching()
{
    if (!IsActive()) return;
    RebuildRegistry::RequestLayout(this);
    LayoutRebuild::MarkForRebuild(Rectangle());
}

// --- life cycle

void ScrollCore::OnEnable()
{
    ListenToScrollbars();
    RebuildRegistry::RequestLayout(this);
    // the layout steps must run once for a viewport to be stretched over a hidden bar
    SetDirty();
}

void ScrollCore::OnDisable()
{
    RebuildRegistry::CancelLayout(this);
    StopListeningToScrollbars();
    // The next use after enabling then forces a canvas update through EnsureLayoutHasRebuilt,
    // unless a layout pass has run by that time.
    m_HasRebuiltLayout = false;
    m_Tracker.Clear();
    m_Velocity = Vector2::zero();
    LayoutRebuild::MarkForRebuild(Rectangle());
}

void ScrollCore::ListenToScrollbars()
{
    Listen(m_HorizontalScrollbar.Get(), ListenerFor(this, 0));
    Listen(m_VerticalScrollbar.Get(), ListenerFor(this, 1));
}

void ScrollCore::StopListeningToScrollbars()
{
    StopListening(m_HorizontalScrollbar.Get(), ListenerFor(this, 0));
    StopListening(m_VerticalScrollbar.Get(), ListenerFor(this, 1));
}

void ScrollCore::Rebuild(RebuildStage stage)
{
    // SetLayout reads the expand flags and bar sizes, so they are looked up before the layout.
    // Afterwards, UpdatePrevData records the new boxes, which keeps OnAfterUpdates from raising
    // the value-changed event for a change that the layout alone caused.
    if (stage == RebuildStage::PreLayout) UpdateCachedData();
    if (stage == RebuildStage::PostLayout) {
        UpdateBounds();
        UpdateScrollbars(Vector2::zero());
        UpdatePrevData();
        m_HasRebuiltLayout = true;
    }
}

void ScrollCore::EnsureLayoutHasRebuilt()
{
    // UpdateScrollbars notifies the bars' listeners before Rebuild sets the flag, so
    // SetNormalizedPosition can arrive here in the middle of a pass; the second test keeps a
    // forced update from starting inside the running one.
    if (!m_HasRebuiltLayout && !RebuildRegistry::IsRebuildingLayout()) RebuildRegistry::ForceUpdate();
}

// --- bounds

Box ScrollCore::ViewBox()
{
    UIRectangle* view = ViewRect();
    if (!view) return {};
    const Rect& r = view->GetRect();
    return Box({r.Center().x, r.Center().y, 0.0f}, {r.width, r.height, 0.0f});
}

Box ScrollCore::GetBounds()
{
    UIRectangle* content = m_Content.Get();
    UIRectangle* view = ViewRect();
    if (!content || !view) return {};
    // Going through world space brings any scale or rotation between the content and the view into
    // the box.
    std::array<Vector3, 4> corners = content->WorldCorners();
    for (Vector3& corner : corners) corner = view->WorldToLocalPoint(corner);
    return Box::Around(corners);
}

void ScrollCore::UpdateBounds()
{
    m_ViewBounds = ViewBox();
    m_ContentBounds = GetBounds();
    if (!m_Content) return;
    m_ContentBounds = AtLeastViewSized(m_ViewBounds, m_ContentBounds, m_Content->Pivot());
}

Vector2 ScrollCore::CalculateOffset(Vector2 delta) const
{
    // Works on the stored boxes, so UpdateBounds must have run since the content last moved, and
    // delta must be measured from the content's present anchored position.
    return OffsetIntoView(m_ViewBounds, m_ContentBounds, delta, m_MovementType, m_Horizontal, m_Vertical);
}

void ScrollCore::UpdatePrevData()
{
    m_PrevPosition = m_Content ? m_Content->AnchoredPosition() : Vector2::zero();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// --- positions

void ScrollCore::SetContentAnchoredPosition(Vector2 position)
{
    UIRectangle* content = m_Content.Get();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    // Locked axes are replaced before the comparison, so a move along them alone counts as no
    // move. With horizontal scrolling off and the content at (10, 20), a request for (50, 20)
    // becomes (10, 20) and returns.
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

float ScrollCore::GetNormalizedPosition(int axis)
{
    UpdateBounds();
    return ScrollRules::NormalizedPosition(m_ViewBounds, m_ContentBounds, axis);
}

Vector2 ScrollCore::NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

void ScrollCore::SetNormalizedPosition(Vector2 position)
{
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollCore::SetNormalizedPosition(float value, int axis)
{
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // an axis past 2 fails here, on the boxes; axis 2 fails below, on the velocity
    const float contentMin = ContentMinFor(m_ViewBounds, m_ContentBounds, value, axis);
    UIRectangle* content = m_Content.Get();
    if (!content) return;
    Vector3 local = content->LocalPosition();
    // The local position travels as far as the content's lower edge has to. With that edge at -50,
    // a wanted edge of -80 and a local position of 10, the target is 10 - 80 + 50 = -20.
    const float target = local[axis] + contentMin - m_ContentBounds.Min()[axis];
    // false for a value that is not a number: the content stays where it is
    if (!(std::fabs(local[axis] - target) > NormalizedMoveSlack)) return;
    local[axis] = target;
    content->SetLocalPosition(local);
    // Inertia would otherwise carry the content away from the position just set. The other axis
    // keeps its speed.
    m_Velocity[axis] = 0.0f;
    UpdateBounds();
}

// --- scrollbars

void ScrollCore::UpdateScrollbars(Vector2)
{
    // The notification comes back through this view's own listener. When the bar hands back the
    // value it was given, the target differs from the present place only by rounding, and the
    // slack in SetNormalizedPosition ends the call before it zeroes the speed.
    if (ScrollbarCore* bar = m_HorizontalScrollbar.Get()) bar->Set(HorizontalNormalizedPosition(), true);
    if (ScrollbarCore* bar = m_VerticalScrollbar.Get()) bar->Set(VerticalNormalizedPosition(), true);
}

bool ScrollCore::HScrollingNeeded() const
{
    if (!Device::Current().IsPlaying()) return true;
    return NeedsScrolling(m_ViewBounds, m_ContentBounds, 0);
}

bool ScrollCore::VScrollingNeeded() const
{
    if (!Device::Current().IsPlaying()) return true;
    return NeedsScrolling(m_ViewBounds, m_ContentBounds, 1);
}

void ScrollCore::UpdateScrollbarVisibility()
{
    auto update = [](ScrollbarCore* bar, ScrollbarVisibility visibility, bool axisEnabled, bool needed) {
        if (!bar) return;
        // A permanent bar shows whenever its axis may scroll, even if the content fits; any other
        // setting goes by need alone.
        ShowBar(bar, visibility == ScrollbarVisibility::Permanent ? axisEnabled : needed);
    };
    update(m_VerticalScrollbar.Get(), m_VerticalScrollbarVisibility, m_Vertical, VScrollingNeeded());
    update(m_HorizontalScrollbar.Get(), m_HorizontalScrollbarVisibility, m_Horizontal, HScrollingNeeded());
}

// --- layout

void ScrollCore::UpdateCachedData()
{
    UIRectangle* own = Rectangle();
    ScrollbarCore* hBar = m_HorizontalScrollbar.Get();
    ScrollbarCore* vBar = m_VerticalScrollbar.Get();
    m_HorizontalScrollbarRect = hBar ? hBar->Rectangle() : nullptr;
    m_VerticalScrollbarRect = vBar ? vBar->Rectangle() : nullptr;
    UIRectangle* view = ViewRect();
    UIRectangle* hRect = m_HorizontalScrollbarRect.Get();
    UIRectangle* vRect = m_VerticalScrollbarRect.Get();

    auto isChild = [own](const UIRectangle* rect) { return rect && rect->Parent() == own; };
    // Stretching places the view and bars relative to this component, so each must be its direct
    // child. Without a viewport the view is the component's own rectangle, which fails this test,
    // so the component never resizes itself.
    const bool viewIsChild = isChild(view);
    // A missing bar must not keep the other one from expanding; its own flag stays false through
    // the hRect test below.
    const bool hIsChild = !hRect || isChild(hRect);
    const bool vIsChild = !vRect || isChild(vRect);
    const bool allAreChildren = viewIsChild && hIsChild && vIsChild;
    m_HSliderExpand = allAreChildren && hRect &&
                      m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_VSliderExpand = allAreChildren && vRect &&
                      m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_HSliderHeight = hRect ? hRect->GetRect().height : 0.0f;
    m_VSliderWidth = vRect ? vRect->GetRect().width : 0.0f;
}

void ScrollCore::SetLayout(int axis)
{
    // The horizontal step settles both dimensions of the view, because the room for one bar can
    // make the other necessary. The vertical step relies on that result to lay the bars, and it
    // leaves the tracker uncleared so that the view's entry survives.
    if (axis != 0) {
        UpdateScrollbarLayout();
        m_ViewBounds = ViewBox();
        m_ContentBounds = GetBounds();
        return;
    }
    m_Tracker.Clear();
    UIRectangle* view = ViewRect();
    if (!view) return;
    auto rebuildContent = [this] {
        if (UIRectangle* content = m_Content.Get()) LayoutRebuild::RebuildNow(content);
    };
    auto recomputeBoxes = [this] {
        m_ViewBounds = ViewBox();
        m_ContentBounds = GetBounds();
    };
    if (m_HSliderExpand || m_VSliderExpand) {
        m_Tracker.Add(this, view,
                      DrivenProperties::Anchors | DrivenProperties::SizeDelta | DrivenProperties::AnchoredPosition);
        // the view fills this component, then gives up the space of each bar that shows
        view->SetAnchors(Vector2::zero(), Vector2::one());
        view->SetSizeDelta(Vector2::zero());
        view->SetAnchoredPosition(Vector2::zero());
        // The content's own layout may depend on the view's size, so it is rebuilt before the
        // boxes are read. Each need test below uses these boxes, which therefore have to be
        // refreshed after a resize.
        rebuildContent();
        recomputeBoxes();
    }
    if (m_VSliderExpand && VScrollingNeeded()) {
        // With the anchors at this component's corners, the size delta is the difference from its
        // size: a bar 17 wide and a spacing of 3 give -20, a view 20 narrower.
        view->SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->SizeDelta().y});
        rebuildContent();
        recomputeBoxes();
    }
    if (m_HSliderExpand && HScrollingNeeded()) {
        view->SetSizeDelta({view->SizeDelta().x, -(m_HSliderHeight + m_HorizontalScrollbarSpacing)});
        // The last test needs the lowered view. With a view 100 high and content 95 high, no
        // vertical scrolling is needed; a horizontal bar taking 10 leaves 90, and now it is.
        recomputeBoxes();
    }
    // the horizontal bar's room may have made vertical scrolling necessary after all
    if (m_VSliderExpand && VScrollingNeeded() && view->SizeDelta().x == 0.0f && view->SizeDelta().y < 0.0f)
        view->SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->SizeDelta().y});
}

void ScrollCore::UpdateScrollbarLayout()
{
    // Each bar goes by the other bar's expand flag, since it is the other bar's coming and going
    // that changes the length available. Only x values are written here, so the bar keeps its
    // thickness and its place across.
    if (UIRectangle* hRect = m_HorizontalScrollbarRect.Get(); m_VSliderExpand && hRect) {
        m_Tracker.Add(this, hRect,
                      DrivenProperties::AnchoredPositionX | DrivenProperties::AnchorMinX |
                          DrivenProperties::AnchorMaxX | DrivenProperties::SizeDeltaX);
        hRect->SetAnchors({0.0f, hRect->AnchorMin().y}, {1.0f, hRect->AnchorMax().y});
        hRect->SetAnchoredPosition({0.0f, hRect->AnchoredPosition().y});
        const float room = VScrollingNeeded() ? -(m_VerticalScrollbarSpacing + m_VSliderWidth) : 0.0f;
        hRect->SetSizeDelta({room, hRect->SizeDelta().y});
    }
    if (UIRectangle* vRect = m_VerticalScrollbarRect.Get(); m_HSliderExpand && vRect) {
        m_Tracker.Add(this, vRect,
                      DrivenProperties::AnchoredPositionY | DrivenProperties::AnchorMinY |
                          DrivenProperties::AnchorMaxY | DrivenProperties::SizeDeltaY);
        vRect->SetAnchors({vRect->AnchorMin().x, 0.0f}, {vRect->AnchorMax().x, 1.0f});
        vRect->SetAnchoredPosition({vRect->AnchoredPosition().x, 0.0f});
        const float room = HScrollingNeeded() ? -(m_HorizontalScrollbarSpacing + m_HSliderHeight) : 0.0f;
        vRect->SetSizeDelta({vRect->SizeDelta().x, room});
    }
}

// --- pointer and wheel

void ScrollCore::OnPotentialDrag(PointerEvent& e)
{
    if (!e.IsPrimary()) return;
    m_Velocity = Vector2::zero();
}

void ScrollCore::OnBeginDrag(PointerEvent& e)
{
    if (!e.IsPrimary() || !IsActive()) return;
    UpdateBounds();
    // OnDrag places the content from these two start values instead of adding up steps, so
    // corrections at an edge do not pile up. The cursor is taken in the view's space because the
    // content itself moves during the drag.
    m_PointerStartLocalCursor = Vector2::zero();
    if (std::optional<Vector2> cursor = ScreenPoint::ToLocal(*ViewRect(), e.position, e.pressCamera.Get()))
        m_PointerStartLocalCursor = *cursor;
    m_ContentStartPosition = m_Content->AnchoredPosition();
    m_Dragging = true;
}

void ScrollCore::OnDrag(PointerEvent& e)
{
    if (!e.IsPrimary() || !IsActive()) return;
    std::optional<Vector2> cursor = ScreenPoint::ToLocal(*ViewRect(), e.position, e.pressCamera.Get());
    if (!cursor) return;
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (*cursor - m_PointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - m_Content->AnchoredPosition());
    // This puts the content back at the edge, and an elastic view then returns part of the
    // overshoot. At position 30 with an offset of -30 it comes to 0; a RubberDelta of -12 would
    // then leave it at 12.
    position += offset;
    if (m_MovementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], m_ViewBounds.size[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollCore::OnEndDrag(PointerEvent& e)
{
    if (!e.IsPrimary()) return;
    // IsActive is not asked, so a drag can end after the content was taken away. A flag left set
    // would hold back inertia and the spring.
    m_Dragging = false;
}

void ScrollCore::OnScroll(PointerEvent& e)
{
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // the event's wheel y is positive for the wheel turned away from the user, which shows what
    // lies above: the content moves down
    Vector2 delta = e.scrollDelta;
    delta.y *= -1.0f;
    if (m_Vertical && !m_Horizontal) {
        // A wheel delta of (3, -1) is (3, 1) after the flip; a vertical-only view then scrolls by
        // 3, the larger part.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 anchored = m_Content->AnchoredPosition();
    Vector2 position = anchored + delta * m_ScrollSensitivity;
    // An elastic view may pass the edge here; OnAfterUpdates springs it back.
    if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - anchored);
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// --- the per-frame step

void ScrollCore::OnAfterUpdates()
{
    UIRectangle* content = m_Content.Get();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = Time::UnscaledFrameTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());

    if (!m_Dragging && (offset != Vector2::zero() || m_Velocity != Vector2::zero())) {
        Vector2 position = content->AnchoredPosition();
        // The axes are handled apart, so one can spring back from an edge while the other still
        // coasts.
        for (int axis = 0; axis < 2; ++axis) {
            if (m_MovementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = m_Velocity[axis];
                const float current = content->AnchoredPosition()[axis];
                position[axis] = SmoothDamp(current, current + offset[axis], speed, m_Elasticity, -1.0f, dt);
                // A spring's speed fades gradually; cutting it off here lets the content come to
                // rest.
                if (std::fabs(speed) < StopSpeed) speed = 0.0f;
                m_Velocity[axis] = speed;
            } else if (m_Inertia) {
                // The decay comes before the move: a speed of 100 that decays to 90 moves the
                // content 1.8 in 0.02 seconds, not 2.
                m_Velocity[axis] = DecayedVelocity(m_Velocity[axis], m_DecelerationRate, dt);
                position[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0.0f;
            }
        }
        // Inertia may have carried the position past an edge in this very step, so the whole step
        // is corrected before it is applied.
        if (m_MovementType == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }

    // a frame in which no time passed tells nothing of the speed (and would divide by zero)
    if (m_Dragging && m_Inertia && dt > 0.0f) {
        // Needs the previous position, so it must run before UpdatePrevData below. Moving 6 units
        // in 0.02 seconds gives 300 a second, and the weight 0.02 * 10 = 0.2 takes a speed of 0 to
        // 60. From 0.1 seconds on, the weight is 1 and the old speed no longer counts.
        const Vector2 newVelocity = (content->AnchoredPosition() - m_PrevPosition) / dt;
        m_Velocity = m_Velocity + (newVelocity - m_Velocity) * std::fmin(1.0f, std::fmax(0.0f, dt * 10.0f));
    }

    if (!SameBox(m_ViewBounds, m_PrevViewBounds) || !SameBox(m_ContentBounds, m_PrevContentBounds) ||
        content->AnchoredPosition() != m_PrevPosition) {
        // The bars are set first, so listeners of the event find them up to date. The state is
        // remembered last, so a listener that calls SetNormalizedPosition does not cause another
        // event in the next frame by that move.
        UpdateScrollbars(offset);
        m_OnValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
    // Stands outside the change test because an axis switch can alter what shows without moving
    // anything.
    UpdateScrollbarVisibility();
}

} // namespace Engine::UI
