// The formation list's slots and count label; see CFormationLoopScrollRect.h.
#include "ui/scroll/CFormationLoopScrollRect.h"

#include "platform/ui/graphics/Text.h"

#include <cmath>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::Transform;

namespace {

// Does nothing for a null object or one already in the wanted state, so the label update can call
// it every frame.
void Activate(SceneObject* object, bool active)
{
    if (object && object->IsActiveSelf() != active) object->SetActiveSelf(active);
}

} // namespace

void CFormationLoopScrollRect::OnCreate()
{
    WireFromChildNames(false);
    // Runs after the wiring, which would otherwise overwrite this template with the one it found.
    if (ItemFormation) itemTemplate = ItemFormation;
    if (Engine::UI::ScrollbarCore* bar = HorizontalBar())
        if (SceneObject* num = bar->Owner()->FindChild("num")) _hscrollbarNum = num->FindComponent<Engine::UI::Text>();
}

Transform* CFormationLoopScrollRect::GetChildTransform(Transform* parent) const
{
    if (!parent) return nullptr;
    // Keyed by the cell's instance id, so the content is still found while it sits on a slot and
    // the cell has no children.
    auto found = m_itemDic.find(parent->Owner()->InstanceId());
    return found == m_itemDic.end() ? nullptr : found->second.Get();
}

void CFormationLoopScrollRect::CustomSetParent(Transform* item, Transform* parent)
{
    Transform* child = GetChildTransform(item);
    if (!child) return;
    SceneObject* home = parent ? parent->Owner() : item->Owner();
    // The parent check matters because PlaceContents repeats this call every frame for a cell past
    // a slot; only the first call re-parents.
    if (child->Owner()->Parent() != home) child->Owner()->SetParent(home, Engine::ParentPlacement::KeepWorld);
    child->SetLocalPosition(Engine::Vector3::zero());
}

void CFormationLoopScrollRect::RefreshItem(Engine::UI::UIRectangle* target, int index)
{
    CHorizontalLoopScrollRect::RefreshItem(target, index);
    if (!target) return;
    SceneObject* cell = target->Owner();
    // Recorded only once: a cell taken from the cache keeps its id, and its first child is still
    // the same content.
    if (m_itemDic.count(cell->InstanceId()) == 0 && cell->ChildCount() > 0)
        m_itemDic[cell->InstanceId()] = cell->Child(0)->GetTransform();
}

void CFormationLoopScrollRect::RecycleItem(Engine::UI::UIRectangle* target)
{
    // a content that sits on a slot goes home before its cell is parked
    if (target && target->Owner()->ChildCount() == 0) CustomSetParent(target, nullptr);
    CHorizontalLoopScrollRect::RecycleItem(target);
}

void CFormationLoopScrollRect::OnAfterUpdates()
{
    CHorizontalLoopScrollRect::OnAfterUpdates();
    // The base step has already moved and recycled the cells, so their positions are current here.
    // A drag-out freezes the contents but not the label.
    if (!m_isDragOut) PlaceContents();
    UpdateCountLabel();
}

void CFormationLoopScrollRect::PlaceContents()
{
    Engine::UI::UIRectangle* contentRect = Content();
    if (!contentRect) return;
    auto x = [](const Engine::Ref<Transform>& t) { return t->Position().x; };
    for (const auto& cellObject : contentRect->Owner()->Children()) {
        Transform* cell = cellObject->GetTransform();
        _contentFirstTf = cell;
        const float cellX = cell->Position().x;
        if (firstObj && cellX <= x(firstObj)) {
            // With firstObj at x 100 and firstObj2Vec at 60, a cell at 80 uses firstObj and one at
            // 50 uses firstObj2. If the marker or second slot is unset, firstObj takes both.
            const bool second = firstObj2Vec && firstObj2 && cellX <= x(firstObj2Vec);
            CustomSetParent(cell, second ? firstObj2.Get() : firstObj.Get());
        } else if (lastObj && cellX >= x(lastObj)) {
            const bool second = lastObj2Vec && lastObj2 && cellX >= x(lastObj2Vec);
            CustomSetParent(cell, second ? lastObj2.Get() : lastObj.Get());
        } else if (cellObject->ChildCount() == 0) {
            CustomSetParent(cell, nullptr);
        }
    }
}

void CFormationLoopScrollRect::UpdateCountLabel()
{
    Engine::UI::Text* label = _hscrollbarNum.Get();
    Engine::UI::ScrollbarCore* bar = HorizontalBar();
    if (!label || !bar) return;
    SceneObject* handle = bar->HandleRect() ? bar->HandleRect()->Owner() : nullptr;
    // A negative, unbounded totalCount also lands here and keeps the bar visible without its
    // handle; only a count of 0 hides the whole bar.
    if (showHandleRectNum >= totalCount) {
        if (totalCount != 0) {
            Activate(bar->Owner(), true);
            Activate(handle, false);
            label->SetText("");
        } else {
            Activate(bar->Owner(), false);
        }
        return;
    }
    Activate(bar->Owner(), true);
    Activate(handle, true);
    // For 12 items shown is 10, so a bar value of 0.5 gives "5/10" and 0.25 gives "2/10".
    const int shown = totalCount - 2;
    // lrint rounds halves to the even neighbour
    label->SetText(std::to_string(std::lrint(bar->Value() * static_cast<float>(shown))) + "/" + std::to_string(shown));
}

void CFormationLoopScrollRect::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    CHorizontalLoopScrollRect::VisitReferences(visitor);
    visitor(ItemFormation);
    visitor(firstObj);
    visitor(firstObj2Vec);
    visitor(firstObj2);
    visitor(lastObj);
    visitor(lastObj2Vec);
    visitor(lastObj2);
    visitor(_contentFirstTf);
    visitor(_hscrollbarNum);
    for (auto& [id, content] : m_itemDic) visitor(content);
}

} // namespace ZK_UIFramework::UI
