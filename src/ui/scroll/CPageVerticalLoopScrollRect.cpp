// The paged vertical recycling list; see CPageVerticalLoopScrollRect.h.
#include "ui/scroll/CPageVerticalLoopScrollRect.h"

#include "platform/core/Lifetime.h"
#include "ui/scroll/CPageProperty.h"

#include <cmath>
#include <limits>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UIRectangle;

// InstantiateNextItem and RecycleItem call this whenever _rootCache is not set, so it can run more
// than once on the same list. The tests on _topBottomCache, _topItem and _bottomItem keep a
// repeated run from making a second holder or second end cells. Without content it stops after the
// base set-up, because the holder hangs under the content's parent.
void CPageVerticalLoopScrollRect::Init()
{
    CVerticalLoopScrollRect::Init();
    isPageScrollMode = true;
    UIRectangle* contentRect = Content();
    if (!contentRect) return;
    SceneObject* viewSide = contentRect->Owner()->Parent();
    if (!_topBottomCache) {
        SceneObject* holder = UIRectangle::CreateObject("top_bottom_cache", viewSide);
        // The holder stays inactive, so a cell parked under it is hidden without its own active
        // flag being changed.
        holder->SetActiveSelf(false);
        _topBottomCache = holder;
    }
    // the first and last cells exist once each
    if (itemTemplateTop && !_topItem) _topItem = CreateTopBottom(itemTemplateTop.Get());
    if (itemTemplateBottom && !_bottomItem) _bottomItem = CreateTopBottom(itemTemplateBottom.Get());
}

SceneObject* CPageVerticalLoopScrollRect::CreateTopBottom(SceneObject* templ)
{
    SceneObject* copy = Engine::Instantiate(templ, _topBottomCache.Get());
    templ->SetActiveSelf(false);
    templ->SetParent(Content()->Owner()->Parent(), Engine::ParentPlacement::KeepLocal);
    return copy;
}

// Picks the cell by index: with totalCount 5, index 0 takes the top cell, 4 the bottom cell, and 1
// to 3 a parked cell or, if none is parked, a new copy of itemTemplate. With totalCount 1 the
// single item takes the top cell, since index 0 is tested first. The result is null when the
// content, the cache or the template needed is absent.
UIRectangle* CPageVerticalLoopScrollRect::InstantiateNextItem(int itemIdx)
{
    if (!_rootCache) Init();
    UIRectangle* contentRect = Content();
    SceneObject* cache = _rootCache.Get();
    if (!contentRect || !cache) return nullptr;
    SceneObject* cell = nullptr;
    if (itemIdx == 0 || itemIdx == totalCount - 1) {
        cell = itemIdx == 0 ? _topItem.Get() : _bottomItem.Get();
        if (!cell) return nullptr; // both end templates are needed
        cell->SetParent(contentRect->Owner(), Engine::ParentPlacement::KeepLocal);
    } else if (cache->ChildCount() == 0) {
        if (!itemTemplate) return nullptr;
        cell = Engine::Instantiate(itemTemplate.Get(), contentRect->Owner());
        cell->SetName("item_" + std::to_string(itemIdx) + "(" + std::to_string(_cacheIndex) + ")");
        ++_cacheIndex;
    } else {
        // Moving the cell under the content below takes it out of the cache, so the next call
        // finds another cell at child 0 or makes a new one.
        cell = cache->Child(0);
        cell->SetName(NameForIndex(cell->Name(), itemIdx));
        cell->SetParent(contentRect->Owner(), Engine::ParentPlacement::KeepLocal);
    }
    // Tested after the cell has left its inactive holder; before that, a parked cell would count
    // as inactive in any case.
    if (!cell->IsActiveInHierarchy()) cell->SetActiveSelf(true);
    UIRectangle* rect = UIRectangle::Of(cell);
    RefreshItem(rect, itemIdx);
    FindComponent<CPageProperty>(cell, true)->pageIndex = reverseDirection ? totalCount - 1 - itemIdx : itemIdx;
    return rect;
}

// The callback runs last, when the cell already sits in its holder. End cells are recognised by
// identity and not by index, so a change of totalCount cannot send one to the main cache, from
// which it would be handed out for a middle item.
void CPageVerticalLoopScrollRect::RecycleItem(UIRectangle* target)
{
    if (!_rootCache) Init();
    if (!target) return;
    SceneObject* cell = target->Owner();
    // The first and last cells wait in their own holder; every other cell goes to the main cache,
    // where the next cell is taken from, also when the window touches an end of the data.
    const bool endCell = cell == _topItem.Get() || cell == _bottomItem.Get();
    SceneObject* holder = endCell ? _topBottomCache.Get() : _rootCache.Get();
    if (holder) cell->SetParent(holder, Engine::ParentPlacement::KeepLocal);
    if (itemRecycleCallback) itemRecycleCallback(cell);
}

void CPageVerticalLoopScrollRect::RefreshItem(UIRectangle* target, int index)
{
    CVerticalLoopScrollRect::RefreshItem(target, reverseDirection ? totalCount - index : index);
    // Until a page has been selected, binding a cell also looks for one, so the first selection
    // can be reported without a scroll.
    if (m_currentPage == -1) RefreshSelectedPage();
}

// Cells are children of the moving content, while the anchor's local position is compared in the
// space of the content's parent. Going through world space makes the two comparable. The content
// must exist; the callers here check that first.
Vector3 CPageVerticalLoopScrollRect::InViewSpace(const SceneObject* cell) const
{
    const Engine::Transform* viewSide = Content()->Owner()->Parent()->GetTransform();
    return viewSide->WorldToLocalPoint(cell->GetTransform()->Position());
}

SceneObject* CPageVerticalLoopScrollRect::NearestToAnchor(bool alongYOnly) const
{
    UIRectangle* contentRect = Content();
    if (!contentRect || !pageScrollAnchor || !Vertical()) return nullptr;
    const Vector3 anchor = pageScrollAnchor->LocalPosition();
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& child : contentRect->Owner()->Children()) {
        if (!child->IsActiveInHierarchy()) continue;
        const Vector3 at = InViewSpace(child.get());
        const float distance = alongYOnly ? std::fabs(at.y - anchor.y)
                                          : Vector2{at.x - anchor.x, at.y - anchor.y}.Magnitude();
        // The strict comparison leaves a tie with the earlier child. With the anchor at y 0 and
        // cells at 30 and -20, the distances are 30 and 20, so the second is chosen.
        if (distance < best) {
            best = distance;
            nearest = child.get();
        }
    }
    return nearest;
}

int CPageVerticalLoopScrollRect::GetSelectedPage()
{
    SceneObject* nearest = NearestToAnchor(false);
    if (!nearest) return -1;
    CPageProperty* page = nearest->FindComponent<CPageProperty>();
    return page ? page->pageIndex : -1;
}

void CPageVerticalLoopScrollRect::RefreshSelectedPage()
{
    const int page = GetSelectedPage();
    if (page == m_currentPage) return;
    // The handler runs before the new number is stored, so CurrentPage() still gives the previous
    // page inside it. It can also receive -1, when a page was selected and no active cell is found
    // any longer.
    if (pageSelectedCallback) pageSelectedCallback(page);
    m_currentPage = page;
}

Vector2 CPageVerticalLoopScrollRect::GetPageStopPosition()
{
    if (Movement() == MovementType::Unrestricted || !pageScrollAnchor) return Vector2::zero();
    const float anchorY = pageScrollAnchor->LocalPosition().y;
    SceneObject* nearest = NearestToAnchor(true);
    if (!nearest) return {0.0f, anchorY};
    // An anchor at y 0 and a cell at y -120 give a shift of 120, upwards.
    return {0.0f, anchorY - InViewSpace(nearest).y};
}

void CPageVerticalLoopScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    if (!Content() || InVerticalDeadZone(position)) return;
    RefreshSelectedPage();
    // Calls the base of the base directly, since the dead zone has already been tested and the
    // axes that do not scroll already corrected in position.
    CLoopScrollRect::SetContentAnchoredPosition(position);
}

void CPageVerticalLoopScrollRect::ScrollToPage(int index, float speed)
{
    isDragScroll = false;
    if (index < 0 || speed <= 0.0f || index >= totalCount) return;
    // Ends an earlier glide, so that two do not pull at the content together. The flags are reset
    // by hand because a stopped routine does not run on to its end.
    StopAllRoutines();
    _isScrollingToCell = false;
    isDragPageIn = false;
    // the cell's centre onto the anchor's coordinate along the axis, less the leading padding
    CellScroll how;
    how.dragEnds = true;
    // The anchor is read at each call, so a moved anchor is followed. With the anchor at y 50, the
    // item's centre at y -100 and a padding of 10, the offset is 50 + 100 - 10 = 140.
    how.presentOffset = [this](const Engine::Box&, const Engine::Box& item) {
        if (!pageScrollAnchor) return 0.0f;
        const Vector3 anchor = pageScrollAnchor->LocalPosition();
        const float along = directionSign == 1 ? anchor.x - item.center.x : anchor.y - item.center.y;
        return along - static_cast<float>(contentPadding());
    };
    // SetContentAnchoredPosition looks up the page before it moves the content, so the place of
    // rest needs one more look.
    how.atEnd = [this] { RefreshSelectedPage(); };
    StartRoutine("ScrollToPage", ScrollRoutine(index, speed, std::move(how)));
}

// A new Ref field of this class has to be added to this list as well; the base call covers only
// inherited ones.
void CPageVerticalLoopScrollRect::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    CVerticalLoopScrollRect::VisitReferences(visitor);
    visitor(itemTemplateTop);
    visitor(itemTemplateBottom);
    visitor(pageScrollAnchor);
    visitor(_topBottomCache);
    visitor(_topItem);
    visitor(_bottomItem);
}

} // namespace ZK_UIFramework::UI
