// The page scroll: turns the standard scroll view on the same object into a pager. The active
// children of the view's content are laid out as equal pages (each the size of this object's
// rectangle) along the view's axis; a drag ends by gliding onto a page, a short quick swipe turns
// exactly one page, optional next and previous buttons and a row of pagination bullets turn
// pages, pages can turn by themselves after an interval (wrapping at the ends), and unless the
// pages are constant the ones near the centre grow while the rest stay at 80 % size. The callback
// is told the 1-based number of the page that came to rest.
//
// It receives the view object's drag events beside the scroll view (attach it after the view, so
// that the view has moved the content when it looks). Set it up as a scene does: attach it while
// the object is inactive, give the settings, activate it (creation finds the view and wires the
// buttons), then call ResetData whenever the pages change.
//
// Main thread only. The pages, bullets and buttons are scene objects it only refers to; bullets
// it needs beyond those given are copied from the first one under the pagination object.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/events/UIEvents.h"
#include "ui/scroll/PageBackFunction.h"

#include <optional>
#include <vector>

namespace Engine {
class SceneObject;
namespace UI {
class ScrollView;
class UIRectangle;
} // namespace UI
} // namespace Engine

namespace ZK_UIFramework::UI {

class CPageScroll : public Engine::Component,
                    public Engine::UI::IBeginDragReceiver,
                    public Engine::UI::IDragReceiver,
                    public Engine::UI::IEndDragReceiver {
    ENGINE_COMPONENT(CPageScroll, "ZK_UIFramework.UI.CPageScroll")
public:
    CPageScroll() = default;
    // A copy has the settings and the callback; it finds its own view and builds its own pages.
    CPageScroll(const CPageScroll& other);

    // --- settings, as a scene gives them
    // Parent of the bullets; bullet i's first child is its "current" highlight.
    Engine::Ref<Engine::SceneObject> Pagination;
    // A button that turns to the next page.
    Engine::Ref<Engine::SceneObject> NextButton;
    // A button that turns to the previous page.
    Engine::Ref<Engine::SceneObject> PrevButton;
    // Short quick swipes turn one page.
    bool UseFastSwipe = true;
    // The least drag distance of a fast swipe, in the content's local units.
    int FastSwipeThreshold = 100;
    // The gap between pages.
    int ItemGap = 10;
    // When false, pages are scaled by their distance from the centre.
    bool IsItemConstant = false;

    // --- operations
    // Lays out the pages (the trailing lastHold children are not pages of their own) and shows
    // page startIndex, counted from 1; the callback is told startIndex.
    void ResetData(int startIndex, int lastHold);
    // Switches automatic turning on or off; the interval stays as it was.
    void ResetAutoPage(bool isAuto);
    // Switches automatic turning on with a turn every timeInterval seconds (held during drags).
    void AutoTurnPageInterval(float timeInterval);
    // Sets the page-changed callback and, when lerpSpeed is not 0, the glide factor per frame.
    // A null callback or the one already set changes nothing, the speed neither.
    void SetPageChangedCallback(PageBackFunction callback, float lerpSpeed);

    // --- state, for the screens that show it
    // The number of pages.
    int Screens() const { return _screens; }
    // The scrollable extent of the content along the axis.
    int ContainerSize() const { return _containerSize; }
    // The content's local position at which each page is shown.
    const std::vector<Engine::Vector3>& PagePositions() const;
    // True while the content glides onto a page.
    bool IsGliding() const { return _lerp; }
    // True when the last drag ended as a fast swipe.
    bool WasFastSwipe() const { return _fastSwipe; }
    // The page (from 0) that the content shows now, from how far it is scrolled.
    int CurrentScreen() const;

    // --- drags of the view object (the event system calls these)
    // Notes where the content and the page were when the drag began and starts counting frames.
    void OnBeginDrag(Engine::UI::PointerEvent& e) override;
    // Stops a glide; scales the pages as they move past the centre.
    void OnDrag(Engine::UI::PointerEvent& e) override;
    // Turns one page for a fast swipe, else glides onto the page under the content's offset.
    void OnEndDrag(Engine::UI::PointerEvent& e) override;

    // Lists the bullets' parent and the buttons for a copied tree.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    void OnCreate() override;
    // The glide, the fast-swipe frame count and the automatic turn.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // --- turning (CPageScroll.cpp)
    void NextScreen();
    void PreviousScreen();
    // One page on from the page at drag begin; false when that page is at the end.
    bool NextScreenCommand();
    bool PrevScreenCommand();
    // Starts gliding onto page index; false (nothing done) when there is no such page.
    bool GlideTo(int index);
    // The entry of the page positions nearest to start (the first on ties); positions is unused.
    Engine::Vector3 FindClosestFrom(Engine::Vector3 start, const std::vector<Engine::Vector3>& positions) const;
    void DistributePages();
    void UpdateGlide();

    // --- bullets (CPageScrollBullets.cpp)
    void DistributeBullets();
    void ChangeBulletsInfo(int currentScreen);
    void onPageItemClickHandler(int pageIndex);

    // --- drags and page scales (CPageScrollDrag.cpp)
    void BeginDragStep();
    void ResizeItems(int curIndex, bool isReset);

    Engine::UI::UIRectangle* Container() const;
    int Axis() const { return _isHorizontal ? 0 : 1; }
    void UnhookButtons();

    int _lastPageIndex = -1;
    PageBackFunction _cbPageIndexChanged;
    bool _isHorizontal = true;
    int _lastHold = 0;
    Engine::Vector3 _helpVec3;
    bool _isAutoPage = false;
    float _timeInterval = -1.0f;
    float _timeElapsed = -1.0f;
    float _lerpSpeed = 0.5f;
    Engine::Ref<Engine::UI::UIRectangle> _screensContainer;
    int _screens = 1;
    int _containerSize = 0;
    Engine::Vector2 _itemSize;
    bool _fastSwipeTimer = false;
    int _fastSwipeCounter = 0;
    int _fastSwipeTarget = 30;
    // made on creation; turning before that has no positions to turn to
    std::optional<std::vector<Engine::Vector3>> _positions;
    Engine::Ref<Engine::UI::ScrollView> _scrollRect;
    Engine::Vector3 _lerpTargetPos;
    bool _lerp = false;
    bool _startDrag = true;
    Engine::Vector3 _startPosition;
    int _currentScreen = 0;
    bool _fastSwipe = false;
};

} // namespace ZK_UIFramework::UI
