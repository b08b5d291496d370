// The loop vertical layout's rows, placeholders and marker; see CLoopVerticalLayout.h.
#include "ui/scroll/CLoopVerticalLayout.h"

#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/services/Device.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <cmath>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UIRectangle;

namespace {

// The marker is an object of this name found under the scroll view's owner. Without it there is no
// head or tail space and AutoStopScroll does nothing.
const char* const HighlighterName = "Highlighter";

// The template's preferred size along the axis from its layout element, else its own size. A
// layout element that gives no preferred size there (a negative one) counts as none.
float TemplateSize(const UIRectangle* prefab, int axis)
{
    // With no prefab both sizes read 0, so callers need no null check of their own.
    if (!prefab) return 0.0f;
    if (SceneObject* owner = prefab->Owner())
        if (auto* element = owner->FindComponent<Engine::UI::LayoutElement>())
            if (element->PreferredSize(axis) >= 0.0f) return element->PreferredSize(axis);
    return prefab->Size()[axis];
}

} // namespace

// Copies the settings and the two content delegates. Rows, counts, placeholders and the scroll
// view found belong to one instance and are not taken over; OnCreate builds them for the copy.
CLoopVerticalLayout::CLoopVerticalLayout(const CLoopVerticalLayout& other)
    : LayoutGroup(other), RowPrefab(other.RowPrefab), Spacing(other.Spacing), TargetRow(other.TargetRow),
      RowPadding(other.RowPadding), SelectScrollMinmunSpeedY(other.SelectScrollMinmunSpeedY),
      EnableSelect(other.EnableSelect), showContentDelegate(other.showContentDelegate),
      showContentHighlightDelegate(other.showContentHighlightDelegate)
{
}

void CLoopVerticalLayout::VisitReferences(Engine::ReferenceVisitor& visitor) { visitor(RowPrefab); }

float CLoopVerticalLayout::ItemHeight() const { return TemplateSize(RowPrefab.Get(), 1); }

float CLoopVerticalLayout::ItemWidth() const { return TemplateSize(RowPrefab.Get(), 0); }

// The height for all the data, not for the rows present, so the scroll range stays the same while
// rows are parked and reused. Each row counts one gap, the last one too: 10 rows of 50 with
// Spacing 5 give 550, to which padding and placeholders are added.
float CLoopVerticalLayout::minHeight() const
{
    const float count = static_cast<float>(m_dataCount);
    return m_headPlaceHodlerHeight + m_tailPlaceHodlerHeight + ItemHeight() * count +
           static_cast<float>(GetPadding().top + GetPadding().bottom) + Spacing * count;
}

Engine::UI::ScrollView* CLoopVerticalLayout::ScrollView()
{
    // The search runs once. A list with no scroll view above it remembers that too and does not
    // search again, but a call made before there is an owner leaves the search open for later.
    if (!m_scrollViewLooked && Owner()) {
        m_scrollViewLooked = true;
        m_scrollRect = Owner()->FindComponentInParents<Engine::UI::ScrollView>();
        m_scrollViewRect = m_scrollRect ? m_scrollRect->Rectangle() : nullptr;
    }
    return m_scrollRect.Get();
}

// --- creation

void CLoopVerticalLayout::OnCreate()
{
    m_useRows.clear();
    m_visibleRowIndexs.clear();
    m_CacheRows.clear();
    m_dataCount = 0;
    _lastDataRows = 0;
    m_cacheTransform = GetTransform();
    m_selfRect = Rectangle();

    Engine::UI::ScrollView* scroll = ScrollView();
    if (!scroll) return;
    // OnDestroy must remove an equal callback, since this one points at the layout itself.
    scroll->ValueChanged().AddListener(
        Engine::Callback<void(Vector2)>(this, &CLoopVerticalLayout::OnScrollRectValueChange));

    SceneObject* marker = scroll->Owner()->FindChild(HighlighterName);
    if (!marker) {
        // With no marker there is no row to line up, so the placeholders are not made either.
        TargetRow = 0;
        return;
    }
    m_targetHighlightTrans = marker->GetTransform();
    // For rows of 50, Spacing 5 and TargetRow 2 the centre lies at -(25 + 55 * 2) = -135 in the
    // list's own space.
    const float h = ItemHeight(), w = ItemWidth();
    // the centre of row TargetRow, with the layout's pivot on its top edge
    const Vector3 rowCentre{0.0f, -(h * 0.5f + (h + Spacing) * static_cast<float>(TargetRow)), 0.0f};
    marker->GetTransform()->SetPosition(m_cacheTransform->LocalToWorldPoint(rowCentre));

    // TargetRow rows of head space, each with its gap, so that row 0 reaches the marker also
    // when the rows have gaps between them
    m_headPlaceHodlerHeight = (h + Spacing) * static_cast<float>(TargetRow);
    // MakePlaceholder creates a child of the list. The head goes first among the siblings and the
    // tail last, around the rows.
    m_headRectTrans = MakePlaceholder("HeadPlaceHolder", w, m_headPlaceHodlerHeight);
    m_headRectTrans->Owner()->SetAsFirstSibling();

    const float viewHeight = m_scrollViewRect ? m_scrollViewRect->Size().y : 0.0f;
    // What remains of the view below the marker's row, so that the last row can reach the marker
    // as well. With a view of 300, a step of 55 and TargetRow 2 the tail is 300 - 165 = 135. Ten
    // rows then make 110 + 550 + 135 = 795, which leaves 495 to scroll, exactly nine steps.
    m_tailPlaceHodlerHeight = viewHeight - (h + Spacing) * static_cast<float>(TargetRow + 1);
    m_tailRectTrans = MakePlaceholder("TailPlaceHolder", w, m_tailPlaceHodlerHeight);
    m_tailRectTrans->Owner()->SetAsLastSibling();
}

UIRectangle* CLoopVerticalLayout::MakePlaceholder(const char* name, float width, float height)
{
    UIRectangle* rect = UIRectangle::Of(UIRectangle::CreateObject(name, Owner()));
    rect->SetSizeDelta({width, height});
    return rect;
}

void CLoopVerticalLayout::OnDestroy()
{
    // Reads the stored reference instead of calling ScrollView(), so that teardown does not start
    // a search through the parents.
    if (Engine::UI::ScrollView* scroll = m_scrollRect.Get())
        scroll->ValueChanged().RemoveListener(
            Engine::Callback<void(Vector2)>(this, &CLoopVerticalLayout::OnScrollRectValueChange));
}

// --- data

bool CLoopVerticalLayout::AtBottom()
{
    Engine::UI::ScrollView* scroll = ScrollView();
    // Returning false without a scroll view is also what lets KeepBottom use ScrollView()
    // unchecked after a true answer.
    if (!scroll || !scroll->Content() || !scroll->ViewRect()) return false;
    // a list that fits its view reads 0 too, but shows its top as much as its bottom
    if (!(scroll->Content()->Size().y > scroll->ViewRect()->Size().y + 0.01f)) return false;
    return Engine::Mathf::Approximately(scroll->VerticalNormalizedPosition(), 0.0f);
}

void CLoopVerticalLayout::KeepBottom(bool wasAtBottom)
{
    if (!wasAtBottom) return;
    // the content takes its new height now, so that the bottom it is set to is the new one
    Engine::UI::LayoutRebuild::RebuildNow(Rectangle());
    ScrollView()->SetNormalizedPosition(Vector2{0.0f, 0.0f});
}

// The bottom test has to come before the count changes, because the content's height follows from
// the count. A reader at the end stays at the end, and one further up is not moved by KeepBottom.
void CLoopVerticalLayout::SetData(int totalCount)
{
    const bool wasAtBottom = AtBottom();
    m_dataCount = totalCount;
    SetDirty();
    KeepBottom(wasAtBottom);
}

void CLoopVerticalLayout::AppendItem()
{
    const bool wasAtBottom = AtBottom();
    m_dataCount += 1;
    SetDirty();
    KeepBottom(wasAtBottom);
}

void CLoopVerticalLayout::RemoveItem(int removeIdx)
{
    RemoveRowAtIndex(removeIdx);
    m_dataCount -= 1;
    SetDirty();
}

// Takes the row out of both lists, so they stay in step, and keeps its object in the cache for
// GetRow. An index with no row in use is ignored.
void CLoopVerticalLayout::RemoveRowAtIndex(int idx)
{
    auto visible = std::find(m_visibleRowIndexs.begin(), m_visibleRowIndexs.end(), idx);
    if (visible == m_visibleRowIndexs.end()) return;
    m_visibleRowIndexs.erase(visible);
    for (std::size_t at = 0; at < m_useRows.size(); ++at)
        if (m_useRows[at]->Index == idx) {
            m_CacheRows.push_back(m_useRows[at]);
            m_useRows.erase(m_useRows.begin() + static_cast<std::ptrdiff_t>(at));
            return;
        }
}

void CLoopVerticalLayout::Clear()
{
    // Goes from the back because each removal shortens m_useRows. The objects are kept in the
    // cache for the next data.
    for (std::size_t at = m_useRows.size(); at-- > 0;)
        if (at < m_useRows.size()) RemoveRowAtIndex(m_useRows[at]->Index);
    m_dataCount = 0;
    SetDirty();
}

// Raises two requests: the base class's for a new layout and _isDirty for OnUpdate to choose the
// rows again. An inactive list gets no _isDirty.
void CLoopVerticalLayout::SetDirty()
{
    LayoutGroup::SetDirty();
    if (IsActiveAndEnabled()) _isDirty = true;
}

void CLoopVerticalLayout::TriggerSelectEvent(const std::any& data) { m_selectItemEvent.Invoke(data); }

// --- rows

std::shared_ptr<CLoopVerticalLayout::Row> CLoopVerticalLayout::GetRow(int getIndex, float rowPercent, int highlightIdx)
{
    std::shared_ptr<Row> row;
    // A parked row still shows its former index's content, so it is populated again just like a
    // new one.
    if (!m_CacheRows.empty()) {
        row = m_CacheRows.back();
        m_CacheRows.pop_back();
    } else {
        row = CreateRow();
    }
    PopulateRow(getIndex, row, rowPercent, highlightIdx);
    return row;
}

std::shared_ptr<CLoopVerticalLayout::Row> CLoopVerticalLayout::CreateRow()
{
    auto row = std::make_shared<Row>();
    // Without a prefab the row exists but has no rectangle. Placement skips it, and the content
    // delegate receives a null object for it.
    if (UIRectangle* prefab = RowPrefab.Get()) {
        SceneObject* copy = Engine::Instantiate(prefab->Owner(), Owner());
        copy->SetActiveSelf(true);
        UIRectangle* rect = UIRectangle::Ensure(copy);
        rect->SetLocalPosition(Vector3::zero());
        rect->SetLocalScale(Vector3::one());
        row->RectTrans = rect;
    }
    return row;
}

void CLoopVerticalLayout::PopulateRow(int index, const std::shared_ptr<Row>& row, float rowPercent, int highlightIdx)
{
    // The index is set before the delegate runs, since placement, parking and the highlight
    // callback all identify the row by it.
    row->Index = index;
    UIRectangle* rect = row->RectTrans.Get();
    ShowContentView(rect ? rect->Owner() : nullptr, index, rowPercent, highlightIdx);
}

void CLoopVerticalLayout::ShowContentView(SceneObject* gobj, int index, float rowPecent, int highlightIdx)
{
    if (showContentDelegate) showContentDelegate(gobj, index, rowPecent, highlightIdx);
    else Engine::Debug::LogWarning("showcoentn view delegate is NULL");
}

// Erases the same position from both lists, which is valid only while they are filled and emptied
// together.
void CLoopVerticalLayout::ParkRow(std::size_t at)
{
    m_CacheRows.push_back(m_useRows[at]);
    m_useRows.erase(m_useRows.begin() + static_cast<std::ptrdiff_t>(at));
    m_visibleRowIndexs.erase(m_visibleRowIndexs.begin() + static_cast<std::ptrdiff_t>(at));
}

// --- every frame

void CLoopVerticalLayout::OnScrollRectValueChange(Vector2 position)
{
    // An elastic overshoot is written back into the range, for example 1.2 becomes 1.
    if (position.y < 0.0f || position.y > 1.0f)
        if (Engine::UI::ScrollView* scroll = ScrollView())
            scroll->SetVerticalNormalizedPosition(Engine::Mathf::Clamp01(position.y));
    SetDirty();
}

void CLoopVerticalLayout::OnUpdate()
{
    if (!_isDirty) return;
    // Cleared before the work, so that a SetDirty raised during it is kept for the next frame.
    _isDirty = false;
    UpdateScroll();
    AutoStopScroll();
}

void CLoopVerticalLayout::UpdateScroll()
{
    if (!Engine::Device::Current().IsPlaying() || !ScrollView() || !m_selfRect) return;
    const float y = m_selfRect->AnchoredPosition().y;
    const float viewHeight = m_scrollViewRect ? m_scrollViewRect->Size().y : 0.0f;
    const float step = ItemHeight() + Spacing;
    // The window of indices comes from the scroll offset and is widened by RowPadding at both
    // ends. With a step of 55, y 120, a view of 300 and RowPadding 1, first is 2 - 1 = 1 and last
    // is 8 + 1 = 9, so the loop below fills indices 1 to 8.
    const int first = std::max(0, static_cast<int>(std::floor(y / step)) - RowPadding);
    const int last = std::min(m_dataCount, static_cast<int>(std::ceil((y + viewHeight) / step)) + RowPadding);

    bool changed = false;
    // the indices in use stay in step with the rows in use, so one index serves both
    for (std::size_t at = m_useRows.size(); at-- > 0;) {
        const int index = m_useRows[at]->Index;
        if (index < first || index > last) {
            ParkRow(at);
            changed = true;
        }
    }
    // Runs after the parking, so that GetRow can hand out the rows just freed. An index that
    // already has a row is skipped and its content delegate is not called again.
    for (int index = first; index < last; ++index) {
        if (std::find(m_visibleRowIndexs.begin(), m_visibleRowIndexs.end(), index) != m_visibleRowIndexs.end())
            continue;
        m_useRows.push_back(GetRow(index, 0.0f, 0));
        m_visibleRowIndexs.push_back(index);
        changed = true;
    }

    // The count comparison catches rows removed between two passes by RemoveItem or Clear, which
    // leave changed false here.
    if (changed || static_cast<int>(m_useRows.size()) != _lastDataRows) {
        if (UIRectangle* tail = m_tailRectTrans.Get()) tail->Owner()->SetAsLastSibling();
        // Calls the base version on purpose: this class's SetDirty would set _isDirty again and
        // cause another pass next frame.
        LayoutGroup::SetDirty();
        if (m_targetHighlightTrans) {
            // RowNearHighlight compares against this field, so it must be refreshed first.
            m_HighlightY = HighlightY();
            if (std::shared_ptr<Row> row = RowNearHighlight(); row && showContentHighlightDelegate) {
                UIRectangle* rect = row->RectTrans.Get();
                showContentHighlightDelegate(rect ? rect->Owner() : nullptr, row->Index);
            }
        }
    }
    _lastDataRows = static_cast<int>(m_useRows.size());
}

void CLoopVerticalLayout::AutoStopScroll()
{
    Engine::UI::ScrollView* scroll = ScrollView();
    if (!m_targetHighlightTrans || !scroll) return;
    // Written as a negated comparison, so a speed that is not a number also leaves the list alone.
    if (!(std::fabs(scroll->Velocity().y) < SelectScrollMinmunSpeedY)) return;
    scroll->SetVelocity(Vector2::zero());
    m_HighlightY = HighlightY();
    std::shared_ptr<Row> row = RowNearHighlight();
    if (!row || !row->RectTrans) return;
    const Vector3 local = m_cacheTransform->LocalPosition();
    const float rowY = row->RectTrans->LocalPosition().y;
    // Moves the whole list by the row's distance from the marker. A row at -140 with the marker at
    // -135 gives -5, so the list rises by 5 and the row lands on the marker.
    m_cacheTransform->SetLocalPosition({local.x, local.y - (rowY - m_HighlightY), 0.0f});
}

float CLoopVerticalLayout::HighlightY() const
{
    const Engine::Transform* marker = m_targetHighlightTrans.Get();
    if (!marker || !m_cacheTransform) return 0.0f;
    // The marker stays with the scroll view while the list moves, so its height in the list's
    // space changes with every scroll and has to be worked out anew before use.
    return m_cacheTransform->WorldToLocalPoint(marker->Position()).y;
}

std::shared_ptr<CLoopVerticalLayout::Row> CLoopVerticalLayout::RowNearHighlight() const
{
    // Half a step each way, 27.5 for rows of 50 with Spacing 5, so the reaches of neighbouring
    // rows meet without a gap. On an exact tie the row earlier in m_useRows wins, which need not
    // be the lower index.
    const float reach = (ItemHeight() + Spacing) * 0.5f;
    for (const std::shared_ptr<Row>& row : m_useRows) {
        const UIRectangle* rect = row->RectTrans.Get();
        if (rect && std::fabs(rect->LocalPosition().y - m_HighlightY) <= reach) return row;
    }
    return nullptr;
}

// --- layout

void CLoopVerticalLayout::ComputeInputAlong(int axis)
{
    if (axis == 0) {
        // The width asked for is the padding alone; PlaceAlong gives the rows whatever width the
        // list has.
        const float padding = static_cast<float>(GetPadding().Horizontal());
        SetInputs(0, padding, padding, -1.0f);
        return;
    }
    SetInputs(1, minHeight(), minHeight(), -1.0f);
}

void CLoopVerticalLayout::PlaceAlong(int axis)
{
    const Engine::UI::Padding& padding = GetPadding();
    if (axis == 0) {
        const float inner = Rectangle()->Size().x - static_cast<float>(padding.left + padding.right);
        for (const std::shared_ptr<Row>& row : m_useRows)
            if (UIRectangle* rect = row->RectTrans.Get()) PlaceChild(rect, 0, static_cast<float>(padding.left), inner);
        // parked rows wait just outside the left edge, out of sight
        for (const std::shared_ptr<Row>& row : m_CacheRows)
            if (UIRectangle* rect = row->RectTrans.Get())
                PlaceChild(rect, 0, -inner - static_cast<float>(padding.left), inner);
        return;
    }
    if (UIRectangle* head = m_headRectTrans.Get()) PlaceChild(head, 1, 0.0f, m_headPlaceHodlerHeight);
    const float h = ItemHeight();
    for (const std::shared_ptr<Row>& row : m_useRows) {
        const float index = static_cast<float>(row->Index);
        // The place follows from the index, not from the order in m_useRows, which changes as rows
        // are recycled. With a head of 110, rows of 50, Spacing 5 and no top padding, index 3 goes
        // to 110 + 150 + 15 = 275.
        const float pos = m_headPlaceHodlerHeight + h * index + static_cast<float>(padding.top) + Spacing * index;
        if (UIRectangle* rect = row->RectTrans.Get()) PlaceChild(rect, 1, pos, h);
        m_cacheCalculatePos = pos;
    }
    if (UIRectangle* tail = m_tailRectTrans.Get())
        PlaceChild(tail, 1, m_cacheCalculatePos + h, m_tailPlaceHodlerHeight);
}

} // namespace ZK_UIFramework::UI
