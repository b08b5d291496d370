// How the recycling list scrolls: the scroll rect's model with recycling on every move of the
// content, the rubber scale on drags, the per-frame step with the page-snap rules in it, and the
// scrollbars and normalised positions estimated from the cell window (vertically 0 is the first
// index at the top, 1 the last at the bottom).
#include "platform/core/Time.h"
#include "platform/services/Device.h"
#include "platform/ui/controls/ScrollRules.h"
#include "platform/ui/events/ScreenPoint.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "ui/scroll/CLoopScrollRect.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZK_UIFramework::UI {

using Engine::Box;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UIRectangle;
using namespace Engine::UI::ScrollRules;

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void ShowBar(Engine::UI::ScrollbarCore* bar, bool show)
{
    Engine::SceneObject* object = bar->Owner();
    if (object && object->IsActiveSelf() != show) object->SetActiveSelf(show);
}

} // namespace

Box CLoopScrollRect::ViewRectBox()
{
    UIRectangle* view = ViewRect();
    if (!view) return {};
    const Engine::Rect& r = view->GetRect();
    return Box({r.Center().x, r.Center().y, 0.0f}, {r.width, r.height, 0.0f});
}

void CLoopScrollRect::UpdateBounds(bool updateItems)
{
    m_ViewBounds = ViewRectBox();
    m_ContentBounds = GetBounds();
    UIRectangle* contentRect = Content();
    if (!contentRect) return;
    // Recycling goes on during a page glide: the glide's target moves with the content when a
    // row comes or goes at the leading edge (ShiftContent), so the glide still ends on its page,
    // and the content keeps covering the view instead of opening a gap that the elastic return
    // would answer by abandoning the glide.
    if (updateItems && Engine::Device::Current().IsPlaying()) {
        if (UpdateItems(m_ViewBounds, m_ContentBounds)) {
            // the layout group places the new cells and the content takes their size now, so
            // that this frame's boxes, drawing and hit tests see them
            Engine::UI::RebuildRegistry::ForceUpdate();
            m_ContentBounds = GetBounds();
        }
    }
    m_ContentBounds = AtLeastViewSized(m_ViewBounds, m_ContentBounds, contentRect->Pivot());
}

void CLoopScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    ScrollCore::SetContentAnchoredPosition(position);
    UpdateBounds(true);
}

// --- normalised positions from the cell window

float CLoopScrollRect::GetNormalizedPosition(int axis)
{
    UpdateBounds(false);
    if (totalCount <= 0 || itemTypeStart >= itemTypeEnd) return 0.5f;
    const float cell = m_ContentBounds.size[axis] / static_cast<float>(itemTypeEnd - itemTypeStart);
    const float total = cell * static_cast<float>(totalCount);
    if (axis == 0) {
        const float virtualMin = m_ContentBounds.Min().x - cell * static_cast<float>(itemTypeStart);
        if (total <= m_ViewBounds.size.x) return virtualMin < m_ViewBounds.Min().x ? 1.0f : 0.0f;
        return (m_ViewBounds.Min().x - virtualMin) / (total - m_ViewBounds.size.x);
    }
    const float virtualMax = m_ContentBounds.Max().y + cell * static_cast<float>(itemTypeStart);
    if (total <= m_ViewBounds.size.y) return virtualMax > m_ViewBounds.Max().y ? 1.0f : 0.0f;
    return (virtualMax - m_ViewBounds.Max().y) / (total - m_ViewBounds.size.y);
}

void CLoopScrollRect::SetNormalizedPosition(float value, int axis)
{
    if (totalCount <= 0 || itemTypeStart >= itemTypeEnd) return;
    float& axisVelocity = m_Velocity[axis]; // an axis other than 0 or 1 is refused here
    EnsureLayoutHasRebuilt();
    UpdateBounds(false);
    UIRectangle* contentRect = Content();
    if (!contentRect) return;
    const float cell = m_ContentBounds.size[axis] / static_cast<float>(itemTypeEnd - itemTypeStart);
    const float total = cell * static_cast<float>(totalCount);
    Vector3 local = contentRect->LocalPosition();
    const float before = local[axis];
    if (axis == 0) {
        local.x += m_ViewBounds.Min().x - (total - m_ViewBounds.size.x) * value -
                   (m_ContentBounds.Min().x - cell * static_cast<float>(itemTypeStart));
    } else {
        local.y -= m_ContentBounds.Max().y + cell * static_cast<float>(itemTypeStart) -
                   (total - m_ViewBounds.size.y) * value - m_ViewBounds.Max().y;
    }
    // false for a value that is not a number: the content stays where it is
    if (!(std::fabs(local[axis] - before) > NormalizedMoveSlack)) return;
    contentRect->SetLocalPosition(local);
    axisVelocity = 0.0f;
    UpdateBounds(true);
}

// --- scrollbars

void CLoopScrollRect::UpdateScrollbars(Vector2 offset)
{
    auto update = [&](Engine::UI::ScrollbarCore* core, int axis, bool followsShare) {
        auto* bar = static_cast<Engine::UI::Scrollbar*>(core);
        if (!bar) return;
        const float contentSize = m_ContentBounds.size[axis];
        float size = 1.0f;
        if (contentSize > 0.0f && totalCount > 0) {
            const float window = static_cast<float>(itemTypeEnd - itemTypeStart) / static_cast<float>(totalCount);
            size = followsShare ? Clamp01((m_ViewBounds.size[axis] - std::fabs(offset[axis])) / contentSize * window)
                                : 0.0f;
        }
        bar->SetSize(size);
        bar->Set(GetNormalizedPosition(axis), true);
    };
    update(HorizontalBar(), 0, m_IsHorizontalScrollbarRect);
    update(VerticalBar(), 1, m_IsVerticalScrollbarRect);
}

void CLoopScrollRect::UpdateScrollbarValuesOnly()
{
    if (Engine::UI::ScrollbarCore* bar = HorizontalBar()) bar->Set(GetNormalizedPosition(0), true);
    if (Engine::UI::ScrollbarCore* bar = VerticalBar()) bar->Set(GetNormalizedPosition(1), true);
}

void CLoopScrollRect::UpdateScrollbarVisibility()
{
    auto autoHides = [](ScrollbarVisibility v) { return v != ScrollbarVisibility::Permanent; };
    if (Engine::UI::ScrollbarCore* bar = VerticalBar(); bar && autoHides(m_VerticalScrollbarVisibility))
        ShowBar(bar, VScrollingNeeded());
    if (Engine::UI::ScrollbarCore* bar = HorizontalBar(); bar && autoHides(m_HorizontalScrollbarVisibility))
        ShowBar(bar, HScrollingNeeded());
}

// --- drags

void CLoopScrollRect::OnBeginDrag(Engine::UI::PointerEvent& e)
{
    if (!e.IsPrimary() || !IsActive()) return;
    ScrollCore::OnBeginDrag(e);
    isDragScroll = true;
    isDragPageIn = false;
}

void CLoopScrollRect::OnDrag(Engine::UI::PointerEvent& e)
{
    if (!e.IsPrimary() || !IsActive()) return;
    std::optional<Vector2> cursor = Engine::UI::ScreenPoint::ToLocal(*ViewRect(), e.position, e.pressCamera.Get());
    if (!cursor) return;
    UpdateBounds(false);
    const Vector2 pointerDelta = *cursor - m_PointerStartLocalCursor;
    Vector2 position = m_ContentStartPosition + pointerDelta;
    Vector2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    if (offset != Vector2::zero()) {
        // The edge may only be the end of the cells present, not of the data: recycle for the
        // new position first, so that the rubber band holds the content back only at the data's
        // ends and a drag through the list follows the finger.
        SetContentAnchoredPosition(position);
        position = m_ContentStartPosition + pointerDelta;
        UpdateBounds(false);
        offset = CalculateOffset(position - Content()->AnchoredPosition());
    }
    position += offset;
    if (m_MovementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], m_ViewBounds.size[axis]) * rubberScale;
    }
    SetContentAnchoredPosition(position);
}

void CLoopScrollRect::OnEndDrag(Engine::UI::PointerEvent& e)
{
    if (!e.IsPrimary()) return;
    ScrollCore::OnEndDrag(e);
    lastDistanceForPageStop = 0.0f;
}

// --- life cycle

void CLoopScrollRect::OnEnable()
{
    ScrollCore::OnEnable();
    if (m_FocusTo != -1) FocusToIndex(m_FocusTo);
}

void CLoopScrollRect::OnDisable()
{
    ScrollCore::OnDisable();
    // the object's routines stop with it
    _isScrollingToCell = false;
}

void CLoopScrollRect::OnAfterUpdates()
{
    UIRectangle* contentRect = Content();
    if (!contentRect) return;
    EnsureLayoutHasRebuilt();
    UpdateScrollbarVisibility();
    UpdateBounds(false);
    const float dt = Engine::Time::UnscaledFrameTime();
    Vector2 offset = CalculateOffset(Vector2::zero());

    if (!m_Dragging && (offset != Vector2::zero() || m_Velocity != Vector2::zero())) {
        if (isPageScrollMode) offset = AbandonPageSnapForCorrection(offset);
        Vector2 position = contentRect->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (m_MovementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = m_Velocity[axis];
                const float current = contentRect->AnchoredPosition()[axis];
                position[axis] = SmoothDamp(current, current + offset[axis], speed, m_Elasticity, -1.0f, dt);
                m_Velocity[axis] = speed;
            } else if (m_Inertia) {
                if (isPageScrollMode) {
                    PageSnapInertia(axis, position, dt);
                } else {
                    m_Velocity[axis] = DecayedVelocity(m_Velocity[axis], m_DecelerationRate, dt);
                    position[axis] += m_Velocity[axis] * dt;
                }
            } else {
                m_Velocity[axis] = 0.0f;
            }
        }
        if (!isPageScrolling && m_Velocity != Vector2::zero()) {
            if (m_MovementType == MovementType::Clamped)
                position += CalculateOffset(position - contentRect->AnchoredPosition());
            SetContentAnchoredPosition(position);
        }
    }
    if (!m_Dragging) StepPageGlide();

    // a frame in which no time passed tells nothing of the speed (and would divide by zero)
    if (m_Dragging && m_Inertia && dt > 0.0f) {
        const Vector2 newVelocity = (contentRect->AnchoredPosition() - m_PrevPosition) / dt;
        m_Velocity = m_Velocity + (newVelocity - m_Velocity) * std::fmin(1.0f, std::fmax(0.0f, dt * 10.0f));
    }

    if (_isScrollingToCell) {
        // the event waits for the end of the scroll, but the velocity estimate of a drag that
        // pauses it must measure this frame's motion, not all the motion since the scroll began
        m_PrevPosition = contentRect->AnchoredPosition();
    } else if (!SameBox(m_ViewBounds, m_PrevViewBounds) || !SameBox(m_ContentBounds, m_PrevContentBounds) ||
               contentRect->AnchoredPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        m_OnValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
}

} // namespace ZK_UIFramework::UI
