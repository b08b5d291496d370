// A horizontal recycling list whose cells' contents stick to fixed slots at both ends of the view:
// as a cell scrolls past the leading slot (firstObj) its content moves onto that slot, or onto
// the second one (firstObj2) once the cell is beyond a marker (firstObj2Vec); the same at the
// trailing end; contents return to their cells as the cells scroll back in. A label named "num"
// on the horizontal scrollbar shows "shown/total" for long lists; short ones hide the handle.
//
// A cell's content is its first child, recorded when the cell is first bound. Slots and markers
// are scene configuration; only their world x positions are compared. Main thread only; the
// contents are re-parented, never copied or destroyed.
#pragma once

#include "ui/scroll/CHorizontalLoopScrollRect.h"

#include <map>

namespace Engine::UI {
class Text;
} // namespace Engine::UI

namespace ZK_UIFramework::UI {

class CFormationLoopScrollRect : public CHorizontalLoopScrollRect {
    ENGINE_COMPONENT(CFormationLoopScrollRect, "ZK_UIFramework.UI.CFormationLoopScrollRect")
public:
    CFormationLoopScrollRect() = default;

    // When set, replaces the template found by the wiring.
    Engine::Ref<Engine::SceneObject> ItemFormation;
    // Up to this many items the scrollbar's handle is hidden and the label is empty.
    int showHandleRectNum = 9;
    Engine::Ref<Engine::Transform> firstObj;
    Engine::Ref<Engine::Transform> firstObj2Vec;
    Engine::Ref<Engine::Transform> firstObj2;
    Engine::Ref<Engine::Transform> lastObj;
    Engine::Ref<Engine::Transform> lastObj2Vec;
    Engine::Ref<Engine::Transform> lastObj2;

    // While true, contents stay where they are.
    bool IsDragOut() const { return m_isDragOut; }
    void IsDragOut(bool value) { m_isDragOut = value; }
    // The content object recorded for a cell, or none.
    Engine::Transform* GetChildTransform(Engine::Transform* parent) const;
    // Moves a recorded cell's content onto the parent (back onto the cell when none), keeping its
    // world position during the move and then sitting exactly on the new parent.
    void CustomSetParent(Engine::Transform* item, Engine::Transform* parent);
    // The count label found on the horizontal scrollbar, or none.
    Engine::UI::Text* CountLabel() const { return _hscrollbarNum.Get(); }

    // Lists the slots, the formation template, the label and the contents for a copied tree.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnAfterUpdates() override;
    void RefreshItem(Engine::UI::UIRectangle* target, int index) override;
    void RecycleItem(Engine::UI::UIRectangle* target) override;
    // Only the bars' values follow the list; the handles keep their size.
    void UpdateScrollbars(Engine::Vector2) override { UpdateScrollbarValuesOnly(); }

private:
    // Puts each cell's content on the slot its position asks for, or back on the cell.
    void PlaceContents();
    // Shows the handle and "shown/total" for long lists, hides them for short ones.
    void UpdateCountLabel();

    Engine::Ref<Engine::Transform> _contentFirstTf;
    Engine::Ref<Engine::UI::Text> _hscrollbarNum;
    bool m_isDragOut = false;
    std::map<int, Engine::Ref<Engine::Transform>> m_itemDic;
};

} // namespace ZK_UIFramework::UI
