// The page scroll's pages: laying them out, where each is shown, which one is shown, turning and
// gliding; see CPageScroll.h.
#include "ui/scroll/CPageScroll.h"

#include "platform/core/Debug.h"
#include "platform/core/ReferenceVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UIRectangle;

namespace {

// Turns a scroll view into a pager by recording the content's local position for each page and
// gliding the content towards one of them. ResetData must run after creation and whenever the
// pages change: it lays the pages out, then scrolls the view through them to fill _positions. Each
// turn picks an index and goes through GlideTo, which sets the target that OnUpdate approaches.
// When the content arrives, UpdateGlide reports the page. Indices count from 0 inside, while the
// callback gets numbers from 1.
const std::vector<Vector3> NoPositions;

} // namespace

CPageScroll::CPageScroll(const CPageScroll& other)
    : Component(other), Pagination(other.Pagination), NextButton(other.NextButton), PrevButton(other.PrevButton),
      UseFastSwipe(other.UseFastSwipe), FastSwipeThreshold(other.FastSwipeThreshold), ItemGap(other.ItemGap),
      IsItemConstant(other.IsItemConstant), _cbPageIndexChanged(other._cbPageIndexChanged),
      _isAutoPage(other._isAutoPage), _timeInterval(other._timeInterval), _lerpSpeed(other._lerpSpeed)
{
}

void CPageScroll::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    visitor(Pagination);
    visitor(NextButton);
    visitor(PrevButton);
}

void CPageScroll::OnCreate()
{
    _scrollRect = Owner()->FindComponent<Engine::UI::ScrollView>();
    if (_scrollRect) _screensContainer = _scrollRect->Content();
    // Engaging the optional marks the pager as created; GlideTo refuses to turn while it is empty.
    _positions.emplace();
    if (NextButton)
        if (auto* button = NextButton->FindComponent<Engine::UI::Button>())
            button->Clicked().AddListener({this, &CPageScroll::NextScreen});
    if (PrevButton)
        if (auto* button = PrevButton->FindComponent<Engine::UI::Button>())
            button->Clicked().AddListener({this, &CPageScroll::PreviousScreen});
}

void CPageScroll::OnDestroy() { UnhookButtons(); }

// The buttons and bullets outlive a destroyed pager; they must not call into it.
void CPageScroll::UnhookButtons()
{
    for (SceneObject* object : {NextButton.Get(), PrevButton.Get()})
        if (object)
            if (auto* button = object->FindComponent<Engine::UI::Button>()) button->Clicked().RemoveListenersOf(this);
    if (!Pagination) return;
    for (int i = 0; i < Pagination->ChildCount(); ++i)
        if (auto* button = Pagination->Child(i)->FindComponent<Engine::UI::Button>())
            button->Clicked().RemoveListenersOf(this);
}

UIRectangle* CPageScroll::Container() const { return _screensContainer.Get(); }

const std::vector<Vector3>& CPageScroll::PagePositions() const { return _positions ? *_positions : NoPositions; }

// The order matters: DistributePages sets the page count and the content's extent, on which the
// normalised positions, the recorded page positions and CurrentScreen depend.
void CPageScroll::ResetData(int startIndex, int lastHold)
{
    UIRectangle* container = Container();
    if (!_scrollRect || !container) return;
    _lastHold = lastHold;
    _isHorizontal = _scrollRect->Horizontal();
    if (UIRectangle* own = UIRectangle::Of(Owner())) _itemSize = own->Size();

    DistributePages();

    _lastPageIndex = -1;
    // A glide still running would aim at a position from the old layout.
    _lerp = false;
    if (!_positions) _positions.emplace();
    _positions->clear();
    // With one page the value is 0 / 0: the view leaves the content where it is, and that is
    // where the page is shown.
    for (int i = 0; i < _screens; ++i) {
        // The view itself works out where each page lies: five pages are sampled at 0, 0.25, 0.5,
        // 0.75 and 1. The content really moves here, so the start page has to be set after the
        // loop.
        _scrollRect->SetNormalizedPosition(static_cast<float>(i) / static_cast<float>(_screens - 1), Axis());
        _positions->push_back(container->LocalPosition());
    }
    // startIndex counts from 1, so page 3 of 5 gives 2 / 4 = 0.5.
    const float start = static_cast<float>(startIndex - 1) / static_cast<float>(_screens - 1);
    // a start beyond the only page would send the content to infinity
    if (std::isfinite(start)) _scrollRect->SetNormalizedPosition(start, Axis());

    if (!IsItemConstant) ResizeItems(startIndex, false);
    // the start page counts as reported, so that the glide that settles on it is no new page
    if (_cbPageIndexChanged) {
        _cbPageIndexChanged(startIndex);
        _lastPageIndex = startIndex;
    }
    ChangeBulletsInfo(CurrentScreen());
}

// Places page centres one page size plus one gap apart. With size 300, gap 10 and three pages, the
// centres are 150, 460 and 770, and with nothing held back the extent is 770 - 150 = 620, two
// steps of 310.
void CPageScroll::DistributePages()
{
    UIRectangle* container = Container();
    const int axis = Axis();
    const int pageSize = static_cast<int>(_itemSize[axis]);
    const int half = static_cast<int>(_itemSize[axis] * 0.5f);
    _scrollRect->SetNormalizedPosition(0.0f, axis);

    int placed = 0;
    int lastPosition = 0;
    SceneObject* content = container->Owner();
    for (int i = 0; i < content->ChildCount(); ++i) {
        SceneObject* child = content->Child(i);
        // Pages are the leading run of active children; an active child behind an inactive one is
        // not laid out or counted.
        if (!child->IsActiveSelf()) break;
        const int position = half + i * (ItemGap + pageSize);
        if (UIRectangle* page = UIRectangle::Of(child)) {
            page->SetSizeAlongAxis(0, _itemSize.x);
            page->SetSizeAlongAxis(1, _itemSize.y);
            Vector2 anchored;
            anchored[axis] = static_cast<float>(position);
            page->SetAnchoredPosition(anchored);
        }
        lastPosition = position;
        ++placed;
    }

    // The min keeps the count from falling below 0 when more children are held back than were
    // placed; a negative hold takes none away.
    _screens = _lastHold < 0 ? placed : placed - std::min(placed, _lastHold);
    _containerSize = lastPosition - half * (2 * _lastHold + 1);
    Vector2 upper;
    upper[axis] = static_cast<float>(_containerSize);
    container->SetUpperRightOffset(upper);

    // Comes last because the bullets are matched to the new _screens.
    DistributeBullets();
}

// Divides the extent into equal bands, one per page. With extent 620 and three pages, offset 310
// gives a share of 1.5 and so page 1.
int CPageScroll::CurrentScreen() const
{
    UIRectangle* container = Container();
    if (!container) return 0;
    float offset = std::fabs(container->LowerLeftOffset()[Axis()]);
    // Staying 1 short of the extent keeps the far end on the last page: 620 becomes 619, a share
    // of about 2.995 and page 2, where 620 itself would give 3.
    offset = Engine::Mathf::Clamp(offset, 1.0f, static_cast<float>(_containerSize - 1));
    const float share = offset / static_cast<float>(_containerSize) * static_cast<float>(_screens);
    // an empty container divides by 0; no page is shown then but the first
    if (!std::isfinite(share)) return 0;
    // Bounded while still a float, because converting a value outside the range of int is
    // undefined.
    const int page = static_cast<int>(Engine::Mathf::Clamp(share, -1.0f, static_cast<float>(_screens) + 1.0f));
    return Engine::Mathf::Clamp(page, 0, _screens);
}

Vector3 CPageScroll::FindClosestFrom(Vector3 start, const std::vector<Vector3>&) const
{
    Vector3 closest;
    float best = INFINITY;
    for (const Vector3& position : PagePositions()) {
        const float distance = Vector3::Distance(start, position);
        if (distance < best) {
            best = distance;
            closest = position;
        }
    }
    // Without any positions this is still the default vector.
    return closest;
}

bool CPageScroll::GlideTo(int index)
{
    // Checked before anything is written, so a refused turn leaves a running glide as it was.
    if (!_positions || index < 0 || index >= static_cast<int>(_positions->size())) return false;
    _lerpTargetPos = (*_positions)[static_cast<std::size_t>(index)];
    _lerp = true;
    // the view's own inertia would carry the content on past the page and fight the glide
    if (_scrollRect) _scrollRect->StopMovement();
    return true;
}

void CPageScroll::NextScreen()
{
    const int current = CurrentScreen();
    int target = 0;
    // From the last page the target stays 0, which wraps to the first page, but only while
    // automatic turning is on.
    if (current < _screens - 1) target = current + 1;
    else if (!_isAutoPage) return;
    if (!GlideTo(target)) return;
    ChangeBulletsInfo(target);
    // A turn by button also restarts the wait, so the next automatic turn is a full interval away.
    _timeElapsed = 0.0f;
}

void CPageScroll::PreviousScreen()
{
    const int current = CurrentScreen();
    if (current <= 0 && !_isAutoPage) return;
    const int target = current == 0 ? _screens - 1 : current - 1;
    // With a single page the wrap leads back to page 0, and there is nothing to turn.
    if (target == current) return;
    if (!_positions) {
        Engine::Debug::LogError("PreviousScreen() _positions is null !");
        return;
    }
    // below 0 too: with no pages at all the last page is -1
    if (target < 0 || target >= static_cast<int>(_positions->size())) {
        Engine::Debug::LogError("_positions Argument is out of range ! tIndexNew :" + std::to_string(target) +
                                " _positions.Count:" + std::to_string(_positions->size()));
        return;
    }
    GlideTo(target);
    ChangeBulletsInfo(target);
    _timeElapsed = 0.0f;
}

bool CPageScroll::NextScreenCommand()
{
    // Counts from _currentScreen rather than CurrentScreen(), since the drag has already moved the
    // content and the live page could be the next one.
    if (_currentScreen >= _screens - 1 || !GlideTo(_currentScreen + 1)) return false;
    ChangeBulletsInfo(_currentScreen + 1);
    return true;
}

bool CPageScroll::PrevScreenCommand()
{
    if (_currentScreen <= 0 || !GlideTo(_currentScreen - 1)) return false;
    ChangeBulletsInfo(_currentScreen - 1);
    return true;
}

void CPageScroll::ResetAutoPage(bool isAuto) { _isAutoPage = isAuto; }

void CPageScroll::AutoTurnPageInterval(float timeInterval)
{
    _isAutoPage = true;
    _timeInterval = timeInterval;
}

void CPageScroll::SetPageChangedCallback(PageBackFunction callback, float lerpSpeed)
{
    if (!callback || callback == _cbPageIndexChanged) return;
    _cbPageIndexChanged = std::move(callback);
    if (lerpSpeed != 0.0f) _lerpSpeed = lerpSpeed;
}

void CPageScroll::OnUpdate()
{
    if (_lerp) {
        // May clear _lerp, which is how the check below recognises an arrival in this same update.
        UpdateGlide();
        // a single page has nothing to report, nor to turn to
        if (!_lerp && _screens == 1) return;
    }
    // Counts updates, not seconds, so the time it stands for varies with the frame rate.
    if (_fastSwipeTimer) ++_fastSwipeCounter;
    if (_isAutoPage) {
        // While _startDrag is false the time is held at 0, and a full interval has to pass once it
        // is true again.
        _timeElapsed = _startDrag ? _timeElapsed + Engine::Time::FrameTime() : 0.0f;
        if (_timeInterval <= _timeElapsed) {
            NextScreen();
            // Reset here too because NextScreen returns early when it cannot turn; the next try
            // then waits another interval.
            _timeElapsed = 0.0f;
        }
    }
}

void CPageScroll::UpdateGlide()
{
    UIRectangle* container = Container();
    if (!container) {
        _lerp = false;
        return;
    }
    const float speed = Engine::Mathf::Clamp01(_lerpSpeed);
    Vector3 position = container->LocalPosition();
    // Covers a fixed share of the remaining distance in each update. At 0.5, a distance of 100
    // shrinks to 50, 25 and so on, and falls below 0.01 after 14 updates.
    position = position + (_lerpTargetPos - position) * speed;
    container->SetLocalPosition(position);

    const float distance = Vector3::Distance(position, _lerpTargetPos);
    if (distance < 0.01f) {
        _lerp = false;
        if (_screens == 1) return;
        const int page = CurrentScreen() + 1;
        // Settling back on the page last reported, as after a short drag, raises no second call.
        if (page != _lastPageIndex && _cbPageIndexChanged) _cbPageIndexChanged(page);
        _lastPageIndex = page;
    }
    // Near the target the bullets follow the content's real position, which also covers glides
    // that did not set them at the start.
    if (distance < 10.0f) ChangeBulletsInfo(CurrentScreen());
}

} // namespace ZK_UIFramework::UI
