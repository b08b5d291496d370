// Page snapping of the recycling list: a fling that a drag started decays until it is slower than
// 50 units a second, then the content glides onto the position that brings the nearest cell to
// the page anchor (GetPageStopPosition), covering a growing share of what is left each frame so
// that it starts gently and ends exactly on the target. The target is an anchored position; it
// moves with the content when a row comes or goes at the leading edge.
#include "platform/core/Time.h"
#include "ui/scroll/CLoopScrollRect.h"

#include <algorithm>
#include <cmath>

namespace ZK_UIFramework::UI {

using Engine::Vector2;

namespace {

// Below this speed a page-snap fling turns into a glide.
constexpr float GlideSpeed = 50.0f;
// Closer than this to its target, a glide ends on it.
constexpr float ArrivalDistance = 0.1f;

} // namespace

Vector2 CLoopScrollRect::AbandonPageSnapForCorrection(Vector2 offset)
{
    if (offset.y == 0.0f || !isPageScrolling) return offset;
    isPageScrolling = false;
    isPageFinished = true;
    const Vector2 anchored = Content()->AnchoredPosition();
    SetContentAnchoredPosition({anchored.x, anchored.y + offset.y});
    isDragPageIn = false;
    m_Velocity.y = 0.0f;
    offset.y = 0.0f;
    return offset;
}

void CLoopScrollRect::PageSnapInertia(int axis, Vector2& position, float dt)
{
    // no cut-off below 1 unit a second here: the glide decides when the motion ends
    m_Velocity[axis] *= std::pow(m_DecelerationRate, dt);
    if (!isDragScroll) {
        m_Velocity[axis] = 0.0f;
        return;
    }
    if (axis == 0 || isPageScrolling) return;
    position.y += m_Velocity.y * dt;
    if (std::fabs(m_Velocity.y) >= GlideSpeed) return;
    if (m_Velocity.y == 0.0f || Content()->Owner()->ChildCount() < 2) return;
    // the stop is measured from where the cells are now, before this frame's step is applied
    // (and it is not applied: the glide takes over), so it is added to the current position
    const float stop = GetPageStopPosition().y;
    m_Velocity.y = 0.0f;
    pageScrollTime = 0.0f;
    isPageScrolling = true;
    isPageFinished = false;
    pageStopPosition.y = Content()->AnchoredPosition().y + stop;
    isDragPageIn = true;
    lastDistanceForPageStop = 0.0f;
}

void CLoopScrollRect::StepPageGlide()
{
    if (!isPageScrolling || !m_Inertia || isPageFinished || _isScrollingToCell || !isDragScroll) return;
    pageScrollTime += Engine::Time::FrameTime();
    const float t = std::clamp(pageScrollTime / pageScrollDuration, 0.0f, 1.0f);
    const Vector2 anchored = Content()->AnchoredPosition();
    const float distance = std::fabs(pageStopPosition.y - anchored.y);
    bool arrived = lastDistanceForPageStop > 0.0f && distance > lastDistanceForPageStop;
    if (!arrived) {
        lastDistanceForPageStop = distance;
        arrived = (anchored - pageStopPosition).Magnitude() < ArrivalDistance;
    }
    float y = anchored.y + (pageStopPosition.y - anchored.y) * t;
    if (arrived) {
        y = pageStopPosition.y;
        lastDistanceForPageStop = 0.0f;
        isPageScrolling = false;
        isPageFinished = true;
        isDragScroll = false;
    }
    SetContentAnchoredPosition({anchored.x, y});
    if (arrived) isDragPageIn = false;
}

} // namespace ZK_UIFramework::UI
