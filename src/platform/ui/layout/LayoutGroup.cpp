// The layout groups' shared steps: collecting the children, alignment, placing a child.
#include "platform/ui/layout/LayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/layout/LayoutQuery.h"
#include "platform/ui/rect/LayoutRebuild.h"
#include "platform/ui/rect/UIRectangle.h"

namespace Engine::UI {

// a copy places nothing until its own first pass
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : UIComponent(other), ILayoutElement(other), ILayoutController(other), padding_(other.padding_),
      alignment_(other.alignment_)
{
}

void LayoutGroup::SetPadding(const Padding& padding) { SetSetting(padding_, padding); }

void LayoutGroup::SetChildAlignment(Alignment alignment) { SetSetting(alignment_, alignment); }

void LayoutGroup::SetDirty()
{
    if (IsActiveAndEnabled()) LayoutRebuild::MarkForRebuild(Rectangle());
}

void LayoutGroup::OnDisable()
{
    record_.Clear();
    LayoutRebuild::MarkForRebuild(Rectangle());
}

void LayoutGroup::ComputeLayoutInput(int axis)
{
    // The x pass has to come first: the y pass and both placements work on the list and the record
    // it starts.
    if (axis == 0) {
        record_.Clear();
        CollectChildren();
    }
    ComputeInputAlong(axis == 0 ? 0 : 1);
}

void LayoutGroup::CollectChildren()
{
    children_.clear();
    SceneObject* owner = Owner();
    // The list is already empty here, so a group without an owner places nothing.
    if (!owner) return;
    for (auto& child : owner->Children()) {
        // Tests the child's own switch, not its state in the hierarchy.
        if (!child->IsActiveSelf() || child->IsDestroyed()) continue; // the group itself is active
        UIRectangle* rect = UIRectangle::Of(child.get());
        if (rect && !LayoutQuery::IgnoresLayout(rect)) children_.push_back(rect);
    }
}

void LayoutGroup::SetInputs(int axis, float min, float preferred, float flexible)
{
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    int a = static_cast<int>(alignment_);
    // Relies on the enumerators' order, three per row from the top: MiddleRight is 5, so x gets 5
    // % 3 = 2, or 1.0, and y gets 5 / 3 = 1, or 0.5.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const
{
    float required = requiredWithoutPadding + static_cast<float>(padding_.Along(axis));
    float available = Rectangle()->Size()[axis];
    // In 500 units with padding 10 on both sides, content of 300 leaves 180, so centred it starts
    // at 10 + 90 = 100. When content is too large the remainder is negative, and centred or
    // right-aligned content moves out past the starting side.
    return static_cast<float>(padding_.Start(axis)) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::PlaceChild(UIRectangle* child, int axis, float offset, float size)
{
    DrivenProperties driven = DrivenProperties::Anchors |
                              (axis == 0 ? DrivenProperties::AnchoredPositionX | DrivenProperties::SizeDeltaX
                                         : DrivenProperties::AnchoredPositionY | DrivenProperties::SizeDeltaY);
    record_.Add(this, child, driven);
    child->PlaceFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, offset, size);
}

void LayoutGroup::PlaceChild(UIRectangle* child, int axis, float offset)
{
    // The size delta is left out of the record, because this overload hands the child's current
    // size back instead of choosing one.
    DrivenProperties driven = DrivenProperties::Anchors |
                              (axis == 0 ? DrivenProperties::AnchoredPositionX : DrivenProperties::AnchoredPositionY);
    record_.Add(this, child, driven);
    child->PlaceFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, offset, child->Size()[axis]);
}

} // namespace Engine::UI
