// The page scroll's drags: the fast swipe that turns one page, the glide onto the page under the
// content after a slower drag, and the pages' scales by their distance from the centre; see
// CPageScroll.h.
#include "ui/scroll/CPageScroll.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>
#include <cstdlib>

namespace ZK_UIFramework::UI {

namespace {

// Pages two or more away from the centre, and all but the target at the end of a drag.
constexpr float SmallScale = 0.8f;

} // namespace

void CPageScroll::BeginDragStep()
{
    if (Engine::UI::UIRectangle* container = Container()) _startPosition = container->LocalPosition();
    _fastSwipeCounter = 0;
    _fastSwipeTimer = true;
    _currentScreen = CurrentScreen();
}

void CPageScroll::OnBeginDrag(Engine::UI::PointerEvent&) { BeginDragStep(); }

void CPageScroll::OnDrag(Engine::UI::PointerEvent&)
{
    _lerp = false;
    if (_startDrag) {
        BeginDragStep();
        _startDrag = false;
    }
    if (!IsItemConstant) ResizeItems(-1, false);
}

void CPageScroll::OnEndDrag(Engine::UI::PointerEvent&)
{
    Engine::UI::UIRectangle* container = Container();
    if (!container) return;
    _startDrag = true;
    const int axis = Axis();
    // positive when the content moved towards lower coordinates, that is towards the next page
    const float moved = _startPosition[axis] - container->LocalPosition()[axis];

    int target = -1;
    bool fastSwipe = false;
    if (UseFastSwipe) {
        _fastSwipe = false;
        _fastSwipeTimer = false;
        fastSwipe = _fastSwipeCounter <= _fastSwipeTarget && moved < _itemSize[axis] &&
                    std::fabs(moved) > static_cast<float>(FastSwipeThreshold);
    }
    if (fastSwipe) {
        _fastSwipe = true;
        bool started = false;
        if (moved > 0) {
            started = NextScreenCommand();
            target = _currentScreen + 1;
        } else {
            started = PrevScreenCommand();
            target = _currentScreen - 1;
        }
        if (!started) return;
    } else {
        target = CurrentScreen();
        GlideTo(target);
    }
    if (target != -1 && !IsItemConstant) ResizeItems(target + 1, true);
}

void CPageScroll::ResizeItems(int curIndex, bool isReset)
{
    Engine::UI::UIRectangle* container = Container();
    if (!container) return;
    const int centre = curIndex == -1 ? CurrentScreen() : curIndex - 1;
    if (_screens < 2) return;
    const int axis = Axis();
    const float contentAt = container->LocalPosition()[axis];
    const std::vector<Engine::Vector3>& positions = PagePositions();
    Engine::SceneObject* content = container->Owner();
    for (int i = 0; i < _screens && i < content->ChildCount(); ++i) {
        float scale = SmallScale;
        if (std::abs(i - centre) < 2 && i < static_cast<int>(positions.size())) {
            const float away = std::fabs(positions[static_cast<std::size_t>(i)][axis] - contentAt);
            const float nearness = Engine::Mathf::Clamp01(1.0f - away / _itemSize[axis]);
            scale = SmallScale + (1.0f - SmallScale) * nearness;
            if (isReset && i != centre) scale = SmallScale;
        }
        _helpVec3 = {scale, scale, scale};
        content->Child(i)->GetTransform()->SetLocalScale(_helpVec3);
    }
}

} // namespace ZK_UIFramework::UI
